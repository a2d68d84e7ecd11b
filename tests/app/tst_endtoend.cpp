// The built launcher and opener in a product folder of their own, driven
// with the pointer on a private X server: hovering describes the Video
// application, clicking it starts its bundle, clicking Purchase hands the
// order address to the desktop's opener.
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QRect descriptionArea(330, 130, 341, 171);

bool writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return !executable
            || file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup
                                   | QFile::ExeOther);
}

bool waitForFile(const QString &path)
{
    for (QDeadlineTimer deadline(XSession::WaitMs); !deadline.hasExpired(); QTest::qWait(100)) {
        if (QFileInfo(path).size() > 0)
            return true;
    }
    return false;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void hoverDescribesAndClicksLaunch();
};

void tst_EndToEnd::hoverDescribesAndClicksLaunch()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString appDir = root.filePath(QStringLiteral("Prödukt 製品"));
    const QString videoMarker = root.filePath(QStringLiteral("video-started"));
    const QString openedAddress = root.filePath(QStringLiteral("xdg-open-arguments"));
    const QString orderAddress =
            QStringLiteral("https://store.example.com/buy?product=test&ref=e2e");

    // The real programs and the sample pictures, with a product of our own.
    QVERIFY(QDir().mkpath(appDir));
    const QString builtAppDir = QFileInfo(QStringLiteral(SUITE_LAUNCHER)).path();
    QVERIFY(QFile::copy(QStringLiteral(SUITE_LAUNCHER),
                        appDir + QStringLiteral("/suite-launcher")));
    QVERIFY(QFile::copy(QStringLiteral(SUITE_OPEN), appDir + QStringLiteral("/suite-open")));
    QDir().mkpath(appDir + QStringLiteral("/images"));
    const QStringList pictures =
            QDir(builtAppDir + QStringLiteral("/images")).entryList(QDir::Files);
    QVERIFY(!pictures.isEmpty());
    for (const QString &picture : pictures)
        QVERIFY(QFile::copy(builtAppDir + QStringLiteral("/images/") + picture,
                            appDir + QStringLiteral("/images/") + picture));
    QVERIFY(writeFile(appDir + QStringLiteral("/ProductConfig.xml"),
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n"
                      "<DVDName>Disc Studio</DVDName>\n"
                      "<DVDFeatureName>Author discs</DVDFeatureName>\n"
                      "<DVDDescription>Menus and chapters for your discs.</DVDDescription>\n"
                      "<VideoName>Video Lab</VideoName>\n"
                      "<VideoFeatureName>Edit video clips quickly</VideoFeatureName>\n"
                      "<VideoDescription>Trim, join and export clips. Highlights: 1. Titles. "
                      "2. Transitions. 3. Export for the web.</VideoDescription>\n"
                      "<Order>"
                              + orderAddress.toHtmlEscaped().toUtf8()
                              + "</Order>\n"
                                "</config_root>\n"));
    // The Video member application records that it ran.
    QVERIFY(writeFile(appDir + QStringLiteral("/Video Lab.app/Contents/MacOS/Video Lab"),
                      "#!/bin/sh\necho started > '" + videoMarker.toUtf8() + "'\n", true));
    // The desktop's opener, first on the path, records what it was given.
    const QString binDir = root.filePath(QStringLiteral("bin"));
    QVERIFY(writeFile(binDir + QStringLiteral("/xdg-open"),
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + openedAddress.toUtf8() + "'\n",
                      true));

    XSession session;
    const QString problem = session.start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QProcessEnvironment environment = session.environment();
    environment.insert(QStringLiteral("PATH"),
                       binDir + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    QProcess *launcher =
            session.launch(appDir + QStringLiteral("/suite-launcher"), {}, environment);
    QVERIFY2(launcher->state() == QProcess::Running, qPrintable(launcher->errorString()));
    const QString windowId = session.findWindow(launcher->processId());
    QVERIFY2(!windowId.isEmpty(), launcher->readAllStandardError().constData());

    // Screenshots stay in the test's folder of the build tree, to look at.
    const QImage dvdShot = session.grabPainted(windowId, QStringLiteral("endtoend-dvd.png"));
    QCOMPARE(dvdShot.size(), QSize(688, 419));

    QVERIFY(session.run(QStringLiteral("xdotool"),
                        { QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                          QStringLiteral("90"), QStringLiteral("235") }));
    QImage videoShot;
    for (QDeadlineTimer deadline(XSession::WaitMs); !deadline.hasExpired(); QTest::qWait(100)) {
        videoShot = session.grab(windowId, QStringLiteral("endtoend-video.png"));
        if (videoShot.copy(descriptionArea) != dvdShot.copy(descriptionArea))
            break;
    }
    QVERIFY2(videoShot.copy(descriptionArea) != dvdShot.copy(descriptionArea),
             "the description did not change when the pointer entered Video");

    QVERIFY(session.run(QStringLiteral("xdotool"),
                        { QStringLiteral("click"), QStringLiteral("1") }));
    QVERIFY2(waitForFile(videoMarker), "the Video application did not start");

    QVERIFY(session.run(QStringLiteral("xdotool"),
                        { QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                          QStringLiteral("528"), QStringLiteral("26"), QStringLiteral("click"),
                          QStringLiteral("1") }));
    QVERIFY2(waitForFile(openedAddress), "nothing reached the desktop's opener");
    QCOMPARE(readFile(openedAddress), orderAddress.toUtf8() + '\n');

    QVERIFY(session.close(windowId));
    QVERIFY2(launcher->waitForFinished(XSession::WaitMs),
             "the launcher did not end after its close");
    QCOMPARE(launcher->exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher->exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
