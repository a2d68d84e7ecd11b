// The baseline for the launcher's start-up: a bare Qt Widgets program that
// shows one empty window of the launcher's size and ends after its first paint.
#include "firstpaintquit.h"
#include "peakmemory.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    auto *window = new QWidget(nullptr);
    window->setFixedSize(688, 419);
    new FirstPaintQuit(window);
    window->show();

    const int result = app.exec();
    printPeakResident();
    return result;
}
