/*
 * Turns changes of the product folder into requests to the drawers and prints what came of them,
 * one drawing at a time. changed() collects paths, drawPending() moves them into the drawing under
 * way and asks the drawers concerned, and drawerDone() or drawerEnded() takes each out of busy.
 * When the last is out, drawingDone() prints the line, runs the check and starts the next drawing
 * if more paths have come in. Previews are added first, then drawEverything() runs, then watch();
 * while first is set, drawEverything() itself waits for busy to empty and drawingDone() is not
 * called.
 */
#include "previewwatch.h"

#include "checkreport.h"
#include "previewdrawer.h"
#include "previewimpact.h"
#include "productcheck.h"
#include "windowpreview.h"

#include <QDir>
#include <QEventLoop>

#include <algorithm>

namespace {

// "a", "a and b", "a, b and c", "a, b and 3 more".
QString listed(const QStringList &names)
{
    constexpr qsizetype shown = 3;
    if (names.size() <= 1)
        return names.value(0);
    if (names.size() <= shown)
        return names.mid(0, names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ")
                + names.last();
    // Five names give the first two and 5 - (3 - 1) = 3 more. Four names give "2 more", so the
    // count is never 1.
    return names.mid(0, shown - 1).join(QLatin1String(", "))
            + QStringLiteral(" and %1 more").arg(names.size() - (shown - 1));
}

} // namespace

PreviewWatch::PreviewWatch(const QString &product, QTextStream &output, QTextStream &errors,
                           QObject *parent)
    : QObject(parent), productDirectory(product), out(output), err(errors), folder(product)
{
    clock.start();
    connect(&signalsToEnd, &TerminationSignals::terminationRequested, this, &PreviewWatch::stop);
    connect(&folder, &ProductFolderWatcher::changed, this, &PreviewWatch::changed);
}

PreviewWatch::~PreviewWatch()
{
    // Each ends after the picture it may be writing.
    for (PreviewDrawer *drawer : std::as_const(drawers))
        drawer->finish();
}

void PreviewWatch::addPreview(const QString &language, const QString &outputFolder)
{
    // One drawer for each scale. Both start in needEverything, so their first request names every
    // state whatever has changed.
    for (const bool doubleScale : { false, true }) {
        auto *drawer =
                new PreviewDrawer(language, doubleScale, outputFolder, productDirectory, this);
        connect(drawer, &PreviewDrawer::drawn, this,
                [this, drawer](const QStringList &written, const QString &error) {
                    drawerDone(drawer, written, error);
                });
        connect(drawer, &PreviewDrawer::ended, this,
                [this, drawer](const QString &errors) { drawerEnded(drawer, errors); });
        drawers.append(drawer);
        needEverything.insert(drawer);
    }
}

bool PreviewWatch::drawEverything()
{
    // From here on a change is noticed, even one made during this drawing.
    folder.start();
    drawPending();
    QEventLoop loop;
    // The drawers' signals arrive inside processEvents() and empty busy; a termination signal sets
    // stopping instead. Either way the condition is tested again after each round of events.
    while (!busy.isEmpty() && !stopping)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    first = false;
    return !stopping && !drawingFailed;
}

int PreviewWatch::written(const QString &language) const
{
    // Adds up both scales of the language. The names last only until the next drawPending() clears
    // them, so ask before watch() runs.
    int files = 0;
    for (PreviewDrawer *drawer : drawers) {
        if (drawer->language() == language)
            files += int(writtenNames.value(drawer).size());
    }
    return files;
}

int PreviewWatch::watch(int problems)
{
    lastProblems = problems;
    // Changes reported during the first drawing were only collected, because first was still set;
    // they are drawn now.
    if (!pendingPaths.isEmpty())
        drawPending();
    QEventLoop loop;
    connect(&signalsToEnd, &TerminationSignals::terminationRequested, &loop, &QEventLoop::quit);
    // A signal that came before the connection above has set stopping but cannot quit this loop,
    // so it is tested before exec().
    if (!stopping)
        loop.exec();
    return 0;
}

void PreviewWatch::stop()
{
    stopping = true;
}

void PreviewWatch::changed(const QStringList &paths, qint64 waitedMs)
{
    for (const QString &path : paths) {
        if (!pendingPaths.contains(path))
            pendingPaths.append(path);
    }
    // Set back by the time the folder watcher has already waited, so the printed duration counts
    // from the first event: at 5000 on the clock with 300 ms waited, it becomes 4700. Later
    // reports leave the earliest time in place.
    if (pendingSince < 0)
        pendingSince = clock.elapsed() - waitedMs;
    if (busy.isEmpty() && !first && !stopping)
        drawPending();
}

void PreviewWatch::drawPending()
{
    // Taken over and cleared before any drawer is asked, so that a change arriving while they work
    // belongs to the next drawing.
    drawingPaths = pendingPaths;
    drawingSince = pendingSince < 0 ? clock.elapsed() : pendingSince;
    pendingPaths.clear();
    pendingSince = -1;
    writtenNames.clear();
    askedAny = false;
    drawingFailed = false;

    QList<PreviewImpact> impacts;
    for (const QString &path : std::as_const(drawingPaths))
        impacts.append(PreviewImpact::of(path));
    const QStringList allStates = WindowPreview::stateNames();
    for (PreviewDrawer *drawer : std::as_const(drawers)) {
        QStringList states;
        if (needEverything.contains(drawer)) {
            states = allStates;
        } else {
            // Gathers the states of every impact that concerns this drawer's scale and language,
            // each state once. An impact without a language concerns all languages.
            for (const PreviewImpact &impact : std::as_const(impacts)) {
                if (!(drawer->isDoubleScale() ? impact.doubleScale : impact.plainScale))
                    continue;
                if (!impact.language.isEmpty()
                    && !drawer->languageCandidates().contains(impact.language))
                    continue;
                for (const QString &state : impact.states) {
                    if (!states.contains(state))
                        states.append(state);
                }
            }
            // In their own order, as the line names them.
            std::sort(states.begin(), states.end(),
                      [&allStates](const QString &a, const QString &b) {
                          return allStates.indexOf(a) < allStates.indexOf(b);
                      });
        }
        if (states.isEmpty())
            continue;
        // Reached only with something to draw, so a drawer that no change concerns is not started
        // for nothing. One that has ended is started again here.
        if (!drawer->isReady() && !drawer->isBusy())
            drawer->start();
        needEverything.remove(drawer);
        askedAny = true;
        busy.insert(drawer);
        drawer->draw(states);
    }
    // When no drawer was asked, none will report back to close the drawing, so it is closed here.
    if (busy.isEmpty() && !first)
        drawingDone();
}

void PreviewWatch::drawerDone(PreviewDrawer *drawer, const QStringList &written,
                              const QString &error)
{
    // Only a drawer still in busy counts; otherwise a late report could close a drawing a second
    // time.
    if (!busy.remove(drawer))
        return;
    writtenNames.insert(drawer, written);
    if (!error.isEmpty()) {
        err << "suite-launcher-check: " << error << '\n';
        err.flush();
        drawingFailed = true;
    }
    if (busy.isEmpty() && !first)
        drawingDone();
}

void PreviewWatch::drawerEnded(PreviewDrawer *drawer, const QString &errors)
{
    // Once stopping, a drawer's end is expected and needs no message.
    if (stopping)
        return;
    if (!errors.isEmpty())
        err << errors << '\n';
    err << "suite-launcher-check: the preview " << drawer->description()
        << " ended unexpectedly; it starts again at the next change\n";
    err.flush();
    // Started again, it has no picture of its own yet.
    needEverything.insert(drawer);
    // A drawer that ended while idle had no part in a drawing, so only a busy one marks it as
    // failed.
    if (!busy.remove(drawer))
        return;
    drawingFailed = true;
    if (busy.isEmpty() && !first)
        drawingDone();
}

void PreviewWatch::drawingDone()
{
    const qint64 elapsed = clock.elapsed() - drawingSince;
    if (!drawingPaths.isEmpty()) {
        out << listed(drawingPaths) << " changed: ";
        if (!askedAny)
            out << "no picture shows it";
        else
            out << writtenText() << (drawingFailed ? " failed after " : " in ") << elapsed << " ms";
        out << '\n';
        out.flush();
    }
    checkAgain();
    // The next drawing starts only after this one's line and check are printed, so their output
    // does not mix.
    if (!pendingPaths.isEmpty() && !stopping)
        drawPending();
}

QString PreviewWatch::writtenText() const
{
    // True when a drawer of that scale wrote the name, in whichever language.
    const auto wrote = [this](const QString &name, bool doubleScale) {
        for (auto it = writtenNames.cbegin(); it != writtenNames.cend(); ++it) {
            if (it.key()->isDoubleScale() == doubleScale && it.value().contains(name))
                return true;
        }
        return false;
    };
    QStringList names;
    bool everyPlain = true;
    for (const QString &state : WindowPreview::stateNames()) {
        const bool plain = wrote(state, false);
        everyPlain = everyPlain && plain;
        if (plain)
            names.append(state);
        else if (wrote(state, true))
            names.append(state + QLatin1String("@2x"));
    }
    // No "@2x" name is lost here: one is added only for a state whose plain picture was not
    // written.
    if (everyPlain)
        names = QStringList { QStringLiteral("every state") };
    const QString sheet = QStringLiteral("contact-sheet");
    if (wrote(sheet, false))
        names.append(sheet);
    if (names.isEmpty())
        return QStringLiteral("no picture changed");

    // The languages whose pictures changed, when not every one's did.
    QStringList languages;
    // A double-scale drawer that wrote nothing does not count against this, but a plain one does.
    // With previews in de and fr where only de wrote, the text ends in "(de)".
    bool everyPreview = true;
    for (PreviewDrawer *drawer : drawers) {
        if (writtenNames.value(drawer).isEmpty())
            everyPreview = everyPreview && drawer->isDoubleScale();
        else if (!drawer->language().isEmpty() && !languages.contains(drawer->language()))
            languages.append(drawer->language());
    }
    QString text = names.join(QLatin1String(", "));
    if (!everyPreview && !languages.isEmpty())
        text += QLatin1String(" (") + languages.join(QLatin1String(", ")) + QLatin1Char(')');
    return text;
}

void PreviewWatch::checkAgain()
{
    // A broken file is the maker's to mend while the watch goes on: the
    // check says what it finds, each time, until it finds nothing.
    CheckReport report;
    ProductCheck::run(productDirectory, report);
    const int problems = report.problemCount();
    for (const CheckReport::Line &line : report.lines()) {
        if (line.verdict == CheckReport::Verdict::Problem)
            out << "  PROBLEM  " << line.text << '\n';
    }
    // The all-clear is printed only when the check before found problems, so a product that stays
    // without any gets no extra line at each change. The first comparison is with the count given
    // to watch().
    if (problems == 1)
        out << "1 problem found.\n";
    else if (problems > 1)
        out << problems << " problems found.\n";
    else if (lastProblems > 0)
        out << "No problems found.\n";
    out.flush();
    lastProblems = problems;
}
