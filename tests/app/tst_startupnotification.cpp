// Startup notification on a private X server: the built launcher in a
// product folder of its own announces each start on the root window, as a
// small xcb client there records; the started program gets the sequence's
// ID, and the launcher ends the sequence itself when no window maps. The
// launcher's own sequence ends when its window maps.
#include "builtlauncher.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The variables of an environment written by env(1), by name.
QMap<QByteArray, QByteArray> readEnvironment(const QString &path)
{
    QMap<QByteArray, QByteArray> variables;
    for (QDeadlineTimer deadline(XSession::WaitMs); !deadline.hasExpired(); QTest::qWait(100)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = file.readAll().split('\n');
            for (const QByteArray &line : lines) {
                const qsizetype equals = line.indexOf('=');
                if (equals > 0)
                    variables.insert(line.left(equals), line.mid(equals + 1));
            }
            return variables;
        }
    }
    return variables;
}

// One startup notification message: its type and its fields.
struct Message
{
    QByteArray type;
    QMap<QByteArray, QByteArray> fields;
};

Message parse(const QByteArray &line)
{
    Message message;
    const qsizetype colon = line.indexOf(':');
    message.type = line.left(colon);
    qsizetype at = colon + 1;
    while (at < line.size()) {
        while (at < line.size() && line.at(at) == ' ')
            ++at;
        const qsizetype equals = line.indexOf('=', at);
        if (equals < 0)
            break;
        const QByteArray key = line.mid(at, equals - at);
        QByteArray value;
        bool quoted = false;
        for (at = equals + 1; at < line.size(); ++at) {
            const char c = line.at(at);
            if (c == '\\' && at + 1 < line.size())
                value += line.at(++at);
            else if (c == '"')
                quoted = !quoted;
            else if (c == ' ' && !quoted)
                break;
            else
                value += c;
        }
        message.fields.insert(key, value);
    }
    return message;
}

} // namespace

class tst_StartupNotification : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void announcesStartsAndEndsThem();

private:
    // The next message of this type for this ID (any ID when empty), within ms.
    Message waitForMessage(const QByteArray &type, const QByteArray &id, int ms);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<XSession> session;
    QProcess monitor;
    QList<QByteArray> seen;
};

void tst_StartupNotification::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    session = std::make_unique<XSession>();
    const QString problem = session->start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    seen.clear();
    monitor.setProcessEnvironment(session->environment());
    monitor.start(QStringLiteral(STARTUP_MONITOR));
    QVERIFY(monitor.waitForStarted(XSession::WaitMs));
    QVERIFY(monitor.waitForReadyRead(XSession::WaitMs));
    QCOMPARE(monitor.readLine(), QByteArray("ready\n"));
}

void tst_StartupNotification::cleanup()
{
    monitor.kill();
    monitor.waitForFinished(5000);
    session.reset();
    root.reset();
}

Message tst_StartupNotification::waitForMessage(const QByteArray &type, const QByteArray &id,
                                                int ms)
{
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired();) {
        while (monitor.canReadLine()) {
            const QByteArray line = monitor.readLine().chopped(1);
            seen.append(line);
            const Message message = parse(line);
            if (message.type == type && (id.isEmpty() || message.fields.value("ID") == id))
                return message;
        }
        monitor.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return Message();
}

void tst_StartupNotification::announcesStartsAndEndsThem()
{
    const QString appDir = root->filePath(QStringLiteral("product"));
    const QString binDir = root->filePath(QStringLiteral("bin"));
    const QString memberEnvironment = root->filePath(QStringLiteral("member-environment"));
    const QString pageEnvironment = root->filePath(QStringLiteral("xdg-open-environment"));
    QVERIFY(copyBuiltLauncher(appDir));
    QVERIFY(writeTestFile(appDir + QStringLiteral("/ProductConfig.xml"),
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n"
                          "<Title>Start</Title>\n<DVDName>Disc Studio</DVDName>\n"
                          "<VideoName>Video \"Lab\"</VideoName>\n"
                          "<Order>https://store.example.com/buy</Order>\n</config_root>\n"));
    // The member writes its environment and ends without a window; so does
    // the desktop's opener, first on the path.
    QVERIFY(writeTestFile(
            appDir + QStringLiteral("/Video \"Lab\".app/Contents/MacOS/Video \"Lab\""),
            "#!/bin/sh\nenv > '" + memberEnvironment.toUtf8() + "'\n", true));
    QVERIFY(writeTestFile(binDir + QStringLiteral("/xdg-open"),
                          "#!/bin/sh\nenv > '" + pageEnvironment.toUtf8() + "'\n", true));

    // Started as a desktop starts it, with a sequence of its own.
    QProcessEnvironment environment = session->environment();
    environment.insert(QStringLiteral("PATH"),
                       binDir + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"),
                       QStringLiteral("test-desktop-1_TIME0"));
    environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("stale-token"));
    QProcess *launcher =
            session->launch(appDir + QStringLiteral("/suite-launcher"), {}, environment);
    const QString windowId = session->findWindow(launcher->processId());
    QVERIFY(!windowId.isEmpty());
    QVERIFY2(!waitForMessage("remove", "test-desktop-1_TIME0", XSession::WaitMs).type.isEmpty(),
             "the launcher did not end its own sequence when its window mapped");

    // A click on Video: announced before the member starts, which gets the ID.
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                           QStringLiteral("90"), QStringLiteral("235"), QStringLiteral("click"),
                           QStringLiteral("1") }));
    const Message started = waitForMessage("new", QByteArray(), XSession::WaitMs);
    QVERIFY2(!started.type.isEmpty(), seen.join('\n').constData());
    const QByteArray id = started.fields.value("ID");
    QVERIFY(!id.isEmpty());
    // The time of the click, which the window manager weighs against other
    // user activity before giving the new window the focus.
    QVERIFY2(id.contains("_TIME") && id.mid(id.lastIndexOf("_TIME") + 5).toULongLong() > 0,
             id.constData());
    QCOMPARE(started.fields.value("NAME"), QByteArray("Video \"Lab\""));
    QCOMPARE(started.fields.value("SCREEN"), QByteArray("0"));
    const QMap<QByteArray, QByteArray> member = readEnvironment(memberEnvironment);
    QVERIFY2(!member.isEmpty(), "the member did not start");
    QCOMPARE(member.value("DESKTOP_STARTUP_ID"), id);
    // Nothing of the launcher's own start goes along.
    QVERIFY(!member.contains("XDG_ACTIVATION_TOKEN"));

    // The member never maps a window: the launcher ends the sequence after
    // its time-out of ten seconds, and the wait allows a margin.
    const Message ended = waitForMessage("remove", id, 20000);
    QVERIFY2(!ended.type.isEmpty(), seen.join('\n').constData());

    // A page: a sequence of its own, whose ID reaches the desktop's opener.
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                           QStringLiteral("528"), QStringLiteral("26"), QStringLiteral("click"),
                           QStringLiteral("1") }));
    const Message page = waitForMessage("new", QByteArray(), XSession::WaitMs);
    QVERIFY2(!page.type.isEmpty(), seen.join('\n').constData());
    QVERIFY(page.fields.value("ID") != id);
    QCOMPARE(readEnvironment(pageEnvironment).value("DESKTOP_STARTUP_ID"), page.fields.value("ID"));

    // Return on the focused Video button starts it as a click does.
    QVERIFY(QFile::remove(memberEnvironment));
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId }));
    QVERIFY(session->run(QStringLiteral("xdotool"),
                         { QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                           QStringLiteral("Return") }));
    const Message keyed = waitForMessage("new", QByteArray(), XSession::WaitMs);
    QVERIFY2(!keyed.type.isEmpty(), seen.join('\n').constData());
    QCOMPARE(keyed.fields.value("NAME"), QByteArray("Video \"Lab\""));
    QCOMPARE(readEnvironment(memberEnvironment).value("DESKTOP_STARTUP_ID"),
             keyed.fields.value("ID"));

    // Closing the launcher ends what it still announces.
    QVERIFY(session->close(windowId));
    QVERIFY(!waitForMessage("remove", page.fields.value("ID"), XSession::WaitMs).type.isEmpty());
    QVERIFY(launcher->waitForFinished(XSession::WaitMs));
    QCOMPARE(launcher->exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_StartupNotification)
#include "tst_startupnotification.moc"
