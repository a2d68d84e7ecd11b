// The window on machines without some of the faces it needs: one debug line
// names the face it falls back to, and the package that brings the measured
// one only where that package is missing; one line names the characters no
// face draws. With the usual fonts, in any locale, no such line.
#include "dejavuonlyfonts.h"
#include "launcherprobe.h"
#include "productfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class tst_FontFallback : public QObject
{
    Q_OBJECT

private slots:
    void debugLinesSayWhatIsMissing_data();
    void debugLinesSayWhatIsMissing();
};

namespace {

enum class Fonts { Machine, DejaVuOnly, LatinOnly };

// The exit status of a probe that could not hide dpkg's package lists.
constexpr int cannotHidePackages = 99;

// In the probe's own mount namespace, dpkg's lists of installed files are
// empty: a machine without any of the packages.
void hideInstalledPackages()
{
    if (::unshare(CLONE_NEWNS) != 0
        || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", "/var/lib/dpkg/info", "tmpfs", 0, "size=64k") != 0)
        ::_exit(cannotHidePackages);
}

} // namespace

void tst_FontFallback::debugLinesSayWhatIsMissing_data()
{
    QTest::addColumn<Fonts>("fonts");
    QTest::addColumn<QString>("locale"); // LANG
    QTest::addColumn<QString>("languages"); // LANGUAGE
    QTest::addColumn<bool>("packagesHidden");
    QTest::addColumn<QString>("fallback"); // in the one fallback line; empty: no such line
    QTest::addColumn<bool>("packageNamed");
    QTest::addColumn<QStringList>("missing"); // in the one missing-glyph line; empty: none

    QTest::newRow("this machine's fonts") << Fonts::Machine << "C.UTF-8"
                                          << "en" << false << QString() << false << QStringList();
    // fontconfig prefers the locale's face for every family it has no face
    // of: the window pins the faces it was measured in.
    QTest::newRow("this machine's fonts, Japanese locale")
            << Fonts::Machine << "ja_JP.UTF-8"
            << "en" << false << QString() << false << QStringList();
    QTest::newRow("DejaVu only, the package installed")
            << Fonts::DejaVuOnly << "C.UTF-8"
            << "en" << false << QStringLiteral("Helvetica in DejaVu Sans") << false
            << QStringList();
    QTest::newRow("DejaVu only, the package missing")
            << Fonts::DejaVuOnly << "C.UTF-8"
            << "en" << true << QStringLiteral("Helvetica in DejaVu Sans") << true << QStringList();
    QTest::newRow("no Japanese face, Japanese file")
            << Fonts::LatinOnly << "ja_JP.UTF-8"
            << "ja" << false << QString() << false
            << QStringList { QStringLiteral("ProductName, DVDFeatureName, DVDDescription"),
                             QStringLiteral("in ProductConfig.ja.xml") };
}

void tst_FontFallback::debugLinesSayWhatIsMissing()
{
    QFETCH(Fonts, fonts);
    QFETCH(QString, locale);
    QFETCH(QString, languages);
    QFETCH(bool, packagesHidden);
    QFETCH(QString, fallback);
    QFETCH(bool, packageNamed);
    QFETCH(QStringList, missing);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Fallback Test") },
                            { QStringLiteral("DVDName"), QStringLiteral("Disc") } });
    product.writeFile(QStringLiteral("ProductConfig.ja.xml"),
                      QStringLiteral("<config_root><ProductName>テスト</ProductName>"
                                     "<DVDName>Disc</DVDName>"
                                     "<DVDFeatureName>作成</DVDFeatureName>"
                                     "<DVDDescription>説明</DVDDescription></config_root>")
                              .toUtf8());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LANGUAGE"), languages);
    environment.remove(QStringLiteral("LC_ALL"));
    QTemporaryDir fontFolder;
    QVERIFY(fontFolder.isValid());
    if (fonts != Fonts::Machine) {
        const QString config = fonts == Fonts::DejaVuOnly
                ? writeDejaVuOnlyFontConfig(fontFolder.path())
                : writeLatinOnlyFontConfig(fontFolder.path());
        QVERIFY(!config.isEmpty());
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    }

    QProcess probe;
    probe.setProcessEnvironment(environment);
    if (packagesHidden)
        probe.setChildProcessModifier(hideInstalledPackages);
    const ProbeRun run =
            runLauncherProbe(probe, product.directory(), { QStringLiteral("report") }, 30000);
    if (packagesHidden && run.exitCode == cannotHidePackages)
        QSKIP("no mount namespace to hide dpkg's package lists in (needs root)");
    QCOMPARE(run.exitCode, 0);
    // Nothing else changes: the window still opens with its texts.
    QCOMPARE(run.reports.size(), 1);

    const QStringList lines = run.standardError.split(QLatin1Char('\n'));
    const QStringList fallbackLines = lines.filter(QLatin1String("Font fallback"));
    if (fallback.isEmpty()) {
        QVERIFY2(fallbackLines.isEmpty(), qPrintable(run.standardError));
    } else {
        QCOMPARE(fallbackLines.size(), 1);
        QVERIFY2(fallbackLines.first().contains(fallback), qPrintable(fallbackLines.first()));
        QCOMPARE(
                fallbackLines.first().contains(QLatin1String("(Debian package fonts-liberation2)")),
                packageNamed);
    }
    const QStringList missingLines = lines.filter(QLatin1String("Missing glyphs"));
    if (missing.isEmpty()) {
        QVERIFY2(missingLines.isEmpty(), qPrintable(run.standardError));
    } else {
        QCOMPARE(missingLines.size(), 1);
        for (const QString &part : missing)
            QVERIFY2(missingLines.first().contains(part), qPrintable(missingLines.first()));
    }
}

QTEST_GUILESS_MAIN(tst_FontFallback)
#include "tst_fontfallback.moc"
