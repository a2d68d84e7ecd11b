// The pointer entering the Video button, as a user hovers it: the button's
// enter handling and the window's slot, which breaks the Video description
// into lines and shows it. The description's length is set by the folder's
// ProductConfig.xml; bench/run makes one folder per length.
#include "benchtext.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "pointerevents.h"
#include "productlayout.h"
#include "qimagebutton.h"

#include <benchmark/benchmark.h>

#include <QLabel>

namespace {

void MouseEnterVideo(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    // Found before the timing, which measures the hover alone.
    auto *dvd = window.findChild<QImageButton *>(QLatin1String(ProductLayout::Place::dvdButton));
    auto *video =
            window.findChild<QImageButton *>(QLatin1String(ProductLayout::Place::videoButton));
    const auto *description =
            window.findChild<QLabel *>(QLatin1String(ProductLayout::Place::description));
    for (auto _ : state) {
        // Coming from the DVD button, so the label's text really changes.
        state.PauseTiming();
        sendPointerEnter(dvd);
        state.ResumeTiming();
        sendPointerEnter(video);
    }
    if (description->text().isEmpty())
        state.SkipWithError("the Video description is empty");
    state.counters["chars"] = double(configuredVideoDescription().size());
}
BENCHMARK(MouseEnterVideo)->Unit(benchmark::kMicrosecond);

// The line breaking alone, at the description label's font and width, on the
// folder's Video description repeated to the given length.
void InsertLineBreaks(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    const auto *label =
            window.findChild<QLabel *>(QLatin1String(ProductLayout::Place::description));
    const QFont font = label->font();
    const int width = label->geometry().width();
    const QString source = textOfLength(configuredVideoDescription(), int(state.range(0)));
    for (auto _ : state) {
        QString text = source;
        insertLineBreaks(text, font, width);
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["chars"] = double(source.size());
}
BENCHMARK(InsertLineBreaks)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
