// The Debian package: what it depends on, what it installs where, that its
// desktop entry and metainfo pass their validators, and that its files,
// unpacked as dpkg would place them, start the window through the bin link.
#include "installedlauncherwindow.h"
#include "toolrun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

QString readLink(const QString &path)
{
    char target[4096] = {};
    const ssize_t length =
            ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

} // namespace

class tst_Package : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dependsOnTheLibrariesAndTheMeasuredFonts();
    void installsTheProgramFolderAndItsLinks();
    void takesThePlaceOfTheOldSamplePackageAlone();
    void passesItsValidators_data();
    void passesItsValidators();
    void startsThroughTheBinLink();

private:
    QString package;
    QTemporaryDir root; // the package's files, unpacked
};

void tst_Package::initTestCase()
{
    const QDir packageDir(QStringLiteral(PACKAGE_DIR));
    const QStringList packages = packageDir.entryList({ QStringLiteral("*.deb") }, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package = packageDir.filePath(packages.first());

    QVERIFY(root.isValid());
    const ToolRun unpack =
            runTool(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), package, root.path() });
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
}

void tst_Package::dependsOnTheLibrariesAndTheMeasuredFonts()
{
    const ToolRun field =
            runTool(QStringLiteral("dpkg-deb"),
                    { QStringLiteral("--field"), package, QStringLiteral("Depends") });
    QVERIFY2(field.exitCode == 0, qPrintable(field.output));

    // Each dependency: its alternatives' package names, without versions.
    QList<QStringList> dependencies;
    for (const QString &dependency : field.output.trimmed().split(QLatin1Char(','))) {
        QStringList alternatives;
        for (const QString &alternative : dependency.split(QLatin1Char('|')))
            alternatives << alternative.trimmed().section(QLatin1Char(' '), 0, 0);
        dependencies << alternatives;
    }
    const auto depends = [&dependencies](const QString &name) {
        for (const QStringList &alternatives : dependencies) {
            if (alternatives.contains(name))
                return alternatives;
        }
        return QStringList();
    };

    // Every face the window's texts were measured in: Liberation Sans for
    // Helvetica and Arial (first choice), DejaVu Sans for Verdana.
    QCOMPARE(depends(QStringLiteral("fonts-liberation2")).value(0),
             QStringLiteral("fonts-liberation2"));
    QCOMPARE(depends(QStringLiteral("fonts-dejavu-core")),
             QStringList { QStringLiteral("fonts-dejavu-core") });
    // Found by dpkg-shlibdeps in the programs.
    QVERIFY2(!depends(QStringLiteral("libqt6widgets6")).isEmpty(), qPrintable(field.output));
    QVERIFY2(!depends(QStringLiteral("libqt6xml6")).isEmpty(), qPrintable(field.output));
    // No library names the platform plugin or the desktop's opener.
    QVERIFY2(!depends(QStringLiteral("qt6-qpa-plugins")).isEmpty(), qPrintable(field.output));
    QVERIFY2(!depends(QStringLiteral("xdg-utils")).isEmpty(), qPrintable(field.output));

    // The translated link words in Japanese and Chinese need a face with
    // those characters: recommended, as the product may not ship them.
    const ToolRun recommends =
            runTool(QStringLiteral("dpkg-deb"),
                    { QStringLiteral("--field"), package, QStringLiteral("Recommends") });
    QVERIFY2(recommends.exitCode == 0, qPrintable(recommends.output));
    QVERIFY2(recommends.output.contains(QLatin1String("fonts-droid-fallback")),
             qPrintable(recommends.output));
}

void tst_Package::installsTheProgramFolderAndItsLinks()
{
    // Under the sample's own names (package/identity.xml), the launcher's
    // nowhere: products sit side by side.
    const QString appDir = root.filePath(QStringLiteral("usr/lib/brightwater-studio"));
    for (const char *file :
         { "suite-launcher", "suite-open", "ProductConfig.xml", "images/background.png",
           "images/logo@2x.png", "translations/suite-launcher_de.qm",
           "DiscForge.app/Contents/Info.plist", "ClipCraft.app/Contents/MacOS/ClipCraft" })
        QVERIFY2(QFileInfo::exists(appDir + QLatin1Char('/') + QLatin1String(file)), file);

    // Relative, so they hold wherever the files are unpacked.
    QCOMPARE(readLink(root.filePath(QStringLiteral("usr/bin/brightwater-studio"))),
             QStringLiteral("../lib/brightwater-studio/suite-launcher"));

    for (const char *size : { "48x48", "96x96" }) {
        const QString icon = QStringLiteral("usr/share/icons/hicolor/%1/apps/"
                                            "com.example.brightwater.png")
                                     .arg(QLatin1String(size));
        QCOMPARE(QImage(root.filePath(icon)).width(), QByteArray(size).split('x').first().toInt());
    }
    for (const char *file : { "usr/share/applications/com.example.brightwater.desktop",
                              "usr/share/metainfo/com.example.brightwater.metainfo.xml",
                              "usr/share/doc/brightwater-studio/copyright",
                              "usr/share/doc/brightwater-studio/changelog.gz",
                              "usr/share/man/man1/brightwater-studio.1.gz" })
        QVERIFY2(QFileInfo::exists(root.filePath(QLatin1String(file))), file);

    // The makers' tools, and any name of the launcher's own, stay out.
    const ToolRun contents =
            runTool(QStringLiteral("dpkg-deb"), { QStringLiteral("--contents"), package });
    QVERIFY2(contents.exitCode == 0, qPrintable(contents.output));
    QVERIFY2(!contents.output.contains(QLatin1String("suite-launcher-check")),
             qPrintable(contents.output));
    QVERIFY2(!contents.output.contains(QRegularExpression(QStringLiteral("/suite-launcher[/.]"))),
             qPrintable(contents.output));
}

void tst_Package::takesThePlaceOfTheOldSamplePackageAlone()
{
    // The sample was once the package suite-launcher: this one replaces it,
    // and declares nothing towards any other product.
    for (const char *field : { "Replaces", "Breaks" }) {
        const ToolRun value = runTool(QStringLiteral("dpkg-deb"),
                                      { QStringLiteral("--field"), package, QLatin1String(field) });
        QCOMPARE(value.output.trimmed(), QStringLiteral("suite-launcher (<< 1.1~)"));
    }
    for (const char *field : { "Provides", "Conflicts" }) {
        const ToolRun value = runTool(QStringLiteral("dpkg-deb"),
                                      { QStringLiteral("--field"), package, QLatin1String(field) });
        QVERIFY2(value.output.trimmed().isEmpty(), qPrintable(value.output));
    }
}

void tst_Package::passesItsValidators_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("fileFilter"); // in usr/share

    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate") << QStringList()
                                   << QStringLiteral("applications/*.desktop");
    QTest::newRow("AppStream metainfo")
            << QStringLiteral("appstreamcli")
            << QStringList { QStringLiteral("validate"), QStringLiteral("--no-net") }
            << QStringLiteral("metainfo/*.metainfo.xml");
}

void tst_Package::passesItsValidators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, options);
    QFETCH(QString, fileFilter);

    const QDir folder(root.filePath(QStringLiteral("usr/share/")
                                    + fileFilter.section(QLatin1Char('/'), 0, 0)));
    const QStringList files =
            folder.entryList({ fileFilter.section(QLatin1Char('/'), 1) }, QDir::Files);
    QCOMPARE(files.size(), 1);
    const ToolRun validation = runTool(program, options << folder.filePath(files.first()));
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
    // Warnings do not change the exit status of desktop-file-validate.
    QVERIFY2(!validation.output.contains(QLatin1String("warning"), Qt::CaseInsensitive),
             qPrintable(validation.output));
}

void tst_Package::startsThroughTheBinLink()
{
    // The packaged product, found beside the real program.
    verifyInstalledLauncherWindow(root.filePath(QStringLiteral("usr/bin/brightwater-studio")),
                                  root.filePath(QStringLiteral("usr/lib/brightwater-studio")),
                                  root.filePath(QStringLiteral("shot.png")));
}

QTEST_GUILESS_MAIN(tst_Package)
#include "tst_package.moc"
