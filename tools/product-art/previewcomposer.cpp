/*
 * Builds one picture of the window by painting the generated images and the product's texts at
 * fixed positions, starting with the background. compose() stores the scale first, since load()
 * and drawButton() read it to choose and measure the pictures. The pointer decides which button
 * looks hovered or pressed and which feature is described. The image's dpi sets how large point
 * sizes come out, for painting as well as for line breaking.
 */
#include "previewcomposer.h"

#include "artcatalog.h"
#include "descriptionwrapper.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

namespace {

// Starts from the application font, so an empty family keeps that font's own and only size and
// weight change.
QFont fontWith(const QString &family, int pointSize, bool bold = false)
{
    QFont font = QGuiApplication::font();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

PreviewComposer::PreviewComposer(const QString &imageDirectory, const ProductTexts &texts)
    : m_imageDirectory(imageDirectory)
    , m_texts(texts)
{
}

// Depends on the scale of the current compose() call. A file that cannot be read gives a null
// QImage, and no picture appears in its place.
QImage PreviewComposer::load(const QString &name) const
{
    return QImage(QDir(m_imageDirectory).filePath(ArtCatalog::scaledFileName(name, m_scale)));
}

QImage PreviewComposer::compose(Pointer pointer, bool pressed, int dpi, int scale)
{
    m_scale = scale;
    QImage image(QSize(688, 419) * scale, QImage::Format_ARGB32_Premultiplied);
    // Converts dots per inch to dots per metre: 96 / 0.0254 rounds to 3780. A 12 point font then
    // measures 16 pixels, and at scale 2 the painter enlarges that to 32.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    // Text sizes follow the image's dpi; the scale only adds pixels.
    painter.scale(scale, scale);
    painter.drawImage(QRect(0, 0, 688, 419), load(QStringLiteral("background.png")));
    painter.drawImage(QRect(11, 2, 48, 48), load(QStringLiteral("suite_icon.png")));
    painter.drawImage(QRect(570, 380, 103, 27), load(QStringLiteral("logo.png")));

    const QFont linkFont = fontWith(QString(), 12);
    const QFont appFont = fontWith(QStringLiteral("Verdana"), 14);
    // The pressed flag counts only for the button under the pointer; with Pointer::None it changes
    // nothing.
    drawButton(painter, QPoint(488, 10), QStringLiteral("purchase"),
               pointer == Pointer::Purchase, pressed && pointer == Pointer::Purchase, linkFont,
               QPoint(31, 10), QStringLiteral("Purchase"));
    drawButton(painter, QPoint(582, 10), QStringLiteral("homepage"), pointer == Pointer::Home,
               pressed && pointer == Pointer::Home, linkFont, QPoint(31, 10),
               QStringLiteral("Homepage"));

    // Any pointer value but Video, None included, shows the DVD texts.
    const bool video = pointer == Pointer::Video;
    drawLabel(painter, QRect(330, 90, 341, 31), fontWith(QStringLiteral("Arial"), 18), Qt::black,
              Qt::AlignLeft | Qt::AlignVCenter,
              m_texts.value(video ? QStringLiteral("VideoFeatureName")
                                  : QStringLiteral("DVDFeatureName")));
    const QFont descriptionFont = fontWith(QStringLiteral("Verdana"), 12);
    // Measure on the image so the line breaks follow the chosen dpi.
    QFont measured(descriptionFont, &image);
    const QString description = DescriptionWrapper(measured, 341).wrap(
        m_texts.value(video ? QStringLiteral("VideoDescription")
                            : QStringLiteral("DVDDescription")));
    drawLabel(painter, QRect(330, 130, 341, 171), descriptionFont, Qt::black,
              Qt::AlignLeft | Qt::AlignTop, description);

    QString copyright = m_texts.value(QStringLiteral("copyRight"));
    copyright.replace(QLatin1Char('%'), QLatin1Char('\n'));
    drawLabel(painter, QRect(190, 374, 451, 41), fontWith(QString(), 14), QColor(51, 51, 51),
              Qt::AlignLeft | Qt::AlignVCenter, copyright);

    drawButton(painter, QPoint(20, 120), QStringLiteral("dvd_button"), pointer == Pointer::Dvd,
               pressed && pointer == Pointer::Dvd, appFont, QPoint(65, 24),
               m_texts.value(QStringLiteral("DVDName")));
    drawButton(painter, QPoint(20, 210), QStringLiteral("video_button"),
               pointer == Pointer::Video, pressed && pointer == Pointer::Video, appFont,
               QPoint(65, 24), m_texts.value(QStringLiteral("VideoName")));

    drawLabel(painter, QRect(60, 10, 431, 40), fontWith(QString(), 23, true), Qt::black,
              Qt::AlignLeft | Qt::AlignVCenter, m_texts.value(QStringLiteral("ProductName")));
    painter.end();
    return image;
}

void PreviewComposer::drawButton(QPainter &painter, const QPoint &at, const QString &baseName,
                                 bool hovered, bool pressed, const QFont &font,
                                 const QPoint &textOffset, const QString &text) const
{
    const QImage normal = load(baseName + QStringLiteral(".png"));
    QImage shown = normal;
    // A held button arrives as both hovered and pressed, so pressed has to be tested first.
    if (pressed)
        shown = load(baseName + QStringLiteral("_down.png"));
    else if (hovered)
        shown = load(baseName + QStringLiteral("_on.png"));

    painter.save();
    painter.translate(at);
    // Taken from the normal picture in each state, so the button keeps its size; a 174 by 64 @2x
    // picture at scale 2 gives 87 by 32.
    const QRect bounds(QPoint(0, 0), normal.size() / m_scale);
    painter.setClipRect(bounds);
    painter.drawImage(QRectF(bounds), shown, QRectF(QPointF(0, 0), normal.size()));
    // Runs from the label's offset to the button's last pixel; the clip set above cuts longer text
    // off at the button's edge.
    QRect textRect(textOffset, bounds.bottomRight());
    if (pressed)
        textRect.translate(1, 1);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignLeft, text);
    painter.restore();
}

// Clips to the label, so overlong text is cut instead of spilling over its neighbours. No
// word-wrap flag is passed, so the line feeds in the text decide the lines.
void PreviewComposer::drawLabel(QPainter &painter, const QRect &rect, const QFont &font,
                                const QColor &color, int alignment, const QString &text)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, alignment, text);
    painter.restore();
}
