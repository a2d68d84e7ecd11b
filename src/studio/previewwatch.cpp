#include "previewwatch.h"

#include "checkreport.h"
#include "previewdrawer.h"
#include "previewenvironment.h"
#include "previewimpact.h"
#include "previewprocess.h"
#include "productcheck.h"
#include "productlayout.h"
#include "windowpreview.h"

#include <QDir>
#include <QEventLoop>

#include <algorithm>
#include <utility>

namespace {

constexpr int retryFirstMs = 2000;
constexpr int retryLongestMs = 30000;

// "a", "a and b", "a, b and c", "a, b and 3 more".
QString listed(const QStringList &names)
{
    constexpr qsizetype shown = 3;
    if (names.size() <= 1)
        return names.value(0);
    if (names.size() <= shown)
        return names.mid(0, names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ")
                + names.last();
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
    connect(&folder, &ProductFolderWatcher::missing, this, [this] {
        out << QDir::toNativeSeparators(productDirectory)
            << " is gone; waiting for it to be made again.\n";
        flushOutput();
    });
    // Soon enough to notice space given back, seldom enough to cost nothing.
    retryTimer.setSingleShot(true);
    retryTimer.setInterval(retryFirstMs);
    connect(&retryTimer, &QTimer::timeout, this, &PreviewWatch::retryUnwritten);
}

PreviewWatch::~PreviewWatch()
{
    // Each ends after the picture it may be writing, all at once.
    for (PreviewProcess *process : std::as_const(processes))
        process->endInput();
    for (PreviewProcess *process : std::as_const(processes))
        process->finish();
}

void PreviewWatch::addPreview(const QString &language, const QString &outputFolder)
{
    folder.ignoreFolder(outputFolder);
    // Languages answered the same face share a drawing program per scale;
    // the environment's own preview is drawn in the environment as it is.
    const QString group = (language.isEmpty() ? QStringLiteral("environment ") : QString())
            + previewFaceGroup(language);
    for (const bool doubleScale : { false, true }) {
        PreviewProcess *&process = processes[{ group, doubleScale }];
        if (!process)
            process = new PreviewProcess(language, doubleScale, productDirectory, this);
        auto *drawer = new PreviewDrawer(language, outputFolder, process, this);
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
    addChange(QStringList(), clock.elapsed());
    QEventLoop loop;
    while (first && !stopping)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return !stopping && !firstFailed;
}

int PreviewWatch::written(const QString &language) const
{
    int files = 0;
    for (PreviewDrawer *drawer : drawers) {
        if (drawer->language() == language)
            files += int(firstWritten.value(drawer).size());
    }
    return files;
}

int PreviewWatch::watch(int problems)
{
    lastProblems = problems;
    // What changed during the first drawing.
    finishChanges();
    QEventLoop loop;
    connect(&signalsToEnd, &TerminationSignals::terminationRequested, &loop, &QEventLoop::quit);
    connect(this, &PreviewWatch::outputLost, &loop, &QEventLoop::quit);
    if (!stopping && out.status() == QTextStream::Ok)
        loop.exec();
    return 0;
}

void PreviewWatch::stop()
{
    stopping = true;
}

void PreviewWatch::flushOutput()
{
    out.flush();
    if (out.status() != QTextStream::Ok) {
        stopping = true;
        emit outputLost();
    }
}

void PreviewWatch::changed(const QStringList &paths, qint64 waitedMs)
{
    if (!stopping)
        addChange(paths, clock.elapsed() - waitedMs);
}

void PreviewWatch::retryUnwritten()
{
    if (!stopping)
        addChange(QStringList(), clock.elapsed(), true);
}

void PreviewWatch::addChange(const QStringList &paths, qint64 since, bool retry)
{
    Change change;
    change.paths = paths;
    change.since = since;
    change.retry = retry;
    const int serial = nextSerial++;

    QList<PreviewImpact> impacts;
    for (const QString &path : paths)
        impacts.append(PreviewImpact::of(path));
    for (PreviewDrawer *drawer : std::as_const(drawers)) {
        QStringList states;
        if (needEverything.contains(drawer)) {
            states = WindowPreview::stateNames();
        } else {
            for (const PreviewImpact &impact : std::as_const(impacts)) {
                if (!(drawer->isDoubleScale() ? impact.doubleScale : impact.plainScale))
                    continue;
                if (!impact.language.isEmpty()
                    && !drawer->languageCandidates().contains(impact.language))
                    continue;
                if (impact.baseSettings && !drawer->settingsFile().isEmpty()
                    && drawer->settingsFile() != ProductLayout::configFileName())
                    continue;
                // A drawing under way may have read the plain picture after
                // its "@2x" one went away: then drawn again.
                if (!impact.plainPicture.isEmpty() && queues[drawer].drawing.isEmpty()
                    && !drawer->showsPlainPicture(impact.plainPicture))
                    continue;
                states += impact.states;
            }
        }
        // What a failed write left behind goes with the next drawing, and
        // pictures removed from the preview folder since (a drawing under
        // way may not have written its own yet).
        states += std::exchange(queues[drawer].unwritten, QStringList());
        if (!needEverything.contains(drawer) && queues[drawer].drawing.isEmpty())
            states += drawer->statesWithoutPicture();
        if (states.isEmpty())
            continue;
        needEverything.remove(drawer);
        change.asked = true;
        change.waiting.insert(drawer);
        Queue &queue = queues[drawer];
        queue.waiting.append(serial);
        queue.states += states;
    }
    changes.insert(serial, change);
    for (PreviewDrawer *drawer : std::as_const(drawers)) {
        if (queues[drawer].drawing.isEmpty())
            sendNext(drawer);
    }
    finishChanges();
}

void PreviewWatch::sendNext(PreviewDrawer *drawer)
{
    Queue &queue = queues[drawer];
    if (queue.waiting.isEmpty())
        return;
    // Once each, in their own order.
    QStringList states;
    for (const QString &state : WindowPreview::stateNames()) {
        if (queue.states.contains(state))
            states.append(state);
    }
    drawer->draw(states);
    queue.sent = states;
    queue.drawing = queue.waiting;
    queue.waiting.clear();
    queue.states.clear();
}

void PreviewWatch::drawerDone(PreviewDrawer *drawer, const QStringList &written,
                              const QString &error)
{
    Queue &queue = queues[drawer];
    if (!error.isEmpty()) {
        // The first drawing's failure ends the program; later ones are said
        // on the change's line.
        if (first) {
            err << "suite-launcher-check: " << error << '\n';
            err.flush();
        }
        queue.unwritten += queue.sent;
        // A write that keeps failing (a folder no one may write) is tried
        // less and less often, each try drawing the pictures again.
        const bool retried = std::all_of(queue.drawing.cbegin(), queue.drawing.cend(),
                                         [this](int serial) { return changes[serial].retry; });
        retryTimer.setInterval(retried ? qMin(retryTimer.interval() * 2, retryLongestMs)
                                       : retryFirstMs);
        retryTimer.start();
    }
    for (const int serial : std::as_const(queue.drawing)) {
        Change &change = changes[serial];
        change.waiting.remove(drawer);
        change.written.insert(drawer, written);
        if (!error.isEmpty() && !change.failures.contains(error))
            change.failures.append(error);
    }
    queue.drawing.clear();
    sendNext(drawer);
    finishChanges();
}

void PreviewWatch::drawerEnded(PreviewDrawer *drawer, const QString &errors)
{
    if (stopping)
        return;
    if (!errors.isEmpty())
        err << errors << '\n';
    err << "suite-launcher-check: the preview " << drawer->description() << " ended unexpectedly\n";
    err.flush();
    Queue &queue = queues[drawer];
    const QString failure = QLatin1String("the preview ") + drawer->description()
            + QLatin1String(" ended unexpectedly");
    for (const int serial : std::as_const(queue.drawing)) {
        Change &change = changes[serial];
        change.waiting.remove(drawer);
        change.failures.append(failure);
    }
    queue.drawing.clear();
    // Started again at the next change, it has no picture of its own yet.
    needEverything.insert(drawer);
    if (!queue.waiting.isEmpty()) {
        queue.states = WindowPreview::stateNames();
        needEverything.remove(drawer);
        sendNext(drawer);
    }
    finishChanges();
}

void PreviewWatch::finishChanges()
{
    bool said = false;
    while (!changes.isEmpty() && changes.first().waiting.isEmpty()) {
        if (first && changes.firstKey() != 0)
            break;
        const Change change = changes.take(changes.firstKey());
        if (change.paths.isEmpty() && !change.retry) {
            // The first drawing: main says what it wrote.
            first = false;
            firstFailed = !change.failures.isEmpty();
            firstWritten = change.written;
            return;
        }
        const qint64 took = clock.elapsed() - change.since;
        if (change.retry) {
            // Said once the pictures are written at last; tried again
            // silently until then.
            const QString wrote = writtenText(change);
            if (!change.failures.isEmpty() || wrote.isEmpty())
                continue;
            out << "Written now, after a failed write: " << wrote << " in " << took << " ms\n";
            flushOutput();
            said = true;
            continue;
        }
        out << listed(change.paths) << " changed: ";
        if (!change.asked) {
            out << "no picture shows it";
        } else if (change.failures.isEmpty()) {
            const QString wrote = writtenText(change);
            out << (wrote.isEmpty() ? QStringLiteral("no picture changed") : wrote) << " in "
                << took << " ms";
        } else {
            const QString wrote = writtenText(change);
            if (!wrote.isEmpty())
                out << wrote << " written, but ";
            out << change.failures.join(QLatin1String("; ")) << " (after " << took << " ms)";
        }
        out << '\n';
        flushOutput();
        said = true;
    }
    // The check when every picture is current, so that it delays none.
    if (said && changes.isEmpty())
        checkAgain();
}

QString PreviewWatch::writtenText(const Change &change) const
{
    const auto wrote = [&change](const QString &name, bool doubleScale) {
        for (auto it = change.written.cbegin(); it != change.written.cend(); ++it) {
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
    if (everyPlain)
        names = QStringList { QStringLiteral("every state") };
    const QString sheet = QStringLiteral("contact-sheet");
    if (wrote(sheet, false))
        names.append(sheet);
    if (names.isEmpty())
        return QString();

    // The languages whose pictures changed, when not every one's did.
    QStringList languages;
    bool everyPreview = true;
    for (PreviewDrawer *drawer : drawers) {
        if (change.written.value(drawer).isEmpty())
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
        if (line.verdict != CheckReport::Verdict::Problem)
            continue;
        // Away from the report's sections, each line names its file.
        out << "  PROBLEM  ";
        if (!line.place.file.isEmpty() && !line.text.startsWith(line.place.file))
            out << line.place.file << ": ";
        out << line.text << '\n';
    }
    if (problems == 1)
        out << "1 problem found.\n";
    else if (problems > 1)
        out << problems << " problems found.\n";
    else if (lastProblems > 0)
        out << "No problems found.\n";
    flushOutput();
    lastProblems = problems;
}
