// The launcher under input built to break it: for each hostile product
// configuration and each broken picture, the window opens within bounded
// time and memory, and nothing in the product folder is written.
#include "hostileinputs.h"
#include "limitedrun.h"
#include "productfolder.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *const pictureNames[] = {
    "images/background.png",   "images/suite_icon.png",        "images/logo.png",
    "images/dvd_button.png",   "images/dvd_button_down.png",   "images/dvd_button_on.png",
    "images/video_button.png", "images/video_button_down.png", "images/video_button_on.png",
    "images/purchase.png",     "images/purchase_down.png",     "images/purchase_on.png",
    "images/homepage.png",     "images/homepage_down.png",     "images/homepage_on.png",
};

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs the probe through hover, press and a paint, and checks that the window
// opened, reported twice and wrote nothing into the product folder.
void CheckWindowOpens(const ProductFolder &product, QJsonObject &lastReport)
{
    QTemporaryDir outside; // the painted window goes here, not into the product
    QVERIFY(outside.isValid());
    const QString grabbed = outside.filePath(QStringLiteral("window.png"));
    const QMap<QString, QByteArray> before = FolderSnapshot(product.directory());

    const ProbeRun run =
            RunLimited(product.directory(),
                       { QStringLiteral("report"), QStringLiteral("hover=pbtnVideo"),
                         QStringLiteral("hover=pbtnDVD"), QStringLiteral("press=pbtnOrder"),
                         QStringLiteral("grab=") + grabbed, QStringLiteral("report") });
    QVERIFY2(run.finished, "the launcher did not finish within its time limit");
    QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.standardError.right(3000)));
    QCOMPARE(run.reports.size(), 2);
    QCOMPARE(run.reports.last().value(QStringLiteral("buttons")).toObject().size(), 4);
    QCOMPARE(QImage(grabbed).size(), QSize(688, 419));
    QVERIFY2(FolderSnapshot(product.directory()) == before, "the launcher wrote into its folder");
    lastReport = run.reports.last();
}

} // namespace

class tst_HostileProduct : public QObject
{
    Q_OBJECT

private slots:
    void configuration_data();
    void configuration();
    void externalEntityNotRead();
    void pictures_data();
    void pictures();
    void pictureIsAFolder();
};

void tst_HostileProduct::configuration_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("productName"); // null: not looked at

    QTest::newRow("nested 10,000 levels") << Hostile::DeeplyNested(10000) << QStringLiteral("");
    QTest::newRow("nested at the limit, 255 levels below the root")
            << Hostile::DeeplyNested(254) << QStringLiteral("Deep");
    QTest::newRow("entity expansion") << Hostile::EntityExpansion() << QStringLiteral("");
    QTest::newRow("100 MB") << Hostile::Huge(100) << QStringLiteral("Big Suite");
    QTest::newRow("1 MB values of & and <")
            << Hostile::LargeEscapedValues(1 << 20) << QStringLiteral("&<").repeated(1 << 19);
    QTest::newRow("invalid UTF-8") << Hostile::InvalidUtf8() << QString();
    QTest::newRow("unknown encoding") << Hostile::UnknownEncoding() << QString();
}

void tst_HostileProduct::configuration()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, productName);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeConfig(config);
    QJsonObject report;
    CheckWindowOpens(product, report);
    if (QTest::currentTestFailed())
        return;
    if (!productName.isNull())
        QCOMPARE(report.value(QStringLiteral("productName")).toString(), productName);
}

void tst_HostileProduct::externalEntityNotRead()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    const QString secret = product.path(QStringLiteral("secret.txt"));
    WriteFile(secret, "SECRET-TEXT");
    product.writeConfig(Hostile::ExternalEntity(secret));
    QJsonObject report;
    CheckWindowOpens(product, report);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!report.value(QStringLiteral("productName"))
                     .toString()
                     .contains(QStringLiteral("SECRET")));
}

void tst_HostileProduct::pictures_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("truncated PNG") << Hostile::PngTruncated();
    QTest::newRow("PNG with a wrong CRC") << Hostile::PngWrongCrc();
    QTest::newRow("PNG of 100,000 x 100,000 pixels") << Hostile::PngHugeDimensions();
    QTest::newRow("bitmap named .png") << Hostile::BitmapBytes();
    QTest::newRow("text named .png") << Hostile::TextBytes();
    QTest::newRow("empty file") << QByteArray();
}

void tst_HostileProduct::pictures()
{
    QFETCH(QByteArray, bytes);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Pictures") } });
    for (const char *name : pictureNames)
        WriteFile(product.path(QLatin1String(name)), bytes);
    QJsonObject report;
    CheckWindowOpens(product, report);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(report.value(QStringLiteral("productName")).toString(), QStringLiteral("Pictures"));
}

void tst_HostileProduct::pictureIsAFolder()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Folders") } });
    for (const char *name : pictureNames)
        QVERIFY(QDir().mkpath(product.path(QLatin1String(name))));
    QJsonObject report;
    CheckWindowOpens(product, report);
}

QTEST_GUILESS_MAIN(tst_HostileProduct)
#include "tst_hostileproduct.moc"
