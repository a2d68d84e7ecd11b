/*
 * Runs the installed program in an X session of its own, checks title and background from outside,
 * then closes the window and expects a normal end. A failed check returns from this function only,
 * so a caller with further steps has to look at the test's state itself.
 */
#include "installedlauncherwindow.h"

#include "xsession.h"

#include <QColor>
#include <QTest>

void verifyInstalledLauncherWindow(const QString &link, const QString &programDirectory,
                                   const QString &shotFile, const QString &title)
{
    XSession session;
    const QString problem = session.start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QProcess *launcher = session.launch(link);
    const QString windowId = session.findWindow(launcher->processId());
    QVERIFY2(!windowId.isEmpty(), launcher->readAllStandardError().constData());

    QByteArray shown;
    QVERIFY(session.run(QStringLiteral("xdotool"), { QStringLiteral("getwindowname"), windowId },
                        &shown));
    // Trimmed because xdotool ends the name with a newline.
    QCOMPARE(QString::fromUtf8(shown.trimmed()), title);
    const QImage shot = session.grabPainted(windowId, shotFile);
    const QImage background(programDirectory + QLatin1String("/images/background.png"));
    QVERIFY(!background.isNull());
    // One pixel at the same place in both; QColor made from a QRgb ignores alpha.
    QCOMPARE(QColor(shot.pixel(250, 330)), QColor(background.pixel(250, 330)));

    QVERIFY(session.close(windowId));
    QVERIFY(launcher->waitForFinished(XSession::WaitMs));
    QCOMPARE(launcher->exitCode(), 0);
}
