/*
 * Filters key presses on the widgets that steps leave from: addStep() records a step and installs
 * the filter, eventFilter() looks up the pressed arrow and moves the focus.
 */
#include "arrownavigation.h"

#include <QKeyEvent>
#include <QWidget>

ArrowNavigation::ArrowNavigation(QObject *parent) : QObject(parent) { }

void ArrowNavigation::addStep(QWidget *from, Qt::Key key, QWidget *to)
{
    steps.append({ from, key, to });
    // Installed once however many steps leave from the widget.
    from->removeEventFilter(this);
    from->installEventFilter(this);
}

bool ArrowNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    // The first match wins, so a later step for the same widget and key has no effect.
    for (const Step &step : std::as_const(steps)) {
        if (step.from == watched && step.key == key) {
            step.to->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}
