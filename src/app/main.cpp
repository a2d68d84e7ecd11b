#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // Lives until the process ends, like everything it owns.
    auto *window = new MainWindow(nullptr);
    window->show();

    return app.exec();
}
