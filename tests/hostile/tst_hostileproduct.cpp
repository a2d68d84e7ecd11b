// The launcher under input built to break it: for each hostile product
// configuration and each broken picture, the window opens within bounded
// time and memory, and nothing in the product folder is written.
#include "hostileinputs.h"
#include "limitedrun.h"
#include "productfolder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Paths relative to the product folder. Most tests here put the same content at every one of them,
// so that a damaged picture is met in each role.
const char *const pictureNames[] = {
    "images/background.png",   "images/suite_icon.png",        "images/logo.png",
    "images/dvd_button.png",   "images/dvd_button_down.png",   "images/dvd_button_on.png",
    "images/video_button.png", "images/video_button_down.png", "images/video_button_on.png",
    "images/purchase.png",     "images/purchase_down.png",     "images/purchase_on.png",
    "images/homepage.png",     "images/homepage_down.png",     "images/homepage_on.png",
};

// Travels through the test table as an int, because the column is declared so, and is cast back in
// notAFile.
enum class Special { Fifo, Socket, ZeroLink };

// A FIFO without a writer, a socket nobody listens on, or a link to
// /dev/zero, in the place of a file.
bool MakeSpecial(const QString &path, Special kind)
{
    // mkfifo, bind and symlink all fail when the name already exists, so a file written earlier
    // has to go first.
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Special::Fifo:
        return ::mkfifo(name.constData(), 0644) == 0;
    case Special::Socket: {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // A name that just fills sun_path is refused as well: the zeroed structure then keeps a
        // terminating zero after the copied name. A temporary directory with a long path therefore
        // fails the test instead of binding a shortened name.
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = socket >= 0
                && ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(socket);
        // The socket's entry in the folder outlives the closed descriptor, which leaves a socket
        // that nobody listens on.
        return bound;
    }
    case Special::ZeroLink:
        // The link itself is an ordinary directory entry; its target supplies zeros without end to
        // whoever reads it.
        return ::symlink("/dev/zero", name.constData()) == 0;
    }
    return false;
}

// Time and peak memory of a run, for the record.
void PrintCost(const ProbeRun &run)
{
    // A run without reports prints -1 for the peak. JSON numbers are doubles, hence the
    // conversion.
    qInfo("%lld ms, peak %lld KiB", run.elapsedMs,
          run.reports.isEmpty() ? -1LL
                                : qint64(run.reports.last()[QLatin1String("peakKiB")].toDouble()));
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // The images folder does not have to exist beforehand. A failed check below leaves only this
    // helper, not the test that called it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs the probe through hover, press and a paint, and checks that the window
// opened, reported twice and wrote nothing into the product folder.
void CheckWindowOpens(const ProductFolder &product, QJsonObject &lastReport,
                      const QMap<QString, QString> &environment = {})
{
    QTemporaryDir outside; // the painted window goes here, not into the product
    QVERIFY(outside.isValid());
    const QString grabbed = outside.filePath(QStringLiteral("window.png"));
    // Everything a test puts into the product folder has to be there by now, since any later
    // change counts as the launcher's.
    const QMap<QString, QByteArray> before = FolderSnapshot(product.directory());

    // The two report actions give the two reports checked below. Hovering the DVD button after the
    // video button and pressing a third one makes the window use pictures for several button
    // states before it is painted.
    const ProbeRun run =
            RunLimited(product.directory(),
                       { QStringLiteral("report"), QStringLiteral("hover=pbtnVideo"),
                         QStringLiteral("hover=pbtnDVD"), QStringLiteral("press=pbtnOrder"),
                         QStringLiteral("grab=") + grabbed, QStringLiteral("report") },
                       environment);
    // Checked before the crash, so that a run ended by the time limit gets its own message.
    QVERIFY2(run.finished, "the launcher did not finish within its time limit");
    // The end of the error output is enough to show the reason, and keeps a flood of decoder
    // warnings out of the log.
    QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.standardError.right(3000)));
    PrintCost(run);
    QCOMPARE(run.reports.size(), 2);
    QCOMPARE(run.reports.last().value(QStringLiteral("buttons")).toObject().size(), 4);
    // A picture that was never saved loads as a null image of size 0 x 0, so this also shows that
    // the grab worked.
    QCOMPARE(QImage(grabbed).size(), QSize(688, 419));
    // Compares names as well as contents: a new, removed or changed entry makes the maps differ.
    QVERIFY2(FolderSnapshot(product.directory()) == before, "the launcher wrote into its folder");
    // Reached only when every check above held. After a failure the caller's report stays as it
    // was, so callers look at currentTestFailed before they use it.
    lastReport = run.reports.last();
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot that bears its name. Each run builds a
// product folder of its own, so no row sees another's files, and the launcher runs as a separate
// process whose reports and painted window are examined here.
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
    void notAFile_data();
    void notAFile();
    void textChunksCostNoMemory();
    void futureDatedPictures();
    void readablePicturesBesideDamagedOnes();
};

void tst_HostileProduct::configuration_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("productName"); // null: not looked at

    // An empty name that is not null is compared, and demands that no name was read. ProductName
    // stands before the nesting, so this row shows that the file is refused as a whole and not
    // only from the deep part on.
    QTest::newRow("nested 10,000 levels") << Hostile::DeeplyNested(10000) << QStringLiteral("");
    // The counterpart of the row above: one level within the limit, the settings have to be read.
    QTest::newRow("nested at the limit, 255 levels below the root")
            << Hostile::DeeplyNested(254) << QStringLiteral("Deep");
    QTest::newRow("entity expansion") << Hostile::EntityExpansion() << QStringLiteral("");
    // Larger than any settings file: not read at all.
    QTest::newRow("100 MB") << Hostile::Huge(100) << QStringLiteral("");
    // Each value takes about 4.7 million bytes in its escaped form, and eight of them about 38
    // million, so this file is expected to give no name.
    QTest::newRow("1 MB values of & and <")
            << Hostile::LargeEscapedValues(1 << 20) << QStringLiteral("");
    // The largest values a file within the limit holds.
    QTest::newRow("20 KB values of & and <")
            << Hostile::LargeEscapedValues(20000) << QStringLiteral("&<").repeated(10000);
    // A null name: only the opening of the window is checked, not what was kept of the settings.
    QTest::newRow("invalid UTF-8") << Hostile::InvalidUtf8() << QString();
    QTest::newRow("unknown encoding") << Hostile::UnknownEncoding() << QString();
    // What comes before a bad byte stays, as before any other parse error.
    QTest::newRow("a byte UTF-8 lacks on line 16 of 17")
            << Hostile::BadByteLate() << QStringLiteral("Before");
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
    // A failed check in CheckWindowOpens returns from that function alone; without this the test
    // would go on with an empty report.
    if (QTest::currentTestFailed())
        return;
    // isNull tells QString() from an empty literal, which isEmpty would not: an empty expected
    // name must still be compared.
    if (!productName.isNull())
        QCOMPARE(report.value(QStringLiteral("productName")).toString(), productName);
}

void tst_HostileProduct::externalEntityNotRead()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // The file exists before the launcher starts, so a name without its text cannot be put down to
    // a missing file. It is also part of both folder snapshots.
    const QString secret = product.path(QStringLiteral("secret.txt"));
    WriteFile(secret, "SECRET-TEXT");
    product.writeConfig(Hostile::ExternalEntity(secret));
    QJsonObject report;
    CheckWindowOpens(product, report);
    if (QTest::currentTestFailed())
        return;
    // Looks for the first part of the text only, so that a value cut short would be noticed too.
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
    // No bytes at all, not even a signature to tell the format by.
    QTest::newRow("empty file") << QByteArray();
    // Each of these once kept the decoder busy for seconds, at every paint.
    for (const QByteArray &type : Hostile::AncillaryChunkTypes())
        QTest::addRow("1 x 1 PNG declaring a 1 GiB %s chunk", type.constData())
                << Hostile::PngHugeChunk(type);
    QTest::newRow("PNG chunk running past the end") << Hostile::PngChunkPastEnd();
    QTest::newRow("PNG without end chunk") << Hostile::PngWithoutEnd();
    QTest::newRow("PNG image data cut short") << Hostile::PngImageDataCutShort();
    // The missing byte is the last one of the end chunk's checksum; all the image data is there.
    QTest::newRow("PNG one byte short of its end") << Hostile::Png().chopped(1);
    QTest::newRow("PNG image data running on for 4 MB") << Hostile::PngImageDataOverlong(4 << 20);
}

void tst_HostileProduct::pictures()
{
    QFETCH(QByteArray, bytes);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // The settings are sound, so a wrong name at the end would mean that the damaged pictures had
    // affected more than themselves.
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
    // Creates a folder under the picture's own name, so the path exists but cannot be read as a
    // file.
    for (const char *name : pictureNames)
        QVERIFY(QDir().mkpath(product.path(QLatin1String(name))));
    QJsonObject report;
    // Nothing follows, so a failure recorded inside needs no further look here.
    CheckWindowOpens(product, report);
}

void tst_HostileProduct::notAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("language"); // LANGUAGE, for a language file
    QTest::addColumn<QString>("productName");

    // Turns plain literals into the column types. An empty language leaves the environment alone,
    // and an empty product name is the expectation when ProductConfig.xml itself is replaced.
    const auto row = [](const char *tag, const char *file, Special kind, const char *language,
                        const char *productName) {
        QTest::newRow(tag) << QString::fromLatin1(file) << int(kind)
                           << QString::fromLatin1(language) << QString::fromLatin1(productName);
    };
    // Each of these once kept the window from ever opening.
    row("FIFO as ProductConfig.xml", "ProductConfig.xml", Special::Fifo, "", "");
    // With the German file unusable, the name has to come from the plain settings, which say
    // Sound.
    row("FIFO as ProductConfig.de.xml", "ProductConfig.de.xml", Special::Fifo, "de", "Sound");
    row("FIFO as a picture", "images/dvd_button.png", Special::Fifo, "", "Sound");
    row("FIFO as the picture named without suffix", "images/purchase_down.png", Special::Fifo, "",
        "Sound");
    row("socket as ProductConfig.xml", "ProductConfig.xml", Special::Socket, "", "");
    row("socket as a picture", "images/logo.png", Special::Socket, "", "Sound");
    // And these would have read for ever.
    row("link to /dev/zero as ProductConfig.xml", "ProductConfig.xml", Special::ZeroLink, "", "");
    // The same fallback as for the FIFO: the endless file is passed over and the plain settings
    // supply the name.
    row("link to /dev/zero as ProductConfig.de.xml", "ProductConfig.de.xml", Special::ZeroLink,
        "de", "Sound");
    row("link to /dev/zero as a picture", "images/background.png", Special::ZeroLink, "", "Sound");
}

void tst_HostileProduct::notAFile()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, language);
    QFETCH(QString, productName);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Sound") } });
    // Every picture is sound at first; then a single path is replaced, so whatever goes wrong
    // comes from that one entry.
    for (const char *name : pictureNames)
        WriteFile(product.path(QLatin1String(name)), Hostile::Png());
    QVERIFY(MakeSpecial(product.path(file), Special(kind)));
    QMap<QString, QString> environment;
    // LC_ALL overrides LANG and the other LC_ variables, so the locale of the machine running the
    // test does not decide which language is looked for.
    if (!language.isEmpty())
        environment = { { QStringLiteral("LANGUAGE"), language },
                        { QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8") } };
    QJsonObject report;
    CheckWindowOpens(product, report, environment);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(report.value(QStringLiteral("productName")).toString(), productName);
}

// A hundred compressed text chunks in each picture, 7.9 MB each once
// inflated: the window costs what it costs with the same pictures without
// them. Memory, not time: a bound that does not depend on the machine.
void tst_HostileProduct::textChunksCostNoMemory()
{
    // Gives the peak of one run, or -1 for any failure. The QVERIFY macros return without a value
    // and so cannot be used in a function that has a result.
    const auto peakKiB = [](const QByteArray &picture) -> qint64 {
        ProductFolder product(ProductFolder::Empty);
        if (!product.isValid())
            return -1;
        product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Chunks") } });
        for (const char *name : pictureNames)
            WriteFile(product.path(QLatin1String(name)), picture);
        // The report comes after the hover, so the peak includes what showing the hovered button
        // costs.
        const ProbeRun run = RunLimited(
                product.directory(), { QStringLiteral("hover=pbtnDVD"), QStringLiteral("report") });
        PrintCost(run);
        if (!run.finished || run.crashed || run.exitCode != 0 || run.reports.isEmpty())
            return -1;
        return qint64(run.reports.last()[QLatin1String("peakKiB")].toDouble());
    };
    // Both runs use the same settings, picture and actions and differ only in the text chunks, so
    // what the window costs by itself cancels out.
    const qint64 plain = peakKiB(Hostile::Png());
    const qint64 chunked = peakKiB(Hostile::PngTextBomb(100));
    qInfo("peak: %lld KiB plain, %lld KiB with the text chunks", plain, chunked);
    // Needed before the comparison: if both runs failed, -1 would be less than -1 + 6144 and the
    // test would pass.
    QVERIFY(plain > 0);
    QVERIFY(chunked > 0);
    // One chunk inflated would already be 7.7 MiB.
    QVERIFY2(chunked < plain + 6 * 1024, qPrintable(QString::number(chunked - plain)));
}

// Dated a day ahead, as FAT volumes with local-time stamps date files: the
// window shows them as any others (how often they are decoded, the picture
// loader's test shows).
void tst_HostileProduct::futureDatedPictures()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Ahead") } });
    // 86400 seconds are one day.
    const timespec ahead { std::time(nullptr) + 86400, 0 };
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = { ahead, ahead };
    for (const char *name : pictureNames) {
        WriteFile(product.path(QLatin1String(name)), Hostile::Png());
        // Has to come after WriteFile, since writing sets the modification time to the present.
        QCOMPARE(::utimensat(AT_FDCWD,
                             QFile::encodeName(product.path(QLatin1String(name))).constData(),
                             times, 0),
                 0);
    }
    QJsonObject report;
    CheckWindowOpens(product, report);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(report.value(QStringLiteral("productName")).toString(), QStringLiteral("Ahead"));
}

void tst_HostileProduct::readablePicturesBesideDamagedOnes()
{
    // Two colours far apart, so that a pixel tells which picture was painted there. PNG loses
    // nothing, so they can be compared exactly.
    const QColor backgroundColour(200, 30, 30);
    const QColor buttonColour(30, 30, 200);
    const auto png = [](QSize size, QColor colour) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Some") } });
    WriteFile(product.path(QStringLiteral("images/background.png")),
              png(QSize(688, 419), backgroundColour));
    // The damaged pictures use different chunk types, tEXt, iTXt and zTXt, so one run covers three
    // ways of failing.
    WriteFile(product.path(QStringLiteral("images/suite_icon.png")), Hostile::PngHugeChunk("tEXt"));
    WriteFile(product.path(QStringLiteral("images/logo.png")), Hostile::PngHugeChunk("iTXt"));
    WriteFile(product.path(QStringLiteral("images/dvd_button.png")),
              png(QSize(141, 51), buttonColour));
    // The probe hovers the DVD button last: its damaged hover picture leaves
    // the normal one shown.
    WriteFile(product.path(QStringLiteral("images/dvd_button_on.png")),
              Hostile::PngHugeChunk("zTXt"));

    // CheckWindowOpens deletes its painted window together with its temporary directory, so this
    // test makes a run of its own and keeps the picture for the pixel checks.
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString grabbed = outside.filePath(QStringLiteral("window.png"));
    // The order matters: the grab has to show the hovered state, and the report gives the button's
    // place for the last check.
    const ProbeRun run =
            RunLimited(product.directory(),
                       { QStringLiteral("hover=pbtnDVD"), QStringLiteral("grab=") + grabbed,
                         QStringLiteral("report") });
    QVERIFY2(run.finished, "the launcher did not finish within its time limit");
    QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.standardError.right(3000)));
    const QImage window(grabbed);
    QCOMPARE(window.size(), QSize(688, 419));
    QCOMPARE(window.pixelColor(300, 60), backgroundColour);
    // Where the icon and the logo would be, the background shows.
    QCOMPARE(window.pixelColor(30, 25), backgroundColour);
    // A point near the lower right corner of the 688 x 419 window.
    QCOMPARE(window.pixelColor(600, 390), backgroundColour);
    // value(0) gives an empty object when there is no report, so the width below reads as 0 and
    // the check fails in the ordinary way.
    const QJsonObject dvd =
            run.reports.value(0)[QLatin1String("buttons")][QLatin1String("pbtnDVD")].toObject();
    // The width of the sound normal picture, 141 x 51.
    QCOMPARE(dvd[QLatin1String("width")].toInt(), 141);
    // 10 to the right and 45 down from the button's corner is still inside its 51 rows, close to
    // the lower edge.
    const QPoint inButton(dvd[QLatin1String("x")].toInt() + 10,
                          dvd[QLatin1String("y")].toInt() + 45);
    // The button's own colour shows that the normal picture was kept; the background's would mean
    // that the damaged hover picture had left a gap.
    QCOMPARE(window.pixelColor(inButton), buttonColour);
}

// No QGuiApplication is needed here: the window lives in the probe's process, and QImage works
// without one.
QTEST_GUILESS_MAIN(tst_HostileProduct)
#include "tst_hostileproduct.moc"
