// The built launcher and opener in a product folder of their own, on a
// private X server, driven as a user would: with the pointer, hovering
// describes the Video application, clicking it starts its bundle and
// clicking Purchase hands the order address to the desktop's opener; with
// the keyboard, Tab shows the focus and Return starts a bundle; and through
// a screen reader's accessibility bus.
#include "builtlauncher.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegion>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

// Window coordinates, with width and height last, so the area spans x 330 to 670 and y 130 to 300.
// The tests compare only this crop to tell whether the description changed.
const QRect descriptionArea(330, 130, 341, 171);
// Spans x 20 to 160 and y 120 to 170. The pointer positions used below lie outside it, so hovering
// cannot account for a change in here.
const QRect dvdButtonArea(20, 120, 141, 51);
// The ampersand is deliberate: it has to be escaped in the XML and must reach the opener as a
// plain character again.
const QString orderAddress = QStringLiteral("https://store.example.com/buy?product=test&ref=e2e");
const QString title = QStringLiteral("Test Suite Start");

// Waits for content, not mere existence: the shell creates the file empty when it sets up the
// redirection, before the command has written anything. On a time-out the result is false.
bool waitForFile(const QString &path)
{
    for (QDeadlineTimer deadline(XSession::WaitMs); !deadline.hasExpired(); QTest::qWait(100)) {
        if (QFileInfo(path).size() > 0)
            return true;
    }
    return false;
}

// A file that cannot be opened reads as empty, which then fails the comparison with the expected
// address.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels that differ between two grabs of the same size.
QRegion changedPixels(const QImage &before, const QImage &after)
{
    // Collected as a region in image coordinates, so a caller can subtract an allowed area and
    // look at what remains.
    QRegion changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    return changed;
}

// The processes that carry a variable in their environment, the mark of
// everything one test started however deep down; root, or the test's own
// user, may read every environment that counts.
QList<int> markedProcesses(const QByteArray &mark)
{
    QList<int> found;
    // Besides processes, /proc holds directories with other names; only names that are numbers are
    // looked at.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isProcess = false;
        const int pid = entry.toInt(&isProcess);
        if (!isProcess)
            continue;
        // The file holds NAME=value entries separated by zero bytes, and the mark must equal a
        // whole entry. A process that ends between the listing and this open is simply passed
        // over.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mark))
            found.append(pid);
    }
    return found;
}

// Ends every marked process that is still there, at the end of the scope.
class MarkedProcessReaper
{
public:
    // Takes the complete NAME=value entry, as markedProcesses() compares it.
    explicit MarkedProcessReaper(const QByteArray &processMark) : mark(processMark) { }
    // QVERIFY and QCOMPARE return from the test function when they fail, so the destructor is what
    // cleans up on those paths.
    ~MarkedProcessReaper() { endAll(); }
    // A copy would kill the processes at the end of its own, possibly shorter, scope.
    MarkedProcessReaper(const MarkedProcessReaper &) = delete;
    MarkedProcessReaper &operator=(const MarkedProcessReaper &) = delete;

    // True when none is left.
    bool endAll()
    {
        // Lists the processes anew in each round instead of killing one list, because a process
        // may have started children, which inherit the mark, after it was listed. Only a round
        // that finds nothing counts as success.
        for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QThread::msleep(50)) {
            const QList<int> left = markedProcesses(mark);
            if (left.isEmpty())
                return true;
            for (const int pid : left)
                ::kill(pid, SIGKILL);
        }
        // The last round may have killed something just before the time ran out, so one more look
        // decides.
        return markedProcesses(mark).isEmpty();
    }

private:
    QByteArray mark;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function. Every test so has an empty
// folder and an X server of its own, and a marker file written in one cannot satisfy another.
class tst_EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hoverDescribesAndClicksLaunch();
    void keyboardShowsFocusAndLaunches();
    void screenReaderReadsAndPresses();

private:
    // Sets *launcher even when it returns an empty string, so the caller can still ask the process
    // for its state. The tests never delete the process.
    QString startLauncher(QProcess **launcher);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<XSession> session;
    QString appDir;
    QString binDir;
    QString videoMarker;
    QString openedAddress;
};

void tst_EndToEnd::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // The space and the letters outside ASCII make every path to the launcher, its pictures and
    // its bundles one that careless quoting or encoding would break.
    appDir = root->filePath(QStringLiteral("Prödukt 製品"));
    binDir = root->filePath(QStringLiteral("bin"));
    videoMarker = root->filePath(QStringLiteral("video-started"));
    openedAddress = root->filePath(QStringLiteral("xdg-open-arguments"));

    // The real programs and the sample pictures, with a product of our own.
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(copyBuiltLauncher(appDir));
    // The order address is escaped, so "test&ref" stands in the file as "test&amp;ref". VideoName
    // must stay equal to the name of the bundle and of its program written below, or the click
    // finds nothing to start.
    QVERIFY(writeTestFile(
            appDir + QStringLiteral("/ProductConfig.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n"
            "<Title>"
                    + title.toUtf8()
                    + "</Title>\n"
                      "<DVDName>Disc Studio</DVDName>\n"
                      "<DVDFeatureName>Author discs</DVDFeatureName>\n"
                      "<DVDDescription>Menus and chapters for your "
                      "discs.</DVDDescription>\n"
                      "<VideoName>Video Lab</VideoName>\n"
                      "<VideoFeatureName>Edit video clips quickly</VideoFeatureName>\n"
                      "<VideoDescription>Trim, join and export clips. Highlights: 1. "
                      "Titles. 2. Transitions. 3. Export for the "
                      "web.</VideoDescription>\n"
                      "<Order>"
                    + orderAddress.toHtmlEscaped().toUtf8()
                    + "</Order>\n"
                      "</config_root>\n"));
    // The Video member application records that it ran.
    QVERIFY(writeTestFile(appDir + QStringLiteral("/Video Lab.app/Contents/MacOS/Video Lab"),
                          "#!/bin/sh\necho started > '" + videoMarker.toUtf8() + "'\n", true));
    // The desktop's opener, first on the path, records what it was given.
    QVERIFY(writeTestFile(binDir + QStringLiteral("/xdg-open"),
                          "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + openedAddress.toUtf8() + "'\n",
                          true));

    session = std::make_unique<XSession>();
    // The result is a description of what went wrong; empty means that the server runs.
    const QString problem = session->start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_EndToEnd::cleanup()
{
    // The session goes before the folder, since the launcher runs from that folder and the scripts
    // write into it.
    session.reset();
    root.reset();
}

// Starts the launcher with the stand-in opener first on the path; its
// window's id, or an empty string.
QString tst_EndToEnd::startLauncher(QProcess **launcher)
{
    QProcessEnvironment environment = session->environment();
    environment.insert(QStringLiteral("PATH"),
                       binDir + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    *launcher = session->launch(appDir + QStringLiteral("/suite-launcher"), {}, environment);
    if ((*launcher)->state() != QProcess::Running) {
        qWarning("%s", qPrintable((*launcher)->errorString()));
        return QString();
    }
    // The window is looked up by process ID, so it is the one of this launcher and not just any on
    // the server.
    const QString windowId = session->findWindow((*launcher)->processId());
    if (windowId.isEmpty())
        qWarning("%s", (*launcher)->readAllStandardError().constData());
    return windowId;
}

void tst_EndToEnd::hoverDescribesAndClicksLaunch()
{
    QProcess *launcher = nullptr;
    const QString windowId = startLauncher(&launcher);
    QVERIFY(!windowId.isEmpty());

    // Screenshots stay in the test's folder of the build tree, to look at.
    const QImage dvdShot = session->grabPainted(windowId, QStringLiteral("endtoend-dvd.png"));
    // The picture from before the pointer moves is the baseline for both comparisons below. A null
    // image has size 0 by 0 and would fail here.
    QCOMPARE(dvdShot.size(), QSize(688, 419));

    // With --window the position counts from the window's corner; 90, 235 lies on the Video
    // button, below the DVD button's area.
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                           QStringLiteral("90"), QStringLiteral("235") }));
    QImage videoShot;
    // The launcher repaints in its own time after the move, so the window is grabbed again until
    // the description differs or the time is up.
    for (QDeadlineTimer deadline(XSession::WaitMs); !deadline.hasExpired(); QTest::qWait(100)) {
        videoShot = session->grab(windowId, QStringLiteral("endtoend-video.png"));
        if (videoShot.copy(descriptionArea) != dvdShot.copy(descriptionArea))
            break;
    }
    // The loop also ends on a time-out, hence the second comparison.
    QVERIFY2(videoShot.copy(descriptionArea) != dvdShot.copy(descriptionArea),
             "the description did not change when the pointer entered Video");

    // No position is given: the click lands on Video, where the pointer was left.
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("click"), QStringLiteral("1") }));
    QVERIFY2(waitForFile(videoMarker), "the Video application did not start");

    // One xdotool call moves to Purchase at 528, 26 and clicks there, in this order.
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                           QStringLiteral("528"), QStringLiteral("26"), QStringLiteral("click"),
                           QStringLiteral("1") }));
    QVERIFY2(waitForFile(openedAddress), "nothing reached the desktop's opener");
    // The script prints each argument on a line of its own, so exactly one line means one
    // argument, with the ampersand unescaped and nothing split off.
    QCOMPARE(readFile(openedAddress), orderAddress.toUtf8() + '\n');

    // The pointer alone never shows a focus mark.
    const QImage afterClicks = session->grab(windowId, QStringLiteral("endtoend-clicked.png"));
    QCOMPARE(afterClicks.copy(dvdButtonArea), dvdShot.copy(dvdButtonArea));

    QVERIFY(session->close(windowId));
    QVERIFY2(launcher->waitForFinished(XSession::WaitMs),
             "the launcher did not end after its close");
    // Checked before the exit code, which has a meaning only after a normal exit.
    QCOMPARE(launcher->exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher->exitCode(), 0);
}

void tst_EndToEnd::keyboardShowsFocusAndLaunches()
{
    QProcess *launcher = nullptr;
    const QString windowId = startLauncher(&launcher);
    QVERIFY(!windowId.isEmpty());
    // Without a window manager nothing gives the window the keyboard.
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId }));
    // Taken after the window has the keyboard, so whatever that alone changes is part of the
    // baseline and not counted as the mark of Tab.
    const QImage start =
            session->grabPainted(windowId, QStringLiteral("endtoend-keyboard-start.png"));
    QCOMPARE(start.size(), QSize(688, 419));

    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("key"), QStringLiteral("Tab") }));
    QImage focused;
    for (QDeadlineTimer deadline(XSession::WaitMs); !deadline.hasExpired(); QTest::qWait(100)) {
        focused = session->grab(windowId, QStringLiteral("endtoend-keyboard-tab.png"));
        if (focused.copy(dvdButtonArea) != start.copy(dvdButtonArea))
            break;
    }
    // The focus mark all around the first application's button, and nothing
    // changed anywhere else.
    const QRegion changed = changedPixels(start, focused);
    // Also covers a time-out of the loop, which leaves two equal pictures and so an empty region.
    QVERIFY2(!changed.isEmpty(), "nothing showed the focus after Tab");
    QCOMPARE(changed.subtracted(dvdButtonArea), QRegion());
    // The changes must reach to within one pixel of each side, from 21 to 159 across and 121 to
    // 169 down. Only the extent is tested, so a dashed mark passes too.
    QVERIFY(changed.boundingRect().contains(dvdButtonArea.adjusted(1, 1, -1, -1)));

    // Focus is on the DVD button from the first Tab; this second one moves it to Video, and Return
    // presses that.
    QVERIFY(session->run(
            QStringLiteral("xdotool"),
            { QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Return") }));
    QVERIFY2(waitForFile(videoMarker), "the Video application did not start");

    QVERIFY(session->close(windowId));
    QVERIFY2(launcher->waitForFinished(XSession::WaitMs),
             "the launcher did not end after its close");
    QCOMPARE(launcher->exitCode(), 0);
}

void tst_EndToEnd::screenReaderReadsAndPresses()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString busLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    // A missing tool fails the test with the packages to install, rather than skipping it
    // unnoticed.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()
                     && QFileInfo(busLauncher).isExecutable() && QFileInfo(python).isExecutable(),
             "dbus-run-session, the accessibility bus and Python are needed (packages "
             "dbus-daemon, at-spi2-core, python3-pyatspi)");

    // A private D-Bus session, and in it the client, which starts the
    // accessibility bus and the launcher. Everything started below carries
    // the mark, and whatever is left of it is ended at the end.
    const QByteArray mark = "SUITE_TEST_PROCESS_MARK=" + QUuid::createUuid().toByteArray();
    // Declared before the client and so destroyed after it: the client is gone by the time its
    // leftovers are collected.
    MarkedProcessReaper reaper(mark);
    QProcessEnvironment environment = session->environment();
    environment.insert(QStringLiteral("PATH"),
                       binDir + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    // Children inherit the variable, which is how the mark reaches them. A UUID contains no equals
    // sign, so the split gives exactly name and value.
    environment.insert(QString::fromLatin1(mark.split('=').first()),
                       QString::fromLatin1(mark.split('=').last()));
    // Inherited addresses could lead to the buses of the session that runs the tests instead of
    // the private ones.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    QProcess client;
    client.setProcessEnvironment(environment);
    // What follows "--" is the command to run inside the new session; its arguments are the
    // launcher, the file the opener writes and the name of the Video button.
    client.start(QStringLiteral("dbus-run-session"),
                 { QStringLiteral("--"), python, QStringLiteral(SCREENREADER_CLIENT),
                   appDir + QStringLiteral("/suite-launcher"), openedAddress,
                   QStringLiteral("Video Lab") });
    const bool finished = client.waitForFinished(90000);
    if (!finished) {
        // This ends dbus-run-session alone; what it had started is left to the reaper.
        client.kill();
        client.waitForFinished(5000);
    }
    const QByteArray output = client.readAllStandardOutput();
    const QByteArray errors = client.readAllStandardError();
    QVERIFY2(finished, "the screen reader's client did not finish in time");
    // Called here although the destructor would do it as well, because only a call can report that
    // something survived.
    QVERIFY2(reaper.endAll(), "a process of the session could not be ended");
    QCOMPARE(client.exitCode(), 0);

    const QJsonObject report = QJsonDocument::fromJson(output).object();
    // Output that is not a JSON object gives an empty report, and the client's error output then
    // tells why.
    QVERIFY2(!report.isEmpty(), errors.constData());
    QVERIFY2(!report.contains(QStringLiteral("problem")),
             qPrintable(report.value(QStringLiteral("problem")).toString() + QLatin1Char('\n')
                        + QString::fromLocal8Bit(errors)));
    QCOMPARE(report.value(QStringLiteral("application")).toString(),
             QStringLiteral("suite-launcher"));
    QCOMPARE(report.value(QStringLiteral("window")).toString(), title);
    // The list must match as a whole, so a missing, additional or reordered button fails.
    QCOMPARE(report.value(QStringLiteral("buttons")).toVariant().toStringList(),
             (QStringList { QStringLiteral("Disc Studio"), QStringLiteral("Homepage"),
                            QStringLiteral("Purchase"), QStringLiteral("Video Lab") }));
    // The feature name and the description from the configuration, joined by a full stop and a
    // space.
    QCOMPARE(report.value(QStringLiteral("descriptions"))
                     .toObject()
                     .value(QStringLiteral("Video Lab"))
                     .toString(),
             QStringLiteral("Edit video clips quickly. Trim, join and export clips. Highlights: "
                            "1. Titles. 2. Transitions. 3. Export for the web."));

    // Focus moved to Video: the screen reader heard it, and the description
    // label's new text.
    const QJsonObject heard = report.value(QStringLiteral("heard")).toObject();
    QVERIFY(heard.value(QStringLiteral("focused"))
                    .toVariant()
                    .toStringList()
                    .contains(QStringLiteral("Video Lab")));
    const QStringList names = heard.value(QStringLiteral("names")).toVariant().toStringList();
    QVERIFY2(names.contains(QStringLiteral("Edit video clips quickly")),
             qPrintable(names.join(QLatin1Char('|'))));
    // The beginning is enough here, as the wording was compared in full above.
    QVERIFY2(std::any_of(names.begin(), names.end(),
                         [](const QString &name) {
                             return name.startsWith(QStringLiteral("Trim, join and export"));
                         }),
             qPrintable(names.join(QLatin1Char('|'))));

    QVERIFY(report.value(QStringLiteral("purchaseActions"))
                    .toVariant()
                    .toStringList()
                    .contains(QStringLiteral("Press")));
    QVERIFY(report.value(QStringLiteral("pressed")).toBool());
    QVERIFY2(report.value(QStringLiteral("opened")).toBool(), "nothing reached the opener");
    // The press must hand over the same single argument as the click with the pointer does.
    QCOMPARE(readFile(openedAddress), orderAddress.toUtf8() + '\n');
}

// The test process itself needs no display, since the X server is started by the session only
// later.
QTEST_GUILESS_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
