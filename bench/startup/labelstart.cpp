// For reference beside the baseline: the bare window with one word of text,
// which is what it costs to show any text at all (font database, font
// engines, glyphs).
#include "firstpaintquit.h"
#include "peakmemory.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    auto *window = new QWidget(nullptr);
    window->setFixedSize(688, 419);
    auto *label = new QLabel(QStringLiteral("Purchase"), window);
    label->move(10, 10);
    new FirstPaintQuit(window);
    window->show();

    const int result = app.exec();
    printPeakResident();
    return result;
}
