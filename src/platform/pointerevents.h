#ifndef POINTEREVENTS_H
#define POINTEREVENTS_H

class QWidget;

// The pointer entering and leaving a widget, as the window system reports
// it: for what shows a widget's hover state without a real pointer (the
// product check's preview, the tests). The offscreen platform makes no such
// events from moves alone.
void sendPointerEnter(QWidget *widget);
void sendPointerLeave(QWidget *widget);

#endif // POINTEREVENTS_H
