#ifndef FIRSTPAINTQUIT_H
#define FIRSTPAINTQUIT_H

#include <QObject>

class QWidget;

// Ends the event loop once the watched window has painted for the first time:
// a zero timer started from its first paint event fires after that paint and
// the painting of its children are done and flushed.
class FirstPaintQuit : public QObject
{
    Q_OBJECT

public:
    explicit FirstPaintQuit(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool painted = false;
};

#endif // FIRSTPAINTQUIT_H
