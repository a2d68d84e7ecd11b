#include "textplacement.h"

#include <QWidget>

Qt::LayoutDirection TextPlacement::direction(const QString &text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void TextPlacement::followText(QWidget *widget, const QString &text)
{
    // The painter takes its direction from the widget it paints.
    widget->setLayoutDirection(direction(text));
}
