// The floor for the launcher's start-up: the least work that shows the
// launcher's own pixels. A 688 x 419 window that paints one PNG of the
// launcher's first frame (first-frame.png beside the program, made by
// bench-first-frame) and ends after its first paint.
#include "firstpaintquit.h"
#include "peakmemory.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class FrameWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage frame(QCoreApplication::applicationDirPath()
                           + QLatin1String("/first-frame.png"));
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), frame);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    auto *window = new FrameWindow;
    window->setFixedSize(688, 419);
    new FirstPaintQuit(window);
    window->show();

    const int result = app.exec();
    printPeakResident();
    return result;
}
