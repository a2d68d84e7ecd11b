/*
 * Watches a window through an event filter and quits the application after its first paint.
 */
#include "firstpaintquit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstPaintQuit::FirstPaintQuit(QWidget *window) : QObject(window)
{
    window->installEventFilter(this);
}

bool FirstPaintQuit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !painted) {
        painted = true;
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    // The base filter returns false, so the paint still reaches the window.
    return QObject::eventFilter(watched, event);
}
