#ifndef PREVIEWIMPACT_H
#define PREVIEWIMPACT_H

#include <QString>
#include <QStringList>

// What a changed file of the product folder can change in the preview, so
// that a watched preview draws again only those states, scales and
// languages.
struct PreviewImpact
{
    QStringList states; // in the order WindowPreview::stateNames() gives; empty: none
    bool plainScale = true;
    bool doubleScale = true; // an "@2x" picture shows at scale 2 only
    // A language file's language ("de"): only a preview whose user's
    // languages include it reads it. Empty: every preview.
    QString language;
    // ProductConfig.xml: a preview that read a language file reads nothing
    // of it (the choice of that file does not depend on it either).
    bool baseSettings = false;
    // A picture's plain file as the layout names it ("images/logo.png"): at
    // scale 2 it shows only where no "@2x" picture stands in for it. Empty
    // for anything else.
    QString plainPicture;

    // relativePath as the product folder names it: "ProductConfig.xml",
    // "images/dvd_button_on@2x.png", "TestDisc.app/Contents/Info.plist".
    static PreviewImpact of(const QString &relativePath);
    // The product's language file name's language, "de" for
    // "ProductConfig.de.xml"; empty for any other name.
    static QString configLanguage(const QString &fileName);
};

#endif // PREVIEWIMPACT_H
