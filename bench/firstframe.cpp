// Saves the launcher's first frame, as its window paints it, to the PNG file
// named on the command line: the picture that bench-same-pixels-start shows.
#include "mainwindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-first-frame FILE.png\n");
        return 2;
    }
    MainWindow window(nullptr);
    window.show();
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
