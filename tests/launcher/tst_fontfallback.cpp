// The window on a machine without a face of the metrics its layout was
// measured in: one debug line names the face it falls back to; with the
// usual fonts, no such line.
#include "dejavuonlyfonts.h"
#include "launcherprobe.h"
#include "productfolder.h"

#include <QProcess>
#include <QtTest>

class tst_FontFallback : public QObject
{
    Q_OBJECT

private slots:
    void debugLineOnlyWithoutMeasuredFaces_data();
    void debugLineOnlyWithoutMeasuredFaces();
};

void tst_FontFallback::debugLineOnlyWithoutMeasuredFaces_data()
{
    QTest::addColumn<bool>("dejaVuOnly");

    QTest::newRow("this machine's fonts") << false;
    QTest::newRow("DejaVu only") << true;
}

void tst_FontFallback::debugLineOnlyWithoutMeasuredFaces()
{
    QFETCH(bool, dejaVuOnly);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Fallback Test") },
                            { QStringLiteral("DVDName"), QStringLiteral("Disc") } });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (dejaVuOnly) {
        const QString config = writeDejaVuOnlyFontConfig(product.directory());
        QVERIFY(!config.isEmpty());
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    }

    QProcess probe;
    probe.setProcessEnvironment(environment);
    const ProbeRun run =
            runLauncherProbe(probe, product.directory(), { QStringLiteral("report") }, 30000);
    QCOMPARE(run.exitCode, 0);
    // Nothing else changes: the window still opens with its texts.
    QCOMPARE(run.reports.size(), 1);
    QCOMPARE(run.reports.first().value(QLatin1String("productName")).toString(),
             QStringLiteral("Fallback Test"));

    const QStringList fallbackLines =
            run.standardError.split(QLatin1Char('\n')).filter(QLatin1String("Font fallback"));
    if (!dejaVuOnly) {
        QVERIFY2(fallbackLines.isEmpty(), qPrintable(run.standardError));
        return;
    }
    QCOMPARE(fallbackLines.size(), 1);
    QVERIFY2(fallbackLines.first().contains(QLatin1String("Helvetica in DejaVu Sans")),
             qPrintable(fallbackLines.first()));
    QVERIFY2(fallbackLines.first().contains(QLatin1String("fonts-liberation2")),
             qPrintable(fallbackLines.first()));
}

QTEST_GUILESS_MAIN(tst_FontFallback)
#include "tst_fontfallback.moc"
