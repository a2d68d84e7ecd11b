/*
 * Paints one button picture from vector shapes in natural-size coordinates. paint() lays down the
 * plate first, because its opaque fill would hide the glyph, and then picks the offset and pen
 * colour from the state before calling the cart or house painter. Those two take their colour from
 * the painter's current pen, so they rely on paint() having set it.
 */
#include "linkbuttonart.h"

#include "artpalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal plateRadius = 8;

} // namespace

LinkButtonArt::LinkButtonArt(Glyph glyph, ButtonState state) : shownGlyph(glyph), buttonState(state)
{
}

QSize LinkButtonArt::size() const
{
    // Wide enough that each translation of the link words ends at least 3
    // pixels before the edge at scale 1 and 2, clear of the plate's border.
    return shownGlyph == Glyph::Cart ? QSize(87, 32) : QSize(95, 32);
}

void LinkButtonArt::paint(QPainter &painter) const
{
    paintPlate(painter);

    painter.save();
    // The glyph moves while the plate stays put, which shows the press. PreviewComposer moves the
    // label by the same (1, 1), so both have to change together.
    if (buttonState == ButtonState::Pressed)
        painter.translate(1, 1);
    QColor ink = ArtPalette::deepBlue();
    if (buttonState == ButtonState::Hover)
        ink = ArtPalette::lakeBlue();
    if (buttonState == ButtonState::Pressed)
        ink = ink.darker(120);
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (shownGlyph == Glyph::Cart)
        paintCart(painter);
    else
        paintHouse(painter);
    painter.restore();
}

void LinkButtonArt::paintPlate(QPainter &painter) const
{
    // For the 87 by 32 cart button this spans x 1..86 and y 1..30; the extra pixel below leaves
    // room for the shadow, which reaches y 31.5.
    const QRectF plate(1, 1, size().width() - 2, size().height() - 3);
    QColor top;
    QColor bottom;
    QColor border;
    switch (buttonState) {
    case ButtonState::Normal:
        top = QColor(0xff, 0xff, 0xff);
        bottom = QColor(0xea, 0xf0, 0xf5);
        border = QColor(0xa9, 0xbc, 0xcc);
        break;
    case ButtonState::Hover:
        top = QColor(0xff, 0xff, 0xff);
        bottom = QColor(0xdd, 0xee, 0xfb);
        border = ArtPalette::lakeBlue();
        break;
    case ButtonState::Pressed:
        top = QColor(0xcf, 0xda, 0xe4);
        bottom = QColor(0xe2, 0xe9, 0xf0);
        border = QColor(0x7f, 0x97, 0xab);
        break;
    }

    painter.setPen(Qt::NoPen);
    if (buttonState != ButtonState::Pressed) {
        painter.setBrush(QColor(0x1f, 0x4e, 0x73, buttonState == ButtonState::Hover ? 45 : 30));
        painter.drawRoundedRect(plate.translated(0, 1.5), plateRadius, plateRadius);
    }

    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1));
    // Set in by half a pixel, the one-pixel border covers whole pixels at scale 1 (x 1..2 on the
    // left) instead of blurring over two.
    painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), plateRadius, plateRadius);

    if (buttonState == ButtonState::Pressed) {
        painter.save();
        QPainterPath clip;
        // Follows the rounded corners, which the plain shading rectangle would overrun; the
        // restore drops the clip again before the glyph is drawn.
        clip.addRoundedRect(plate, plateRadius, plateRadius);
        painter.setClipPath(clip);
        QLinearGradient shade(0, plate.top(), 0, plate.top() + 5);
        shade.setColorAt(0.0, QColor(0x24, 0x3a, 0x4f, 70));
        shade.setColorAt(1.0, QColor(0x24, 0x3a, 0x4f, 0));
        painter.fillRect(QRectF(plate.left(), plate.top(), plate.width(), 5), shade);
        painter.restore();
    }
}

void LinkButtonArt::paintCart(QPainter &painter) const
{
    // Handle, basket and two wheels within x 8..27, y 8..24.
    QPainterPath basket(QPointF(8, 9));
    basket.lineTo(10.8, 9);
    basket.lineTo(13.4, 19.2);
    basket.lineTo(24.2, 19.2);
    basket.lineTo(26.4, 12.2);
    basket.lineTo(11.7, 12.2);
    painter.drawPath(basket);
    painter.drawLine(QPointF(12.6, 15.8), QPointF(25.2, 15.8));

    // Copied before Qt::NoPen replaces it, since the wheels are filled in the stroke colour.
    const QPen pen = painter.pen();
    painter.setBrush(pen.color());
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(14.8, 22.8), 1.7, 1.7);
    painter.drawEllipse(QPointF(22.8, 22.8), 1.7, 1.7);
}

void LinkButtonArt::paintHouse(QPainter &painter) const
{
    // Roof, walls and a door within x 8..27, y 7..25.
    QPainterPath roof(QPointF(7.5, 15.5));
    roof.lineTo(17, 7.5);
    roof.lineTo(26.5, 15.5);
    painter.drawPath(roof);

    // Starts just under the roof line, which passes x 10.5 at about y 13, and stays open at the
    // top so that no stroke crosses the gable.
    QPainterPath walls(QPointF(10.5, 13.5));
    walls.lineTo(10.5, 24);
    walls.lineTo(23.5, 24);
    walls.lineTo(23.5, 13.5);
    painter.drawPath(walls);

    const QPen pen = painter.pen();
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.color());
    painter.drawRoundedRect(QRectF(15, 17.5, 4, 6.5), 0.8, 0.8);
}
