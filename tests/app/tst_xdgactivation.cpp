// Activation on Wayland, under a private headless sway that, like a
// compositor preventing focus stealing, gives a new window the focus only
// when it presents an activation token: a click on an application button of
// the built launcher starts the member with a token for the click, and the
// member's window comes up focused; the same member started with the token
// removed stays behind the launcher.
#include "builtlauncher.h"
#include "swaysession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// The window of sway's tree with this title, or an empty object.
QJsonObject findWindow(const QJsonObject &node, const QString &title)
{
    if (node.value(QLatin1String("pid")).toInt() > 0
        && node.value(QLatin1String("name")).toString() == title)
        return node;
    for (const char *children : { "nodes", "floating_nodes" }) {
        const QJsonArray nodes = node.value(QLatin1String(children)).toArray();
        for (const QJsonValue &child : nodes) {
            const QJsonObject found = findWindow(child.toObject(), title);
            if (!found.isEmpty())
                return found;
        }
    }
    return QJsonObject();
}

const QString launcherTitle = QStringLiteral("Activation Test");
const QString memberTitle = QStringLiteral("Activation Member");

} // namespace

class tst_XdgActivation : public QObject
{
    Q_OBJECT

private slots:
    void memberComesUpFocusedWithTheToken_data();
    void memberComesUpFocusedWithTheToken();
};

void tst_XdgActivation::memberComesUpFocusedWithTheToken_data()
{
    QTest::addColumn<bool>("tokenRemoved");
    QTest::newRow("token presented") << false;
    QTest::newRow("token removed") << true;
}

void tst_XdgActivation::memberComesUpFocusedWithTheToken()
{
    QFETCH(bool, tokenRemoved);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString appDir = root.filePath(QStringLiteral("product"));
    const QString record = root.filePath(QStringLiteral("member-environment"));
    QVERIFY(copyBuiltLauncher(appDir));
    QVERIFY(writeTestFile(
            appDir + QStringLiteral("/ProductConfig.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n<Title>"
                    + launcherTitle.toUtf8()
                    + "</Title>\n<VideoName>Video Lab</VideoName>\n</config_root>\n"));
    // The member's program, or a script that takes the token away first.
    const QString macOS = appDir + QStringLiteral("/Video Lab.app/Contents/MacOS/");
    QVERIFY(QDir().mkpath(macOS));
    QVERIFY(QFile::copy(QStringLiteral(ACTIVATION_MEMBER), macOS + QStringLiteral("member")));
    QVERIFY(writeTestFile(macOS + QStringLiteral("Video Lab"),
                          tokenRemoved ? "#!/bin/sh\nunset XDG_ACTIVATION_TOKEN\nexec \"$(dirname "
                                         "\"$0\")/member\"\n"
                                       : "#!/bin/sh\nexec \"$(dirname \"$0\")/member\"\n",
                          true));

    // No new window takes the focus by itself here; one that presents a
    // token the compositor gave for a click does.
    SwaySession sway;
    const QString problem =
            sway.start({ QStringLiteral("no_focus [app_id=\".*\"]"),
                         QStringLiteral("focus_on_window_activation focus"),
                         QStringLiteral("default_floating_border none"),
                         QStringLiteral("for_window [title=\"%1\"] move position 100 100")
                                 .arg(launcherTitle) });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QProcessEnvironment environment = sway.environment();
    environment.insert(QStringLiteral("SUITE_TEST_MEMBER_ENVIRONMENT"), record);
    QProcess launcher;
    // The member was started in a session of its own: it is ended by the
    // process id it wrote, whatever the test's outcome.
    const auto endMember = qScopeGuard([&] {
        QFile pidFile(record + QStringLiteral(".pid"));
        const qint64 pid =
                pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    });
    const auto endLauncher = qScopeGuard([&] {
        launcher.kill();
        launcher.waitForFinished(5000);
    });
    launcher.setProcessEnvironment(environment);
    launcher.start(appDir + QStringLiteral("/suite-launcher"));
    QVERIFY(launcher.waitForStarted(SwaySession::WaitMs));
    // Once sway has placed the launcher's window where its configuration
    // says and given it the focus, a click on Video.
    const QJsonObject placed { { QLatin1String("x"), 100 },
                               { QLatin1String("y"), 100 },
                               { QLatin1String("width"), 688 },
                               { QLatin1String("height"), 419 } };
    QJsonObject window;
    for (QDeadlineTimer deadline(SwaySession::WaitMs); !deadline.hasExpired(); QTest::qWait(100)) {
        window = findWindow(
                sway.message({ QStringLiteral("-t"), QStringLiteral("get_tree") }).object(),
                launcherTitle);
        if (window.value(QLatin1String("focused")).toBool()
            && window.value(QLatin1String("rect")).toObject() == placed)
            break;
    }
    QVERIFY2(window.value(QLatin1String("focused")).toBool()
                     && window.value(QLatin1String("rect")).toObject() == placed,
             QJsonDocument(window).toJson().constData());
    // Sway may show the window before the toolkit takes input on it: a click
    // that started nothing is given again, a second later.
    for (int attempt = 0; attempt < 10 && !QFile::exists(record); ++attempt) {
        QVERIFY(sway.click(100 + 90, 100 + 235));
        for (QDeadlineTimer started(1000); !started.hasExpired() && !QFile::exists(record);
             QTest::qWait(50)) { }
    }
    QVERIFY2(QFile::exists(record), "the member did not start");

    // The member has asked for activation once its window was on screen.
    for (QDeadlineTimer deadline(SwaySession::WaitMs);
         !deadline.hasExpired() && !QFile::exists(record + QStringLiteral(".asked"));
         QTest::qWait(100)) { }
    QVERIFY(QFile::exists(record + QStringLiteral(".asked")));
    QFile environmentFile(record);
    QVERIFY(environmentFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> variables = environmentFile.readAll().split('\n');
    const bool hasToken = std::any_of(variables.begin(), variables.end(), [](const QByteArray &v) {
        return v.startsWith("XDG_ACTIVATION_TOKEN=") && v.size() > 21;
    });
    QCOMPARE(hasToken, !tokenRemoved);

    QJsonObject member;
    bool focused = false;
    // With a token the focus comes at once; without one it must not come:
    // the same time is given to both.
    for (QDeadlineTimer deadline(3000); !deadline.hasExpired() && !focused; QTest::qWait(100)) {
        member = findWindow(
                sway.message({ QStringLiteral("-t"), QStringLiteral("get_tree") }).object(),
                memberTitle);
        focused = member.value(QLatin1String("focused")).toBool();
    }
    QVERIFY2(!member.isEmpty(), "the member's window did not come up");
    QCOMPARE(focused, !tokenRemoved);
}

QTEST_GUILESS_MAIN(tst_XdgActivation)
#include "tst_xdgactivation.moc"
