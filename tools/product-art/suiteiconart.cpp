/*
 * Paints the icon in layers, from back to front: shadow, tile, sun, two waves and gloss. From the
 * sun on, a clip in the tile's shape applies, so the later layers need no rounded corners of their
 * own.
 */
#include "suiteiconart.h"

#include "artpalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Joins four arcs that bend up and down in turn. A quadratic curve gets only half-way to its
// control point: wave(10, 38, 29.5, 2.2) has steps of 7 and a first control point at (13.5, 27.3),
// so its crest lies at y 28.4.
QPainterPath wave(qreal left, qreal right, qreal y, qreal amplitude)
{
    const qreal step = (right - left) / 4;
    QPainterPath path(QPointF(left, y));
    for (int i = 0; i < 4; ++i) {
        const qreal x = left + i * step;
        const qreal dy = (i % 2 == 0) ? -amplitude : amplitude;
        path.quadTo(QPointF(x + step / 2, y + dy), QPointF(x + step, y));
    }
    return path;
}

} // namespace

void SuiteIconArt::paint(QPainter &painter) const
{
    const QRectF tile(3, 3, 42, 42);
    const qreal radius = 10;

    // Soft shadow under the tile so it sits on any background.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x10, 0x3a, 0x5c, 40));
    painter.drawRoundedRect(tile.translated(0, 1.5), radius, radius);

    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0.0, ArtPalette::lakeBlue().lighter(112));
    fill.setColorAt(1.0, ArtPalette::teal());
    painter.setBrush(fill);
    painter.setPen(QPen(ArtPalette::deepBlue().darker(115), 1));
    painter.drawRoundedRect(tile, radius, radius);

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(tile, radius, radius);
    painter.setClipPath(clip);

    // The sun, cut by the horizon.
    QPainterPath sun;
    sun.addEllipse(QPointF(24, 26), 9, 9);
    QPainterPath sky;
    sky.addRect(QRectF(0, 0, 48, 25));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xf4, 0xd6));
    // The disc spans y 17..35 and the sky ends at 25, so only the part from 17 to 25 is painted.
    painter.drawPath(sun.intersected(sky));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(wave(10, 38, 29.5, 2.2));
    painter.setPen(
            QPen(QColor(255, 255, 255, 190), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(wave(14, 34, 36, 1.8));

    // Gloss on the upper half.
    QLinearGradient gloss(0, 3, 0, 24);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(3, 3, 42, 21), gloss);
    painter.restore();
}
