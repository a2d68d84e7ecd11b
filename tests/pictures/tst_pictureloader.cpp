// The one loader for every picture: damaged PNG structure and oversized
// pictures are refused before the decoder sees them, everything else decodes
// exactly as QImage(fileName) decodes it; and the cache over it, which
// decodes a picture again only when its file changed.
#include "hostileinputs.h"
#include "picturecache.h"
#include "pictureloader.h"

#include <QtTest>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThreadPool>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// Encodes in memory, so a test can cut or extend the bytes before they reach a file. The result of
// save() is not passed on; a failed encoding shows up later, when soundFilesDecodeAsBefore() finds
// that QImage cannot read the file.
QByteArray encoded(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// Rows and columns of different colours, so that any change of pixels shows.
QImage pattern(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    // qRgba() keeps the low eight bits of each channel, so larger products wrap: at x = 32, y = 22
    // the blue value is 54 * 5 = 270, stored as 14. Alpha steps through 255, 195, 135 and 75 from
    // column to column, which gives the formats with alpha something to lose.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x ^ y) * 5, 255 - (x % 4) * 60));
    return image.convertToFormat(format);
}

// WriteOnly truncates an existing file and keeps it in place, so writing to the same path again
// changes the contents without making a new file. The file closes on return, before a caller reads
// it back.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The picture loaded as the window loaded it before this loader: QImage, with
// a double-resolution file preferred above scale factor 1.
QImage loadedBefore(const QString &fileName, qreal ratio)
{
    if (ratio > 1) {
        const QFileInfo info(fileName);
        const QString sharpName = info.suffix().isEmpty()
                ? fileName + QStringLiteral("@2x")
                : fileName.chopped(info.suffix().size() + 1) + QStringLiteral("@2x.")
                        + info.suffix();
        QImage sharp(sharpName);
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    return QImage(fileName);
}

bool samePixels(const QImage &a, const QImage &b)
{
    // QImage's own comparison says nothing about the device pixel ratio, so that is compared
    // separately. Two null images count as the same, which lets a test expect "no picture" through
    // the same call; where a picture must exist, the test has to check for null itself.
    return a.isNull() == b.isNull() && a.format() == b.format() && a.size() == b.size()
            && a.devicePixelRatio() == b.devicePixelRatio() && a == b;
}

// What the PNG decoder prints to standard error while f runs: every failed
// decoding of a damaged file prints a line.
QByteArray decoderMessages(const std::function<void()> &f)
{
    QTemporaryFile capture;
    // Without a capture file f is never run. The text returned instead is neither empty nor
    // contains "libpng", so the checks made on it fail rather than pass by accident.
    if (!capture.open())
        return "no capture";
    // Empties the stream's buffer while descriptor 2 still leads to the real standard error, so
    // that earlier output does not end up in the capture. The redirection holds for the whole
    // process: what other threads print in the meantime is captured too.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    // A QVERIFY that fails inside f returns from f only, so standard error is still restored
    // below.
    f();
    // Anything still buffered has to go out before descriptor 2 is switched back, or it would miss
    // the capture file.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // The duplicated descriptor shares its file offset with the capture, so the messages have left
    // it at their end; reading starts from the beginning again.
    capture.seek(0);
    return capture.readAll();
}

// Files whose time stamps lie further back than the cache's margin for
// coarse file system clocks, so that it keeps what it decoded.
void waitUntilSettled()
{
    QThread::msleep(2100);
}

} // namespace

// Qt Test runs init() before each data row as well as before each plain test, so every run starts
// with an empty folder and the fixed file names cannot clash. A slot ending in _data supplies the
// rows for the slot of the same name without that ending.
class tst_PictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void soundFilesDecodeAsBefore_data();
    void soundFilesDecodeAsBefore();
    void preloadGivesWhatAFreshReadGives_data();
    void preloadGivesWhatAFreshReadGives();
    void preloadedPictureIsKept_data();
    void preloadedPictureIsKept();
    void replacedRemovedAndRestoredFileShowsAtNextRequest();
    void unchangedFileIsNotDecodedAgain();
    void textChunksAreLeftBehind();
    void futureDatedFileIsDecodedOncePerChange();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();

private:
    // Owned here and replaced by init(); assigning the new folder destroys the previous one, which
    // deletes it with all its files.
    std::unique_ptr<QTemporaryDir> folder;
};

void tst_PictureLoader::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void tst_PictureLoader::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outcome");
    // A fragment that has to occur somewhere in the loader's message, not the whole message.
    QTest::addColumn<QString>("problem");

    for (const QByteArray &type : Hostile::AncillaryChunkTypes()) {
        const QByteArray bytes = Hostile::PngHugeChunk(type);
        // Matches the text chunks tEXt, zTXt and iTXt, which the message calls "text"; any other
        // type is expected by its name in quotes, as in "pHYs".
        const bool text = type.endsWith("Xt");
        QTest::addRow("1 GiB %s chunk", type.constData())
                << bytes << int(PictureLoad::Refused)
                << QStringLiteral("a %1-byte file declares a 1 GiB %2 chunk")
                           .arg(bytes.size())
                           .arg(text ? QStringLiteral("text")
                                     : QLatin1Char('"') + QLatin1String(type) + QLatin1Char('"'));
    }
    QTest::newRow("chunk past the end") << Hostile::PngChunkPastEnd() << int(PictureLoad::Refused)
                                        << QStringLiteral("image data chunk");
    QTest::newRow("no end chunk") << Hostile::PngWithoutEnd() << int(PictureLoad::Refused)
                                  << QStringLiteral("without its end chunk");
    QTest::newRow("cut in half") << Hostile::PngTruncated() << int(PictureLoad::Refused)
                                 << QStringLiteral("declares");
    // Its chunks are whole, so the structure check lets it through and the decoder is the one to
    // fail: Undecodable, not Refused. The cache tests use the same bytes because the decoder
    // prints a line about them.
    QTest::newRow("image data cut short")
            << Hostile::PngImageDataCutShort() << int(PictureLoad::Undecodable) << QString();
    QTest::newRow("100,000 x 100,000 pixels")
            << Hostile::PngHugeDimensions() << int(PictureLoad::Refused)
            << QStringLiteral("100000 x 100000 pixels");
    // Leaves out the whole IHDR chunk: the signature takes bytes 0 to 7, and length, type, 13 data
    // bytes and checksum take the 25 after it, so the next chunk starts at byte 33.
    QTest::newRow("header chunk not first")
            << Hostile::Png().left(8) + Hostile::Png().mid(33) << int(PictureLoad::Refused)
            << QStringLiteral("header chunk (IHDR)");
    QByteArray badType = Hostile::Png();
    // The second chunk starts at 8 + 25 = 33 and its four length bytes come first, so its type
    // occupies bytes 37 to 40. Index 38 is the second letter of that type, while the message names
    // the start of the chunk, 33.
    badType[8 + 25 + 5] = '\x01';
    QTest::newRow("chunk type not letters")
            << badType << int(PictureLoad::Refused) << QStringLiteral("damaged chunk at byte 33");
    QTest::newRow("text") << Hostile::TextBytes() << int(PictureLoad::UnknownFormat) << QString();
    // Its end chunk's checksum one byte short; the intact file is a row of
    // the sound files below.
    QTest::newRow("one byte short of its end")
            << Hostile::Png().chopped(1) << int(PictureLoad::Refused)
            << QStringLiteral("\"IEND\" chunk");
    QTest::newRow("image data running on past its pixels")
            << Hostile::PngImageDataOverlong(100000) << int(PictureLoad::Refused)
            << QStringLiteral("more image data than its pixels need");
}

void tst_PictureLoader::damagedFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    QFETCH(QString, problem);

    const QString path = folder->filePath(QStringLiteral("logo.png"));
    QVERIFY(writeFile(path, bytes));
    const PictureLoad load = loadPicture(path);
    QCOMPARE(int(load.outcome), outcome);
    QVERIFY(load.image.isNull());
    QVERIFY2(load.problem.contains(problem), qPrintable(load.problem));
    QVERIFY(!load.problem.isEmpty());
    // The identity is filled in for refused files too, with the size of the whole file on disk.
    QCOMPARE(load.identity.size, bytes.size());
    // What the window shows for it: nothing, as for any unreadable picture.
    QVERIFY(PictureCache().screenImage(path, 1).isNull());
}

void tst_PictureLoader::soundFilesDecodeAsBefore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    // The odd width leaves rows that do not end on a byte boundary in the one-bit format: 37
    // pixels take five bytes, with three bits unused. Width and height differ so that swapping
    // them would show.
    const QSize size(37, 23);
    QTest::newRow("RGBA") << encoded(pattern(size, QImage::Format_ARGB32)) << "a.png";
    QTest::newRow("RGB") << encoded(pattern(size, QImage::Format_RGB32)) << "a.png";
    QTest::newRow("palette") << encoded(pattern(size, QImage::Format_Indexed8)) << "a.png";
    QTest::newRow("grey") << encoded(pattern(size, QImage::Format_Grayscale8)) << "a.png";
    QTest::newRow("16-bit grey") << encoded(pattern(size, QImage::Format_Grayscale16)) << "a.png";
    QTest::newRow("16-bit RGBA") << encoded(pattern(size, QImage::Format_RGBA64)) << "a.png";
    QTest::newRow("one bit") << encoded(pattern(size, QImage::Format_Mono)) << "a.png";
    // Its compressed data is longer than its pixels: within the bound only
    // with the bound's margin.
    QTest::newRow("1 x 1, as QImage writes it")
            << encoded(pattern(QSize(1, 1), QImage::Format_ARGB32)) << "a.png";
    QTest::newRow("1 x 1 grey") << encoded(pattern(QSize(1, 1), QImage::Format_Grayscale8))
                                << "a.png";
    QTest::newRow("with a text chunk") << [] {
        QImage image = pattern(QSize(5, 5), QImage::Format_ARGB32);
        // QImage(path) keeps this text and the loader must not. The comparison of pixels ignores
        // text, so the test checks for its absence separately.
        image.setText(QStringLiteral("Comment"), QString(5000, QLatin1Char('x')));
        return encoded(image);
    }() << "a.png";
    // Data behind the end chunk is no damage: the file must decode as if it stopped there.
    QTest::newRow("bytes after the end chunk")
            << encoded(pattern(size, QImage::Format_RGB32)) + "trailing"
            << "a.png";
    QTest::newRow("intact, the file of the row one byte short") << Hostile::Png() << "a.png";
    // The name promises a PNG and the contents are something else, so the PNG checks must go by
    // the bytes and not by the suffix.
    QTest::newRow("bitmap named .png") << Hostile::BitmapBytes() << "a.png";
    QTest::newRow("JPEG") << encoded(pattern(size, QImage::Format_RGB32), "JPG") << "a.jpg";
    QTest::newRow("no suffix") << encoded(pattern(size, QImage::Format_RGB32)) << "a";
    // Only the contents of the samples are used. They are written out as "a.png", so the "@2x" in
    // the last name plays no part in how that picture is loaded.
    for (const char *name : { "background.png", "dvd_button.png", "logo@2x.png" }) {
        QFile sample(QStringLiteral(SAMPLE_IMAGES "/") + QLatin1String(name));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QTest::addRow("sample %s", name) << sample.readAll() << "a.png";
    }
}

void tst_PictureLoader::soundFilesDecodeAsBefore()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);

    const QString path = folder->filePath(name);
    QVERIFY(writeFile(path, bytes));
    const QImage before(path);
    // Guards the test itself: if QImage could not read the file either, two null images would
    // compare equal and the row would prove nothing.
    QVERIFY(!before.isNull());
    const PictureLoad load = loadPicture(path);
    QCOMPARE(int(load.outcome), int(PictureLoad::Decoded));
    QVERIFY(load.problem.isEmpty());
    QCOMPARE(load.size, before.size());
    QVERIFY(samePixels(load.image, before));
    QVERIFY(load.image.text().isEmpty());
    QVERIFY(samePixels(PictureCache().screenImage(path, 1), before));
}

void tst_PictureLoader::preloadGivesWhatAFreshReadGives_data()
{
    QTest::addColumn<qreal>("ratio");
    // Each row carries a function that fills the folder, because the folder it needs is only
    // created by init(), after all rows have been defined.
    QTest::addColumn<std::function<void(const QDir &)>>("setUp");

    const QByteArray red = encoded(filled(QSize(8, 4), Qt::red));
    // Twice the size and another colour than the plain picture, so a comparison tells which of the
    // two files was taken.
    const QByteArray sharpBlue = encoded(filled(QSize(16, 8), Qt::blue));
    // The bytes are captured by value, as in the rows below: these functions run after this one
    // has returned and its locals are gone.
    const auto plain = [red](const QDir &dir) {
        writeFile(dir.filePath(QStringLiteral("p.png")), red);
    };
    QTest::newRow("plain") << 1.0 << std::function<void(const QDir &)>(plain);
    QTest::newRow("missing") << 1.0 << std::function<void(const QDir &)>([](const QDir &) {});
    QTest::newRow("a folder") << 1.0 << std::function<void(const QDir &)>([](const QDir &dir) {
        dir.mkpath(QStringLiteral("p.png"));
    });
    QTest::newRow("not a picture") << 1.0 << std::function<void(const QDir &)>([](const QDir &dir) {
        writeFile(dir.filePath(QStringLiteral("p.png")), "junk");
    });
    QTest::newRow("damaged") << 1.0 << std::function<void(const QDir &)>([](const QDir &dir) {
        writeFile(dir.filePath(QStringLiteral("p.png")), Hostile::PngImageDataCutShort());
    });
    // Asked for as "p.png" like the others; the window's suffix-less name is
    // the test of the same name below.
    QTest::newRow("only p.png.png")
            << 1.0 << std::function<void(const QDir &)>([red](const QDir &dir) {
                   writeFile(dir.filePath(QStringLiteral("p.png.png")), red);
               });
    QTest::newRow("@2x at ratio 2")
            << 2.0 << std::function<void(const QDir &)>([=](const QDir &dir) {
                   plain(dir);
                   writeFile(dir.filePath(QStringLiteral("p@2x.png")), sharpBlue);
               });
    // The sharp file is present but must be ignored, since it is preferred only above ratio 1.
    QTest::newRow("@2x at ratio 1")
            << 1.0 << std::function<void(const QDir &)>([=](const QDir &dir) {
                   plain(dir);
                   writeFile(dir.filePath(QStringLiteral("p@2x.png")), sharpBlue);
               });
    QTest::newRow("no @2x at ratio 2") << 2.0 << std::function<void(const QDir &)>(plain);
    QTest::newRow("@2x not a picture")
            << 2.0 << std::function<void(const QDir &)>([=](const QDir &dir) {
                   plain(dir);
                   writeFile(dir.filePath(QStringLiteral("p@2x.png")), "junk");
               });
}

void tst_PictureLoader::preloadGivesWhatAFreshReadGives()
{
    QFETCH(qreal, ratio);
    QFETCH(std::function<void(const QDir &)>, setUp);

    const QDir dir(folder->path());
    setUp(dir);
    const QString suffixed = dir.filePath(QStringLiteral("p.png"));
    const QString suffixless = dir.filePath(QStringLiteral("p"));
    // Both expectations are taken after setUp() has filled the folder. For "only p.png.png" they
    // differ: "p.png" is found by adding a suffix, whereas "p" leads only to names such as
    // "p.png", which does not exist, so nothing is expected.
    const QImage expected = loadedBefore(suffixed, ratio);
    const QImage expectedSuffixless = loadedBefore(suffixless, ratio);

    PictureCache preloaded;
    // Nothing waits for the preload here, so the requests below may arrive before it is done. They
    // have to give the same pictures either way.
    preloaded.preload({ suffixed, suffixless }, ratio);
    QVERIFY(samePixels(preloaded.screenImage(suffixed, ratio), expected));
    QVERIFY(samePixels(preloaded.screenImage(suffixless, ratio), expectedSuffixless));
    // And again, now from what the cache kept.
    QVERIFY(samePixels(preloaded.screenImage(suffixed, ratio), expected));
    QVERIFY(samePixels(preloaded.screenImage(suffixless, ratio), expectedSuffixless));

    PictureCache direct;
    QVERIFY(samePixels(direct.screenImage(suffixed, ratio), expected));
    QVERIFY(samePixels(direct.screenImage(suffixless, ratio), expectedSuffixless));
}

void tst_PictureLoader::preloadedPictureIsKept_data()
{
    QTest::addColumn<QString>("name"); // as asked for; the file is p.png
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray red = encoded(filled(QSize(8, 4), Qt::red));
    QTest::newRow("p.png") << "p.png" << red;
    // The layout names the purchase button's pressed picture so.
    QTest::newRow("without its suffix") << "p" << red;
    // A damaged file tells a decoding by the libpng line it prints.
    QTest::newRow("damaged") << "p.png" << Hostile::PngImageDataCutShort();
    QTest::newRow("damaged, without its suffix") << "p" << Hostile::PngImageDataCutShort();
}

// What the preload decoded is what the requests get, without decoding it
// again.
void tst_PictureLoader::preloadedPictureIsKept()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    QVERIFY(writeFile(folder->filePath(QStringLiteral("p.png")), bytes));
    const QString path = folder->filePath(name);
    PictureCache cache;
    cache.preload({ path }, 1);
    // The decoding has to be over before the messages are captured; a worker still busy with the
    // damaged file would print into the capture and look like a second decoding.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));

    QImage first;
    QImage second;
    const QByteArray messages = decoderMessages([&] {
        first = cache.screenImage(path, 1);
        second = cache.screenImage(path, 1);
    });
    QCOMPARE(messages, QByteArray());
    QVERIFY(samePixels(first, QImage(path)));
    // Copies of a QImage share its key while a new decoding gets a new one, so equal keys mean the
    // same decoded data. Null images share one key, so for the damaged rows the empty messages
    // above are the proof.
    QCOMPARE(second.cacheKey(), first.cacheKey());
}

void tst_PictureLoader::replacedRemovedAndRestoredFileShowsAtNextRequest()
{
    const QString path = folder->filePath(QStringLiteral("background.png"));
    const QByteArray red = encoded(filled(QSize(10, 10), Qt::red));
    const QByteArray green = encoded(filled(QSize(10, 10), Qt::green));
    // With equal sizes, the file size cannot give the change away in the steps below.
    QCOMPARE(red.size(), green.size());
    QVERIFY(writeFile(path, red));
    waitUntilSettled();

    PictureCache cache;
    // An invalid colour stands for "no picture". The point (5, 5) lies inside the 10 x 10
    // pictures, and each call is one request to the same cache.
    const auto colour = [&] {
        const QImage image = cache.screenImage(path, 1);
        return image.isNull() ? QColor() : image.pixelColor(5, 5);
    };
    QCOMPARE(colour(), QColor(Qt::red));
    QCOMPARE(colour(), QColor(Qt::red));

    // Written over in place, same size, its modification time put back: only
    // the change time tells.
    struct stat before;
    // The times must be read before the file is overwritten, since writing changes them.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    QVERIFY(writeFile(path, green));
    const timespec times[2] = { before.st_atim, before.st_mtim };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    QCOMPARE(colour(), QColor(Qt::green));

    // Replaced by another file.
    const QString other = folder->filePath(QStringLiteral("other.png"));
    QVERIFY(writeFile(other, red));
    // QFile::rename() does not replace an existing file, so the old one has to go first. No
    // request is made in between, so the cache meets the new file directly after the old.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
    QCOMPARE(colour(), QColor(Qt::red));

    QVERIFY(QFile::remove(path));
    QCOMPARE(colour(), QColor());

    QVERIFY(writeFile(path, green));
    QCOMPARE(colour(), QColor(Qt::green));
    QCOMPARE(colour(), QColor(Qt::green));
}

void tst_PictureLoader::unchangedFileIsNotDecodedAgain()
{
    const QString good = folder->filePath(QStringLiteral("good.png"));
    const QString damaged = folder->filePath(QStringLiteral("damaged.png"));
    QVERIFY(writeFile(good, encoded(filled(QSize(10, 10), Qt::red))));
    QVERIFY(writeFile(damaged, Hostile::PngImageDataCutShort()));
    waitUntilSettled();

    PictureCache cache;
    const QImage first = cache.screenImage(good, 1);
    QVERIFY(!first.isNull());
    // The same decoded picture, not a new decoding of the same file.
    QCOMPARE(cache.screenImage(good, 1).cacheKey(), first.cacheKey());

    const QByteArray firstRequest =
            decoderMessages([&] { QVERIFY(cache.screenImage(damaged, 1).isNull()); });
    // The first request must print something, otherwise the silence of the later ones would not
    // show that the decoder was left alone.
    QVERIFY2(firstRequest.contains("libpng"), firstRequest.constData());
    const QByteArray laterRequests = decoderMessages([&] {
        QVERIFY(cache.screenImage(damaged, 1).isNull());
        QVERIFY(cache.screenImage(damaged, 1).isNull());
    });
    QCOMPARE(laterRequests, QByteArray());
}

// A hundred compressed text chunks of 7.9 MB each once inflated: the
// decoder sees only what makes the pixels. (QImage(path) takes seconds and
// gigabytes on this file: the pixels are compared with the file without them.)
void tst_PictureLoader::textChunksAreLeftBehind()
{
    const QString path = folder->filePath(QStringLiteral("logo.png"));
    // The hundred chunks would come to about 790 MB once inflated, so decoding them would be
    // plainly noticeable.
    QVERIFY(writeFile(path, Hostile::PngTextBomb(100)));
    const PictureLoad load = loadPicture(path);
    QCOMPARE(int(load.outcome), int(PictureLoad::Decoded));
    QVERIFY(samePixels(load.image, QImage::fromData(Hostile::Png())));
    QVERIFY(load.image.text().isEmpty());
}

void tst_PictureLoader::futureDatedFileIsDecodedOncePerChange()
{
    const QString path = folder->filePath(QStringLiteral("logo.png"));
    const QByteArray red = encoded(filled(QSize(10, 10), Qt::red));
    const QByteArray green = encoded(filled(QSize(10, 10), Qt::green));
    QCOMPARE(red.size(), green.size());
    // A day ahead, as a FAT volume with local-time stamps east of UTC dates
    // what was just written; kept there after every change.
    const auto dateAhead = [&path] {
        // 86400 seconds are 24 hours, counted from the moment of the call; the date is set as both
        // access and modification time.
        const timespec ahead { std::time(nullptr) + 86400, 0 };
        const timespec times[2] = { ahead, ahead };
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    };
    QVERIFY(writeFile(path, red));
    QVERIFY(dateAhead());
    waitUntilSettled();

    PictureCache cache;
    const QImage first = cache.screenImage(path, 1);
    QCOMPARE(first.pixelColor(5, 5), QColor(Qt::red));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cache.screenImage(path, 1).cacheKey(), first.cacheKey());

    // Written over in place, same size, the same date put back: a new
    // picture, decoded once.
    QVERIFY(writeFile(path, green));
    QVERIFY(dateAhead());
    // Nothing waits after this change, yet the picture decoded here must already be the one the
    // next request gets.
    const QImage second = cache.screenImage(path, 1);
    QCOMPARE(second.pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(cache.screenImage(path, 1).cacheKey(), second.cacheKey());
}

void tst_PictureLoader::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("name"); // as asked for
    // Returns whether the set-up worked, so that a FIFO or link that could not be made fails the
    // test before anything is loaded.
    QTest::addColumn<std::function<bool(const QDir &)>>("setUp");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("problem");

    const auto fifo = [](const char *name) {
        return std::function<bool(const QDir &)>([name](const QDir &dir) {
            return ::mkfifo(QFile::encodeName(dir.filePath(QLatin1String(name))).constData(), 0644)
                    == 0;
        });
    };
    // Each of these kept the reader waiting for a writer for ever.
    QTest::newRow("FIFO") << "p.png" << fifo("p.png") << int(PictureLoad::NotAFile)
                          << "is a FIFO, not a file";
    // The name asked for does not exist and leads to "p.png", so the kind of file has to be
    // checked on what was found.
    QTest::newRow("FIFO found by its suffix")
            << "p" << fifo("p.png") << int(PictureLoad::NotAFile) << "is a FIFO, not a file";
    QTest::newRow("link to /dev/zero")
            << "p.png" << std::function<bool(const QDir &)>([](const QDir &dir) {
                   return QFile::link(QStringLiteral("/dev/zero"),
                                      dir.filePath(QStringLiteral("p.png")));
               })
            << int(PictureLoad::NotAFile) << "is a device, not a file";
    // Never read: a sparse file takes no room.
    QTest::newRow("larger than any picture")
            << "p.png" << std::function<bool(const QDir &)>([](const QDir &dir) {
                   QFile file(dir.filePath(QStringLiteral("p.png")));
                   // One byte over the limit, the smallest size to be refused. It begins with an
                   // intact PNG, and bytes after the end chunk are accepted elsewhere, so only the
                   // size can be the reason.
                   return file.open(QIODevice::WriteOnly) && file.write(Hostile::Png()) > 0
                           && file.resize(pictureFileLimit + 1);
               })
            << int(PictureLoad::Refused) << "larger than any picture";
}

void tst_PictureLoader::onlyRegularFilesAreOpened()
{
    QFETCH(QString, name);
    QFETCH(std::function<bool(const QDir &)>, setUp);
    QFETCH(int, outcome);
    QFETCH(QString, problem);

    const QDir dir(folder->path());
    QVERIFY(setUp(dir));
    const QString path = dir.filePath(name);
    const PictureLoad load = loadPicture(path);
    QCOMPARE(int(load.outcome), outcome);
    QVERIFY2(load.problem.contains(problem), qPrintable(load.problem));
    QVERIFY(load.image.isNull());
    PictureCache cache;
    // The preload has to turn these files down as well: a worker waiting on a FIFO would hold its
    // thread.
    cache.preload({ path }, 1);
    QVERIFY(cache.screenImage(path, 1).isNull());
}

// Pictures are decoded into QImage without a display, so a core application is enough.
QTEST_GUILESS_MAIN(tst_PictureLoader)
#include "tst_pictureloader.moc"
