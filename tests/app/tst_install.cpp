// The installed layout: program, product and opener in lib/<package>, a link
// in bin that finds the product beside the real program, and a desktop menu
// entry with its icon, all named by the sample's package/identity.xml.
#include "installedlauncherwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class tst_Install : public QObject
{
    Q_OBJECT

private slots:
    void installedLayout();
    void startsThroughTheLinkWithItsProduct();

private:
    bool install(const QString &prefix);
};

bool tst_Install::install(const QString &prefix)
{
    QProcess cmake;
    cmake.start(QStringLiteral("cmake"),
                { QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                  QStringLiteral("--prefix"), prefix });
    if (!cmake.waitForFinished(120000) || cmake.exitCode() != 0) {
        qWarning("cmake --install failed: %s", cmake.readAllStandardError().constData());
        return false;
    }
    return true;
}

void tst_Install::installedLayout()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(install(prefix.path()));

    // The sample's own names (data/package/identity.xml).
    const QString appDir = prefix.filePath(QStringLiteral("lib/brightwater-studio"));
    for (const char *file :
         { "suite-launcher", "suite-open", "ProductConfig.xml", "images/background.png",
           "images/purchase_down.png", "images/logo@2x.png", "DiscForge.app/Contents/Info.plist",
           "ClipCraft.app/Contents/MacOS/ClipCraft" })
        QVERIFY2(QFileInfo::exists(appDir + QLatin1Char('/') + QLatin1String(file)), file);
    QVERIFY(QFileInfo(appDir + QStringLiteral("/suite-launcher")).isExecutable());

    // The makers' check stays in the build tree.
    QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/suite-launcher-check")));

    const QFileInfo link(prefix.filePath(QStringLiteral("bin/brightwater-studio")));
    QVERIFY(link.isSymLink());
    // Relative, so the installed tree can move as a whole.
    QCOMPARE(link.symLinkTarget(),
             QFileInfo(appDir + QStringLiteral("/suite-launcher")).canonicalFilePath());
    char target[4096] = {};
    QVERIFY(::readlink(QFile::encodeName(link.filePath()).constData(), target, sizeof target - 1)
            > 0);
    QCOMPARE(QByteArray(target), QByteArray("../lib/brightwater-studio/suite-launcher"));

    QVERIFY(QFileInfo::exists(
            prefix.filePath(QStringLiteral("share/applications/com.example.brightwater.desktop"))));
    QVERIFY(!QImage(prefix.filePath(QStringLiteral(
                            "share/icons/hicolor/48x48/apps/com.example.brightwater.png")))
                     .isNull());
}

void tst_Install::startsThroughTheLinkWithItsProduct()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(install(prefix.path()));

    // The title comes from ProductConfig.xml and the background from images/,
    // both beside the real program, not beside the link.
    verifyInstalledLauncherWindow(prefix.filePath(QStringLiteral("bin/brightwater-studio")),
                                  prefix.filePath(QStringLiteral("lib/brightwater-studio")),
                                  prefix.filePath(QStringLiteral("shot.png")));
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
