#include "textplacement.h"

#include "productlayout.h"
#include "qimagebutton.h"

#include <QLabel>

bool TextPlacement::isParagraph(const QString &place)
{
    using namespace ProductLayout::Place;
    return place == QLatin1String(featureName) || place == QLatin1String(description)
            || place == QLatin1String(copyright);
}

Qt::Alignment TextPlacement::horizontal(const QString &place, Qt::LayoutDirection direction)
{
    const bool atRight = direction == Qt::RightToLeft && isParagraph(place);
    return (atRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

int TextPlacement::coveredAtRight(const QWidget *widget, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || !isParagraph(widget->objectName()))
        return 0;
    // Clear of the picture by as much as the logo keeps from the window's
    // edge.
    constexpr int gap = 8;
    const QRect place(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    int covered = 0;
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        // The background lies under everything.
        if (picture.role != ProductLayout::PictureRole::Painted || picture.target.contains(place)
            || !picture.target.intersects(place) || picture.target.left() <= place.left())
            continue;
        covered = qMax(covered, place.right() + 1 - (picture.target.left() - gap));
    }
    return qMin(covered, place.width());
}

void TextPlacement::apply(QWidget *widget, Qt::LayoutDirection direction)
{
    // The painter's direction, for a text without letters ("2026").
    widget->setLayoutDirection(direction);
    const Qt::Alignment alignment = horizontal(widget->objectName(), direction);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | alignment);
        label->setContentsMargins(0, 0, coveredAtRight(label, direction), 0);
    } else if (auto *button = qobject_cast<QImageButton *>(widget))
        button->setTextAlignment(Qt::AlignmentFlag(int(alignment)));
}

QString TextPlacement::shownText(const QString &text, Qt::LayoutDirection direction)
{
    const bool rightToLeft = direction == Qt::RightToLeft;
    QString shown = text;
    if (rightToLeft) {
        QStringList lines = shown.split(QLatin1Char('\n'));
        for (QString &line : lines) {
            while (line.startsWith(QLatin1Char(' ')))
                line.remove(0, 1);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
        }
        shown = lines.join(QLatin1Char('\n'));
    }
    if (shown.isEmpty() || shown.isRightToLeft() == rightToLeft)
        return shown;
    // The right-to-left or left-to-right mark: a strong letter of its
    // direction that draws nothing. One is enough for all the lines, which
    // the toolkit lays out as one paragraph.
    return QChar(rightToLeft ? 0x200F : 0x200E) + shown;
}
