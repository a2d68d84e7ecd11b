/*
 * Holds the list of pictures to produce and writes each one as a PNG at single and double size.
 * The constructor fills the list with a file name, a size, an opaque flag and a paint function per
 * picture; writeAll() then walks it, passing each entry through render() and naming the result
 * with scaledFileName(). The paint functions work in single-size coordinates and know nothing of
 * the scale, so a new picture needs only a new entry.
 */
#include "artcatalog.h"

#include "appbuttonart.h"
#include "backgroundart.h"
#include "linkbuttonart.h"
#include "logoart.h"
#include "suiteiconart.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {

QString stateSuffix(ButtonState state)
{
    switch (state) {
    case ButtonState::Normal:
        return QString();
    case ButtonState::Hover:
        return QStringLiteral("_on");
    case ButtonState::Pressed:
        return QStringLiteral("_down");
    }
    // Reached only by a value outside the cases above; it is then named like the normal state.
    return QString();
}

const ButtonState allStates[] = { ButtonState::Normal, ButtonState::Pressed, ButtonState::Hover };

} // namespace

ArtCatalog::ArtCatalog()
{
    catalogEntries.append({ QStringLiteral("background.png"), BackgroundArt::size(), true,
                            [](QPainter &p) { BackgroundArt().paint(p); } });
    catalogEntries.append({ QStringLiteral("suite_icon.png"), SuiteIconArt::size(), false,
                            [](QPainter &p) { SuiteIconArt().paint(p); } });
    catalogEntries.append({ QStringLiteral("logo.png"), LogoArt::size(), false,
                            [](QPainter &p) { LogoArt().paint(p); } });

    for (ButtonState state : allStates) {
        // The lambda runs long after the loop has ended, so it captures the state by value and
        // builds the art object anew for each painting.
        catalogEntries.append({ QStringLiteral("dvd_button%1.png").arg(stateSuffix(state)),
                                AppButtonArt::size(), false, [state](QPainter &p) {
                                    AppButtonArt(AppButtonArt::Glyph::Disc, state).paint(p);
                                } });
    }
    for (ButtonState state : allStates) {
        catalogEntries.append({ QStringLiteral("video_button%1.png").arg(stateSuffix(state)),
                                AppButtonArt::size(), false, [state](QPainter &p) {
                                    AppButtonArt(AppButtonArt::Glyph::Film, state).paint(p);
                                } });
    }
    for (ButtonState state : allStates) {
        // Built before the entry because size() is asked of this object; the lambda keeps its own
        // copy, which outlives the loop pass.
        LinkButtonArt art(LinkButtonArt::Glyph::Cart, state);
        catalogEntries.append({ QStringLiteral("purchase%1.png").arg(stateSuffix(state)),
                                art.size(), false, [art](QPainter &p) { art.paint(p); } });
    }
    for (ButtonState state : allStates) {
        LinkButtonArt art(LinkButtonArt::Glyph::House, state);
        catalogEntries.append({ QStringLiteral("homepage%1.png").arg(stateSuffix(state)),
                                art.size(), false, [art](QPainter &p) { art.paint(p); } });
    }
}

QImage ArtCatalog::render(const Entry &entry, int scale)
{
    QImage image(entry.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted below, so all drawing is
        // finished by then.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                               | QPainter::SmoothPixmapTransform);
        // Enlarges the drawing itself rather than a finished picture, so edges stay sharp: a 141
        // by 51 button is painted afresh on 282 by 102 pixels.
        painter.scale(scale, scale);
        entry.paint(painter);
    }
    // An opaque picture without an alpha channel is smaller and cannot let
    // anything show through by accident.
    return entry.opaque ? image.convertToFormat(QImage::Format_RGB32)
                        : image.convertToFormat(QImage::Format_ARGB32);
}

QString ArtCatalog::scaledFileName(const QString &fileName, int scale)
{
    if (scale == 1)
        return fileName;
    const QFileInfo info(fileName);
    return QStringLiteral("%1@%2x.%3").arg(info.completeBaseName()).arg(scale).arg(info.suffix());
}

bool ArtCatalog::writeAll(const QString &directory, QString &errorMessage) const
{
    const QDir dir(directory);
    // Creates the directory along with missing parents, and also succeeds if it already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        errorMessage = QStringLiteral("cannot create %1").arg(directory);
        return false;
    }
    for (const Entry &entry : catalogEntries) {
        for (int scale : { 1, 2 }) {
            const QString path = dir.filePath(scaledFileName(entry.fileName, scale));
            // The first failure ends the run: files written earlier stay in place, and
            // errorMessage, untouched on success, names the path that failed.
            if (!render(entry, scale).save(path, "PNG")) {
                errorMessage = QStringLiteral("cannot write %1").arg(path);
                return false;
            }
        }
    }
    return true;
}
