// Runs the built launcher on a private X server, as a user would see it, and
// closes it the way a window manager does.
#include "xsession.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class tst_LauncherWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensFixedWindowAndExitsCleanlyOnClose_data();
    void opensFixedWindowAndExitsCleanlyOnClose();
};

void tst_LauncherWindow::opensFixedWindowAndExitsCleanlyOnClose_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Both rows go through the same checks, so unknown arguments must change neither the window
    // nor the exit code.
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("arguments the program does not know")
            << QStringList { QStringLiteral("--no-such-option"), QStringLiteral("extra.txt") };
}

void tst_LauncherWindow::opensFixedWindowAndExitsCleanlyOnClose()
{
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Declared after the folder, so the session ends before the folder with its screenshot is
    // removed.
    XSession session;
    const QString problem = session.start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QProcess *launcher = session.launch(QStringLiteral(SUITE_LAUNCHER), arguments);
    QVERIFY2(launcher->state() == QProcess::Running, qPrintable(launcher->errorString()));
    const QString windowId = session.findWindow(launcher->processId());
    QVERIFY2(!windowId.isEmpty(), launcher->readAllStandardError().constData());

    QByteArray info;
    QVERIFY(session.run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), windowId }, &info));
    const QString text = QString::fromLatin1(info);
    // Without a match captured(1) is empty, so unexpected output fails the comparison instead of
    // passing.
    QCOMPARE(QRegularExpression(QStringLiteral("Width: (\\d+)")).match(text).captured(1),
             QStringLiteral("688"));
    QCOMPARE(QRegularExpression(QStringLiteral("Height: (\\d+)")).match(text).captured(1),
             QStringLiteral("419"));
    // IsViewable means that the window and all its ancestors are mapped, which is more than the
    // window merely existing.
    QVERIFY(text.contains(QStringLiteral("Map State: IsViewable")));

    const QImage image = session.grabPainted(windowId, dir.filePath(QStringLiteral("window.png")));
    QCOMPARE(image.size(), QSize(688, 419));
    // Where no widget covers it, the window shows its background picture.
    const QImage background(QFileInfo(QStringLiteral(SUITE_LAUNCHER)).path()
                            + QStringLiteral("/images/background.png"));
    // The picture beside the built program is the reference; without this check a failure to load
    // it would show up only as a wrong colour.
    QVERIFY(!background.isNull());
    // QColor made from a pixel value ignores its alpha, so only red, green and blue are compared,
    // at a single point.
    QCOMPARE(QColor(image.pixel(250, 330)), QColor(background.pixel(250, 330)));

    QVERIFY(session.close(windowId));
    QVERIFY2(launcher->waitForFinished(XSession::WaitMs),
             "the launcher did not end after its close");
    // A crash while closing would show here; the exit code alone does not tell.
    QCOMPARE(launcher->exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher->exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_LauncherWindow)
#include "tst_launcherwindow.moc"
