#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// Runs the built launcher on a private X server, as a user would see it, and
// closes it the way a window manager does. Every wait is bounded and every
// process started here is ended in cleanup().
class TestLauncherWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFixedWindowAndExitsCleanlyOnClose_data();
    void opensFixedWindowAndExitsCleanlyOnClose();

private:
    bool startServer();
    QProcessEnvironment displayEnvironment() const;
    // Runs a short-lived helper within a time limit; false when it fails.
    bool runHelper(const QString &program, const QStringList &arguments, QByteArray &output,
                   int timeoutMs = 15000);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> server;
    std::unique_ptr<QProcess> launcher;
    QString display;
};

namespace {

constexpr int WaitMs = 15000;

// Distinct colours of the image, looked for up to a limit.
int distinctColours(const QImage &image, int limit)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < limit; y += 3)
        for (int x = 0; x < image.width() && colours.size() < limit; x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

void TestLauncherWindow::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    for (const char *tool : { "Xvfb", "xdotool", "xwininfo" })
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QStringLiteral("%1 is needed (packages xvfb, xdotool, x11-utils)")
                                .arg(QLatin1String(tool))));
    QVERIFY(startServer());
}

void TestLauncherWindow::cleanup()
{
    for (std::unique_ptr<QProcess> *process : { &launcher, &server }) {
        if (*process && (*process)->state() != QProcess::NotRunning) {
            (*process)->kill();
            (*process)->waitForFinished(5000);
        }
        process->reset();
    }
    dir.reset();
}

bool TestLauncherWindow::startServer()
{
    server = std::make_unique<QProcess>();
    // The server picks a free display itself and writes its number to the
    // descriptor given, here its standard output.
    server->start(QStringLiteral("Xvfb"),
                  { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!server->waitForStarted(WaitMs))
        return false;
    QByteArray number;
    QDeadlineTimer deadline(WaitMs);
    while (!number.contains('\n') && !deadline.hasExpired()
           && server->state() == QProcess::Running) {
        server->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        number += server->readAllStandardOutput();
    }
    bool ok = false;
    const int displayNumber = number.trimmed().toInt(&ok);
    if (!ok) {
        qWarning("Xvfb gave no display: %s", server->readAllStandardError().constData());
        return false;
    }
    display = QStringLiteral(":%1").arg(displayNumber);
    return true;
}

QProcessEnvironment TestLauncherWindow::displayEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The launcher must reach the X server, not the headless platform the
    // tests themselves run on.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

bool TestLauncherWindow::runHelper(const QString &program, const QStringList &arguments,
                                   QByteArray &output, int timeoutMs)
{
    QProcess helper;
    helper.setProcessEnvironment(displayEnvironment());
    helper.start(program, arguments);
    if (!helper.waitForFinished(timeoutMs)) {
        helper.kill();
        helper.waitForFinished(5000);
        qWarning("%s did not finish in time", qPrintable(program));
        return false;
    }
    output = helper.readAllStandardOutput();
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        qWarning("%s %s failed (%d): %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 helper.exitCode(), helper.readAllStandardError().constData());
        return false;
    }
    return true;
}

void TestLauncherWindow::opensFixedWindowAndExitsCleanlyOnClose_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("arguments the program does not know")
        << QStringList{ QStringLiteral("--no-such-option"), QStringLiteral("extra.txt") };
}

void TestLauncherWindow::opensFixedWindowAndExitsCleanlyOnClose()
{
    QFETCH(QStringList, arguments);

    launcher = std::make_unique<QProcess>();
    launcher->setProcessEnvironment(displayEnvironment());
    launcher->start(QStringLiteral(SUITE_LAUNCHER), arguments);
    QVERIFY2(launcher->waitForStarted(WaitMs), qPrintable(launcher->errorString()));

    QByteArray found;
    QVERIFY2(runHelper(QStringLiteral("xdotool"),
                       { QStringLiteral("search"), QStringLiteral("--sync"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(launcher->processId()) },
                       found),
             launcher->readAllStandardError().constData());
    const QString windowId = QString::fromLatin1(found).split('\n', Qt::SkipEmptyParts).value(0);
    QVERIFY2(!windowId.isEmpty(), "no visible window of the launcher");

    QByteArray info;
    QVERIFY(runHelper(QStringLiteral("xwininfo"), { QStringLiteral("-id"), windowId }, info));
    const QString text = QString::fromLatin1(info);
    QCOMPARE(QRegularExpression(QStringLiteral("Width: (\\d+)")).match(text).captured(1),
             QStringLiteral("688"));
    QCOMPARE(QRegularExpression(QStringLiteral("Height: (\\d+)")).match(text).captured(1),
             QStringLiteral("419"));
    QVERIFY(text.contains(QStringLiteral("Map State: IsViewable")));

    // The screenshot helper reads the same window. The window may be mapped
    // before its first paint has reached the server, so look again a few
    // times for drawn content: the buttons stand out from the window.
    const QString shot = dir->filePath(QStringLiteral("window.png"));
    QByteArray ignored;
    QImage image;
    int colourCount = 0;
    for (QDeadlineTimer painted(WaitMs); colourCount <= 2 && !painted.hasExpired();) {
        if (colourCount > 0)
            QTest::qWait(100);
        QVERIFY(runHelper(QStringLiteral(SUITE_XWINDOW),
                          { QStringLiteral("grab"), windowId, shot }, ignored));
        image = QImage(shot);
        QCOMPARE(image.size(), QSize(688, 419));
        colourCount = distinctColours(image, 3);
    }
    QVERIFY2(colourCount > 2, "the screenshot shows no drawn content");

    QVERIFY(runHelper(QStringLiteral(SUITE_XWINDOW), { QStringLiteral("close"), windowId },
                      ignored));
    QVERIFY2(launcher->waitForFinished(WaitMs), "the launcher did not end after its close");
    QCOMPARE(launcher->exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestLauncherWindow)
#include "tst_launcherwindow.moc"
