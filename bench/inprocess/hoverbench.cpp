// The pointer entering the Video button, as a user hovers it: the button's
// enter handling and the window's slot, which breaks the Video description
// into lines and shows it. The description's length is set by the folder's
// ProductConfig.xml; bench/run makes one folder per length.
#include "benchtext.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "pointerevents.h"
#include "qimagebutton.h"

#include <benchmark/benchmark.h>

namespace {

void MouseEnterVideo(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    for (auto _ : state) {
        // Coming from the DVD button, so the label's text really changes.
        state.PauseTiming();
        sendPointerEnter(window.pbtnDVD);
        state.ResumeTiming();
        sendPointerEnter(window.pbtnVideo);
    }
    if (window.plblDescription->text().isEmpty())
        state.SkipWithError("the Video description is empty");
    state.counters["chars"] = double(configuredVideoDescription().size());
}
BENCHMARK(MouseEnterVideo)->Unit(benchmark::kMicrosecond);

// The line breaking alone, at the description label's font and width, on the
// folder's Video description repeated to the given length.
void InsertLineBreaks(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    const QFont font = window.plblDescription->font();
    const int width = window.plblDescription->geometry().width();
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
