// One repaint of the window, which reads its three pictures from disk at every
// paint, against decoding and drawing the same three pictures and nothing else.
#include "benchtext.h"
#include "mainwindow.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

struct Picture
{
    const char *name;
    QRect target;
};

// As the window paints them.
const Picture pictures[] = {
    { "/images/background.png", QRect(0, 0, 688, 419) },
    { "/images/suite_icon.png", QRect(11, 2, 48, 48) },
    { "/images/logo.png", QRect(570, 380, 103, 27) },
};

// The window's own paint: background fill and paintEvent, without children.
void WindowPaint(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    QImage target(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WindowPaint)->Unit(benchmark::kMicrosecond);

// For reference: the whole window with its buttons and labels, through the
// backing store, as an expose repaints it.
void WindowRepaintWithChildren(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    for (auto _ : state)
        window.repaint();
}
BENCHMARK(WindowRepaintWithChildren)->Unit(benchmark::kMicrosecond);

void DecodeAndDrawBaseline(benchmark::State &state)
{
    const QString folder = productFolder();
    QImage target(688, 419, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        for (const Picture &picture : pictures) {
            const QImage image(folder + QLatin1String(picture.name));
            painter.drawImage(picture.target, image, image.rect());
        }
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DecodeAndDrawBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
