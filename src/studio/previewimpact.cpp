#include "previewimpact.h"

#include "productlayout.h"
#include "windowpreview.h"

#include <QRegularExpression>

namespace {

// "images/dvd_button_on" for "images/dvd_button_on.png": the image reader
// finds a picture named without its suffix too.
QString withoutSuffix(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.left(dot) : path;
}

} // namespace

QString PreviewImpact::configLanguage(const QString &fileName)
{
    return ProductLayout::configFileLanguage(fileName);
}

PreviewImpact PreviewImpact::of(const QString &relativePath)
{
    PreviewImpact impact;
    if (relativePath == ProductLayout::configFileName()) {
        impact.states = WindowPreview::stateNames();
        impact.baseSettings = true;
        return impact;
    }
    impact.language = configLanguage(relativePath);
    if (!impact.language.isEmpty()) {
        impact.states = WindowPreview::stateNames();
        return impact;
    }

    QString picture = withoutSuffix(relativePath);
    if (picture.endsWith(QLatin1String("@2x"))) {
        picture.chop(3);
        impact.plainScale = false;
    }
    for (const ProductLayout::Picture &known : ProductLayout::pictures()) {
        if (withoutSuffix(known.fileText()) == picture) {
            impact.states = WindowPreview::statesShowing(known.button, known.role);
            if (impact.plainScale)
                impact.plainPicture = known.fileText();
            break;
        }
    }
    // Anything else (a member bundle) shows in no picture: the check alone
    // looks at it.
    return impact;
}
