// The launcher as its main() starts it, ending after the first paint of its
// window. Copied into a product folder, which it reads like the launcher.
#include "firstpaintquit.h"
#include "mainwindow.h"
#include "peakmemory.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    auto *window = new MainWindow(nullptr);
    new FirstPaintQuit(window);
    window->show();

    const int result = app.exec();
    printPeakResident();
    return result;
}
