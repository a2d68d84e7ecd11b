#ifndef ARROWNAVIGATION_H
#define ARROWNAVIGATION_H

#include <QList>
#include <QObject>

class QWidget;

// Moves the keyboard focus with the arrow keys along a fixed table of steps,
// as on a remote control. An arrow key with no step from the focused widget
// leaves the focus where it is, instead of a push button's own habit of
// moving on to the next or previous widget.
class ArrowNavigation : public QObject
{
    Q_OBJECT

public:
    explicit ArrowNavigation(QObject *parent = nullptr);

    // Key is Qt::Key_Up, Qt::Key_Down, Qt::Key_Left or Qt::Key_Right.
    void addStep(QWidget *from, Qt::Key key, QWidget *to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Step
    {
        QObject *from;
        int key;
        QWidget *to;
    };
    QList<Step> steps;
};

#endif // ARROWNAVIGATION_H
