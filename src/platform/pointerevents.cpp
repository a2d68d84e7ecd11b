/*
 * Sends hover events synchronously, so the widget has handled them on return.
 */
#include "pointerevents.h"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

void sendPointerEnter(QWidget *widget)
{
    const QPointF inside(1, 1);
    // The event wants one point in widget, window and screen coordinates, hence two mappings.
    QEnterEvent event(inside, widget->mapTo(widget->window(), inside), widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
}

void sendPointerLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}
