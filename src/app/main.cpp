#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // Lives until the process ends, like everything it owns. Static, so that
    // it stays reachable after main returns and the leak checker of the
    // sanitizer build does not take it for a leak.
    static auto *window = new MainWindow(nullptr);
    window->show();

    return app.exec();
}
