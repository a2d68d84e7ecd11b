// The window as a native Wayland client of a private headless weston: its
// size, its title, its painted background, and a clean exit on close.
#include "westonsession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class tst_Wayland : public QObject
{
    Q_OBJECT

private slots:
    void opensPaintsAndClosesOnWayland();
};

void tst_Wayland::opensPaintsAndClosesOnWayland()
{
    // The probe in a product folder of its own, with the sample product.
    QTemporaryDir product;
    QVERIFY(product.isValid());
    const QString builtAppDir = QFileInfo(QStringLiteral(SUITE_LAUNCHER)).path();
    QVERIFY(QFile::copy(QStringLiteral(WAYLAND_PROBE),
                        product.filePath(QStringLiteral("wayland-probe"))));
    QVERIFY(QFile::copy(builtAppDir + QStringLiteral("/ProductConfig.xml"),
                        product.filePath(QStringLiteral("ProductConfig.xml"))));
    QVERIFY(QDir().mkpath(product.filePath(QStringLiteral("images"))));
    const QStringList pictures =
            QDir(builtAppDir + QStringLiteral("/images")).entryList(QDir::Files);
    for (const QString &picture : pictures)
        QVERIFY(QFile::copy(builtAppDir + QStringLiteral("/images/") + picture,
                            product.filePath(QStringLiteral("images/") + picture)));

    WestonSession compositor;
    const QString problem = compositor.start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QProcess probe;
    probe.setProcessEnvironment(compositor.environment());
    probe.start(product.filePath(QStringLiteral("wayland-probe")));
    // The probe gives up by itself after 30 seconds without a painted window.
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
    }
    const QByteArray errors =
            probe.readAllStandardError() + "\ncompositor:\n" + compositor.log().toLocal8Bit();
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
             errors.constData());

    const QJsonObject report = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    QVERIFY2(!report.isEmpty(), errors.constData());
    // Not silently on another platform.
    QCOMPARE(report.value(QLatin1String("platform")).toString(), QStringLiteral("wayland"));
    QCOMPARE(report.value(QLatin1String("width")).toInt(), 688);
    QCOMPARE(report.value(QLatin1String("height")).toInt(), 419);
    QCOMPARE(report.value(QLatin1String("title")).toString(),
             QStringLiteral("Brightwater Media Studio"));
    // Where no widget covers it, the buffer holds the background picture.
    const QImage background(product.filePath(QStringLiteral("images/background.png")));
    QVERIFY(!background.isNull());
    QCOMPARE(report.value(QLatin1String("pixel")).toString(),
             QColor(background.pixel(250, 330)).name(QColor::HexArgb));

    QVERIFY(compositor.stop());
    QVERIFY(!QFileInfo::exists(compositor.socketPath()));
}

QTEST_GUILESS_MAIN(tst_Wayland)
#include "tst_wayland.moc"
