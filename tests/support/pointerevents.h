#ifndef POINTEREVENTS_H
#define POINTEREVENTS_H

class QWidget;

// The pointer entering and leaving a widget, as the window system reports
// it; the offscreen platform makes no such events from moves alone.
void sendPointerEnter(QWidget *widget);
void sendPointerLeave(QWidget *widget);

#endif // POINTEREVENTS_H
