// The pointer entering the Video button, as a user hovers it: the button's
// enter handling and the window's slot, which breaks the Video description
// into lines and shows it. The description's length is set by the folder's
// ProductConfig.xml; bench/run makes one folder per length.
#include "benchtext.h"
#include "linebreaks.h"
#include "mainwindow.h"
#include "productlayout.h"
#include "qimagebutton.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QEnterEvent>

namespace {

void sendEnter(QImageButton *button)
{
    const QPointF inside(1, 1);
    QEnterEvent event(inside, button->mapTo(button->window(), inside), button->mapToGlobal(inside));
    QApplication::sendEvent(button, &event);
}

void MouseEnterVideo(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    for (auto _ : state) {
        // Coming from the DVD button, so the label's text really changes.
        state.PauseTiming();
        sendEnter(window.findChild<QImageButton *>(QLatin1String(ProductLayout::Place::dvdButton)));
        state.ResumeTiming();
        sendEnter(
                window.findChild<QImageButton *>(QLatin1String(ProductLayout::Place::videoButton)));
    }
    if (window.findChild<QLabel *>(QLatin1String(ProductLayout::Place::description))
                ->text()
                .isEmpty())
        state.SkipWithError("the Video description is empty");
    state.counters["chars"] = double(configuredVideoDescription().size());
}
BENCHMARK(MouseEnterVideo)->Unit(benchmark::kMicrosecond);

// The line breaking alone, at the description label's font and width, on the
// folder's Video description repeated to the given length.
void InsertLineBreaks(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    const QFont font =
            window.findChild<QLabel *>(QLatin1String(ProductLayout::Place::description))->font();
    const int width = window.findChild<QLabel *>(QLatin1String(ProductLayout::Place::description))
                              ->geometry()
                              .width();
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
