// One repaint of the window, which reads its three pictures from disk at every
// paint, against decoding and drawing the same three pictures and nothing else.
#include "benchtext.h"
#include "mainwindow.h"
#include "pairedtiming.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

// The window's own paint (background fill and paintEvent, without children),
// against decoding the same three pictures and drawing them.
void WindowPaintAgainstDecodeAndDraw(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    QImage windowTarget(window.size(), QImage::Format_ARGB32_Premultiplied);
    QImage plainTarget(688, 419, QImage::Format_ARGB32_Premultiplied);
    const auto windowPaint = [&] {
        window.render(&windowTarget, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(windowTarget.constBits());
        benchmark::ClobberMemory();
    };
    const auto decodeAndDraw = [&] {
        decodeAndDrawPictures(plainTarget);
        benchmark::DoNotOptimize(plainTarget.constBits());
        benchmark::ClobberMemory();
    };
    runPaired(state, windowPaint, decodeAndDraw);
}
BENCHMARK(WindowPaintAgainstDecodeAndDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// For reference: the whole window with its buttons and labels, through the
// backing store, as an expose repaints it.
void WindowRepaintWithChildren(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    for (auto _ : state)
        window.repaint();
}
BENCHMARK(WindowRepaintWithChildren)->Unit(benchmark::kMicrosecond);

} // namespace
