#include "backgroundart.h"

#include "artpalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Bands the window's own widgets sit in.
constexpr qreal headerBottom = 56;
constexpr qreal footerTop = 362;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

void paintSoftPanel(QPainter &painter, const QRectF &rect, qreal radius, int fillAlpha)
{
    // A faint drop shadow a pixel below lifts the panel without a hard edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x73, 14));
    painter.drawRoundedRect(rect.translated(0, 2), radius, radius);

    painter.setBrush(QColor(255, 255, 255, fillAlpha));
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

void BackgroundArt::paint(QPainter &painter) const
{
    paintBase(painter);
    paintRipples(painter);
    paintWaves(painter);
    paintHeader(painter);
    paintPanels(painter);
    paintFooter(painter);
}

void BackgroundArt::paintBase(QPainter &painter) const
{
    QLinearGradient wash(0, 0, 0, size().height());
    wash.setColorAt(0.0, QColor(0xf7, 0xfb, 0xfd));
    wash.setColorAt(0.55, QColor(0xec, 0xf3, 0xf8));
    wash.setColorAt(1.0, QColor(0xdf, 0xea, 0xf2));
    painter.fillRect(QRectF(QPointF(0, 0), size()), wash);

    // A touch of warmth from the top left keeps the wash from looking flat.
    QRadialGradient glow(QPointF(90, 60), 420);
    glow.setColorAt(0.0, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(QPointF(0, 0), size()), glow);
}

void BackgroundArt::paintHeader(QPainter &painter) const
{
    const QRectF band(0, 0, size().width(), headerBottom);
    QLinearGradient fill(band.topLeft(), band.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 255, 255, 235));
    fill.setColorAt(1.0, QColor(0xf2, 0xf7, 0xfa, 235));
    painter.fillRect(band, fill);

    // Thin accent rule under the header, fading out towards the right.
    QLinearGradient accent(0, 0, size().width(), 0);
    accent.setColorAt(0.0, withAlpha(ArtPalette::lakeBlue(), 200));
    accent.setColorAt(0.45, withAlpha(ArtPalette::teal(), 150));
    accent.setColorAt(1.0, withAlpha(ArtPalette::teal(), 20));
    painter.fillRect(QRectF(0, headerBottom, size().width(), 2), accent);
}

void BackgroundArt::paintRipples(QPainter &painter) const
{
    // Rings spreading from a point between the buttons and the text panel:
    // the water the product is named after, kept almost invisible.
    const QPointF centre(238, 236);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 7; ++ring) {
        const qreal radius = 26 + ring * 24;
        const int alpha = 30 - ring * 3;
        painter.setPen(QPen(withAlpha(ArtPalette::lakeBlue(), alpha), 1.2));
        painter.drawEllipse(centre, radius * 1.25, radius);
    }
}

void BackgroundArt::paintWaves(QPainter &painter) const
{
    // Two soft swells along the bottom, ending above the copyright strip.
    const qreal w = size().width();
    struct Swell
    {
        qreal base;
        qreal lift;
        QColor color;
    };
    const Swell swells[] = {
        { footerTop - 6, 28, withAlpha(ArtPalette::lakeBlue(), 26) },
        { footerTop - 2, 16, withAlpha(ArtPalette::teal(), 30) },
    };
    for (const Swell &swell : swells) {
        QPainterPath path(QPointF(0, swell.base));
        path.cubicTo(QPointF(w * 0.22, swell.base - swell.lift),
                     QPointF(w * 0.38, swell.base + swell.lift * 0.4),
                     QPointF(w * 0.6, swell.base - swell.lift * 0.5));
        path.cubicTo(QPointF(w * 0.78, swell.base - swell.lift),
                     QPointF(w * 0.9, swell.base - swell.lift * 0.2), QPointF(w, swell.base - 8));
        path.lineTo(w, footerTop);
        path.lineTo(0, footerTop);
        path.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(swell.color);
        painter.drawPath(path);
    }
}

void BackgroundArt::paintPanels(QPainter &painter) const
{
    // Behind the two application buttons.
    paintSoftPanel(painter, QRectF(10.5, 104.5, 161, 173), 12, 110);

    // Behind the feature name and its description.
    const QRectF text(318.5, 80.5, 361, 230);
    paintSoftPanel(painter, text, 12, 175);

    // A quiet rule between the feature name and its description.
    QLinearGradient rule(330, 0, 660, 0);
    rule.setColorAt(0.0, withAlpha(ArtPalette::lakeBlue(), 110));
    rule.setColorAt(1.0, withAlpha(ArtPalette::lakeBlue(), 0));
    painter.fillRect(QRectF(330, 124, 330, 1), rule);
}

void BackgroundArt::paintFooter(QPainter &painter) const
{
    const QRectF strip(0, footerTop, size().width(), size().height() - footerTop);
    QLinearGradient fill(strip.topLeft(), strip.bottomLeft());
    fill.setColorAt(0.0, QColor(0xee, 0xf3, 0xf7));
    fill.setColorAt(1.0, QColor(0xe2, 0xea, 0xf0));
    painter.fillRect(strip, fill);
    painter.fillRect(QRectF(0, footerTop, size().width(), 1), ArtPalette::hairline());
    painter.fillRect(QRectF(0, footerTop + 1, size().width(), 1), QColor(255, 255, 255, 180));
}
