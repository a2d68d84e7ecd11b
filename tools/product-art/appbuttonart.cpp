/*
 * Paints one start button in three layers: the plate, then the glyph, then a short accent tick.
 * The glyph and state given to the constructor are the only input, so one object stands for one
 * picture, and painting it again gives the same result. The plate goes first because the glyph is
 * laid over it, and it stays still while the glyph and tick shift in the pressed state.
 * Coordinates are fixed for the picture size given in the header, so a caller wanting a larger
 * picture scales the painter beforehand.
 */
#include "appbuttonart.h"

#include "artpalette.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr qreal plateRadius = 10;
// Level with the middle of the plate, which runs from y 1.5 to 48.5. Both glyphs are laid out from
// this point and stay left of the divider at x 60.
const QPointF glyphCentre(33, 25);

} // namespace

AppButtonArt::AppButtonArt(Glyph glyph, ButtonState state) : shownGlyph(glyph), buttonState(state)
{
}

// The one place that ties a glyph to its colour; the hover border, halo, tick, disc ring and film
// frame all start from it. Every glyph other than Disc gets teal.
QColor AppButtonArt::accent() const
{
    return shownGlyph == Glyph::Disc ? ArtPalette::lakeBlue() : ArtPalette::teal();
}

void AppButtonArt::paint(QPainter &painter) const
{
    const QRectF plate(1.5, 1.5, 138, 47);
    paintPlate(painter, plate);

    // Saved after the plate is painted, so the one pixel shift moves only the glyph and the tick,
    // and the caller gets its painter back without it.
    painter.save();
    // The window moves the pressed text one pixel; the glyph follows it.
    if (buttonState == ButtonState::Pressed)
        painter.translate(1, 1);
    if (shownGlyph == Glyph::Disc)
        paintDisc(painter);
    else
        paintFilm(painter);

    // Accent tick above the name: short at rest, longer under the pointer.
    const qreal tickWidth = buttonState == ButtonState::Hover ? 40 : 24;
    QColor tick = accent();
    if (buttonState == ButtonState::Pressed)
        tick = tick.darker(120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tick);
    painter.drawRoundedRect(QRectF(66, 14, tickWidth, 3), 1.5, 1.5);
    painter.restore();
}

void AppButtonArt::paintPlate(QPainter &painter, const QRectF &plate) const
{
    painter.setPen(Qt::NoPen);
    QColor top;
    QColor bottom;
    QColor border;
    // Each state has to set all three colours. A state without a case here would paint with
    // default-constructed, invalid colours.
    switch (buttonState) {
    case ButtonState::Normal:
        top = QColor(0xff, 0xff, 0xff);
        bottom = QColor(0xe8, 0xef, 0xf5);
        border = QColor(0xa6, 0xba, 0xcb);
        break;
    case ButtonState::Hover:
        top = QColor(0xff, 0xff, 0xff);
        bottom = QColor(0xdc, 0xee, 0xfb);
        border = accent().darker(110);
        break;
    case ButtonState::Pressed:
        top = QColor(0xcd, 0xd9, 0xe4);
        bottom = QColor(0xe1, 0xe9, 0xf0);
        border = QColor(0x7d, 0x95, 0xaa);
        break;
    }

    if (buttonState == ButtonState::Hover) {
        // A soft halo in the accent colour, inside the picture's bounds.
        QColor halo = accent();
        halo.setAlpha(60);
        painter.setPen(QPen(halo, 2.5));
        painter.setBrush(Qt::NoBrush);
        // Painted before the plate, so only its outer part stays visible. The outline is 0.25
        // outside the plate and half the pen adds 1.25, so it runs from 1.5 - 1.5 = 0 to 139.5 +
        // 1.5 = 141, exactly the picture's width; a wider pen would be cut off.
        painter.drawRoundedRect(plate.adjusted(-0.25, -0.25, 0.25, 0.25), plateRadius + 0.5,
                                plateRadius + 0.5);
    } else if (buttonState == ButtonState::Normal) {
        painter.setBrush(QColor(0x1f, 0x4e, 0x73, 34));
        // Drop shadow: the same shape 1.5 lower, mostly covered by the plate painted next. Its
        // bottom edge falls at y 50, inside the height of 51. The pressed state has none, so the
        // button looks pushed in.
        painter.drawRoundedRect(plate.translated(0, 1.5), plateRadius, plateRadius);
    }

    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    painter.setBrush(fill);
    painter.setPen(QPen(border, buttonState == ButtonState::Hover ? 1.3 : 1));
    painter.drawRoundedRect(plate, plateRadius, plateRadius);

    // The clip keeps the square-cornered shade inside the plate's rounded corners. It must be
    // undone before returning, or it would still apply to what paint() draws afterwards.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(plate, plateRadius, plateRadius);
    painter.setClipPath(clip);
    if (buttonState == ButtonState::Pressed) {
        // Inset: a shadow falling from the top edge.
        QLinearGradient shade(0, plate.top(), 0, plate.top() + 7);
        shade.setColorAt(0.0, QColor(0x24, 0x3a, 0x4f, 70));
        shade.setColorAt(1.0, QColor(0x24, 0x3a, 0x4f, 0));
        painter.fillRect(QRectF(plate.left(), plate.top(), plate.width(), 7), shade);
    } else {
        // Raised: a bright line just inside the top edge.
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1));
        // Starts and ends one corner radius in, from x 11.5 to 129.5, because the top edge is
        // straight only between those points.
        painter.drawLine(QPointF(plate.left() + plateRadius, plate.top() + 1),
                         QPointF(plate.right() - plateRadius, plate.top() + 1));
    }
    painter.restore();

    // Divider between the glyph and the name.
    QLinearGradient divider(0, 9, 0, 42);
    // Only the alpha varies, so the divider keeps the border's hue in each state and fades at both
    // ends: 0 at y 9, 150 at y 25.5 and 0 again at y 42.
    QColor line = border;
    line.setAlpha(0);
    divider.setColorAt(0.0, line);
    line.setAlpha(150);
    divider.setColorAt(0.5, line);
    line.setAlpha(0);
    divider.setColorAt(1.0, line);
    painter.fillRect(QRectF(60, 9, 1, 33), divider);
}

void AppButtonArt::paintDisc(QPainter &painter) const
{
    const qreal outer = 17;
    const bool lit = buttonState == ButtonState::Hover;
    const bool dim = buttonState == ButtonState::Pressed;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x73, dim ? 20 : 40));
    painter.drawEllipse(glyphCentre + QPointF(0, 1.2), outer, outer);

    // Silver face with a faint rainbow sheen, as a pressed disc shows it.
    QConicalGradient sheen(glyphCentre, 35);
    sheen.setColorAt(0.00, QColor(0xf4, 0xf8, 0xfc));
    sheen.setColorAt(0.12, QColor(0xd4, 0xe6, 0xf6));
    sheen.setColorAt(0.25, QColor(0xe9, 0xe1, 0xf6));
    sheen.setColorAt(0.38, QColor(0xfb, 0xfd, 0xff));
    sheen.setColorAt(0.50, QColor(0xc9, 0xd9, 0xe8));
    sheen.setColorAt(0.62, QColor(0xdc, 0xf4, 0xee));
    sheen.setColorAt(0.75, QColor(0xf7, 0xfa, 0xfd));
    sheen.setColorAt(0.88, QColor(0xf3, 0xe9, 0xdc));
    // Repeats the colour at 0.00, since a conical gradient ends where it began; a different colour
    // would show as a hard seam at 35 degrees.
    sheen.setColorAt(1.00, QColor(0xf4, 0xf8, 0xfc));
    painter.setBrush(sheen);
    QColor rim = lit ? accent().darker(115) : QColor(0x7e, 0x95, 0xaa);
    if (dim)
        rim = rim.darker(115);
    painter.setPen(QPen(rim, 1.2));
    painter.drawEllipse(glyphCentre, outer, outer);

    // The veil goes on before the ring and hub, which choose their own pressed colours and would
    // otherwise be darkened twice.
    if (dim) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x24, 0x3a, 0x4f, 30));
        painter.drawEllipse(glyphCentre, outer, outer);
    }

    // Label ring in the accent colour, then the clear hub and the hole.
    QColor ring = accent();
    if (lit)
        ring = ring.lighter(112);
    if (dim)
        ring = ring.darker(115);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    // The circles go from large to small, 7.5, 4 and 2, each covering the middle of the one
    // before. Changing the order would hide the smaller ones.
    painter.drawEllipse(glyphCentre, 7.5, 7.5);
    painter.setBrush(QColor(0xee, 0xf4, 0xf9));
    painter.setPen(QPen(QColor(0x9d, 0xb1, 0xc3), 0.8));
    painter.drawEllipse(glyphCentre, 4, 4);
    painter.setBrush(dim ? QColor(0xd3, 0xdd, 0xe6) : QColor(0xf8, 0xfb, 0xfd));
    painter.setPen(QPen(QColor(0x8a, 0xa0, 0xb4), 0.8));
    painter.drawEllipse(glyphCentre, 2, 2);

    // Highlight glancing across the face.
    QRadialGradient glint(glyphCentre + QPointF(-6, -7), 10);
    glint.setColorAt(0.0, QColor(255, 255, 255, lit ? 200 : 150));
    glint.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glint);
    // This circle bounds the glint. The glint's centre is about 9.2 from the disc's and its radius
    // is 10, so unbounded it would reach 19.2, beyond the rim at 17. Past its own radius the last
    // stop's zero alpha leaves the face unchanged.
    painter.drawEllipse(glyphCentre, outer - 1, outer - 1);
}

void AppButtonArt::paintFilm(QPainter &painter) const
{
    const bool lit = buttonState == ButtonState::Hover;
    const bool dim = buttonState == ButtonState::Pressed;
    const QRectF strip(glyphCentre.x() - 18, glyphCentre.y() - 14, 36, 28);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x73, dim ? 20 : 40));
    painter.drawRoundedRect(strip.translated(0, 1.2), 4, 4);

    QColor body = ArtPalette::slate();
    if (lit)
        body = body.lighter(125);
    if (dim)
        body = body.darker(115);
    QLinearGradient stripFill(strip.topLeft(), strip.bottomLeft());
    stripFill.setColorAt(0.0, body.lighter(125));
    stripFill.setColorAt(1.0, body);
    painter.setBrush(stripFill);
    painter.drawRoundedRect(strip, 4, 4);

    // Sprocket holes along both edges.
    painter.setBrush(QColor(0xf3, 0xf7, 0xfa, dim ? 200 : 235));
    // Six holes of width 3 at a pitch of 5.4 fill the strip evenly: the first starts 3 from the
    // left edge, and the last ends at 3 + 27 + 3 = 33 of 36, again 3 from the edge. The rows lie 2
    // from the top and bottom, which leaves 1.9 between them and the frame.
    for (int i = 0; i < 6; ++i) {
        const qreal x = strip.left() + 3 + i * 5.4;
        painter.drawRoundedRect(QRectF(x, strip.top() + 2, 3, 2.6), 0.8, 0.8);
        painter.drawRoundedRect(QRectF(x, strip.bottom() - 4.6, 3, 2.6), 0.8, 0.8);
    }

    // The frame itself, with a play mark.
    const QRectF frame = strip.adjusted(3, 6.5, -3, -6.5);
    QColor sky = accent();
    if (lit)
        sky = sky.lighter(115);
    if (dim)
        sky = sky.darker(115);
    QLinearGradient frameFill(frame.topLeft(), frame.bottomRight());
    frameFill.setColorAt(0.0, sky.lighter(135));
    frameFill.setColorAt(1.0, sky);
    painter.setBrush(frameFill);
    painter.drawRoundedRect(frame, 1.5, 1.5);

    QPainterPath play;
    // The triangle's centre of mass is about 0.8 left of c, so moving c right by 1 puts the mark's
    // visual weight almost at the middle of the frame.
    const QPointF c = frame.center() + QPointF(1, 0);
    play.moveTo(c + QPointF(-4, -5));
    play.lineTo(c + QPointF(5.5, 0));
    play.lineTo(c + QPointF(-4, 5));
    play.closeSubpath();
    painter.setBrush(Qt::white);
    // A white outline with round joins softens the triangle's corners and enlarges it by half a
    // pixel all round.
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(play);
}
