/*
 * Paints a mark of two curved shapes at the left and sets the name beside it in the largest type
 * that fits the remaining width. The text's position derives from the mark's rectangle, so moving
 * or widening the mark also moves the text and changes the room the font search works with.
 */
#include "logoart.h"

#include "artpalette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

void paintWing(QPainter &painter, const QRectF &box)
{
    // Two swept strokes, like a kestrel hovering.
    const qreal l = box.left();
    const qreal t = box.top();
    const qreal w = box.width();
    const qreal h = box.height();

    QPainterPath upper(QPointF(l, t + h * 0.55));
    upper.cubicTo(QPointF(l + w * 0.35, t + h * 0.05), QPointF(l + w * 0.7, t),
                  QPointF(l + w, t + h * 0.1));
    upper.cubicTo(QPointF(l + w * 0.7, t + h * 0.3), QPointF(l + w * 0.45, t + h * 0.5),
                  QPointF(l + w * 0.3, t + h * 0.72));
    upper.closeSubpath();

    // With the 20 by 19 mark, the upper shape's curve ends at (7, 17.7) and this one starts at (7,
    // 19.2), which leaves a narrow gap between them.
    QPainterPath lower(QPointF(l + w * 0.3, t + h * 0.8));
    lower.cubicTo(QPointF(l + w * 0.5, t + h * 0.55), QPointF(l + w * 0.75, t + h * 0.45),
                  QPointF(l + w * 0.95, t + h * 0.45));
    lower.cubicTo(QPointF(l + w * 0.75, t + h * 0.65), QPointF(l + w * 0.6, t + h * 0.85),
                  QPointF(l + w * 0.5, t + h));
    lower.closeSubpath();

    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0.0, ArtPalette::lakeBlue());
    fill.setColorAt(1.0, ArtPalette::teal());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(upper);
    painter.setBrush(ArtPalette::deepBlue());
    painter.drawPath(lower);
}

} // namespace

void LogoArt::paint(QPainter &painter) const
{
    const QRectF mark(1, 4, 20, 19);
    paintWing(painter, mark);

    // Shrink the type until the name fits beside the mark, whatever font
    // the machine that paints it resolves to.
    const QString name = QStringLiteral("Kestrel Lane");
    const qreal textLeft = mark.right() + 4;
    const qreal room = size().width() - textLeft - 1;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 96);
    // Tries 14 down to 9 pixels against 103 - 25 - 1 = 77 pixels of room; if none fits, the font
    // stays at 9. Pixel sizes do not depend on the painted image's dpi.
    for (int pixelSize = 14; pixelSize > 8; --pixelSize) {
        font.setPixelSize(pixelSize);
        if (QFontMetricsF(font).horizontalAdvance(name) <= room)
            break;
    }
    painter.setFont(font);
    painter.setPen(ArtPalette::slate());
    painter.drawText(QRectF(textLeft, 0, room + 1, size().height()),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
}
