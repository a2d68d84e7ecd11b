/*
 * Opens a picture under its own name or with a format suffix added, and hands its bytes to the
 * decoder only after checks on kind, structure and size. loadPicture takes the identity and the
 * PNG checks from the one open descriptor, so a file renamed over the path meanwhile cannot mix
 * into them. Each check that fails returns early with the image still null; an earlier load's
 * digest can also end the work before decoding.
 */
#include "pictureloader.h"

#include "pngpixelchunks.h"
#include "pngstructure.h"
#include "productfile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>

#include <ctime>
#include <unistd.h>

namespace {

qint64 wallClockNs()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// pread leaves the descriptor's offset alone, so this look takes no bytes from a read that
// follows. A file shorter than 8 bytes gives a short count and is not taken for a PNG.
bool startsLikePng(int descriptor)
{
    char head[8];
    return ::pread(descriptor, head, sizeof head, 0) == ssize_t(sizeof head)
            && hasPngSignature(QByteArray::fromRawData(head, sizeof head));
}

// A FIFO, a device or a file that is too large does not count here: the search for suffixes stops
// at it, and loadPicture reports it.
bool opensNot(const ProductFile &file)
{
    using Kind = ProductFile::Kind;
    return file.kind() == Kind::Missing || file.kind() == Kind::NotReadable
            || file.kind() == Kind::Folder;
}

// As the toolkit's reader does: a name that cannot be opened is tried with
// each format's suffix appended, and the first that opens is read.
ProductFile openPicture(const QString &fileName, QString &opened)
{
    opened = fileName;
    ProductFile file = ProductFile::open(fileName, pictureFileLimit);
    if (!opensNot(file))
        return file;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats) {
        const QString candidate = fileName + QLatin1Char('.') + QLatin1String(format);
        ProductFile other = ProductFile::open(candidate, pictureFileLimit);
        if (!opensNot(other)) {
            opened = candidate;
            return other;
        }
    }
    // With no candidate left, the failure returned is that of the name as given, which opened
    // still holds.
    return file;
}

} // namespace

void limitPictureAllocation()
{
    // A static local is initialised once even when threads race for it, and the others wait until
    // the limit is set.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(pictureAllocationLimitMiB);
        return true;
    }();
    Q_UNUSED(limited);
}

QString pictureFileName(const QString &fileName)
{
    QString opened;
    return opensNot(openPicture(fileName, opened)) ? QString() : opened;
}

PictureLoad loadPicture(const QString &fileName, const QByteArray &knownDigest)
{
    limitPictureAllocation();
    PictureLoad load;
    // Taken before the file is opened, because the cache trusts time stamps only when they lie
    // over 2 s before this. With a start at 10 s, a file changed at 9 s is not settled, one
    // changed at 7 s is.
    load.startedNs = wallClockNs();

    const ProductFile file = openPicture(fileName, load.fileName);
    switch (file.kind()) {
    case ProductFile::Kind::Regular:
        break;
    case ProductFile::Kind::TooLarge:
        load.outcome = PictureLoad::Refused;
        // The cache matches its entries by identity: with a null one, the refused file would be
        // opened again at each request.
        load.identity = FileIdentity::ofPath(load.fileName);
        load.problem = QStringLiteral("a %1 file, larger than any picture the window shows")
                               .arg(ProductFile::bytesText(file.size()));
        return load;
    case ProductFile::Kind::Fifo:
    case ProductFile::Kind::Socket:
    case ProductFile::Kind::Device:
        load.outcome = PictureLoad::NotAFile;
        load.problem = file.problem();
        return load;
    default:
        load.problem = file.problem();
        return load;
    }
    // Taken before the bytes are read, so that a write during the reading leaves the file with a
    // later change time than the identity kept.
    load.identity = FileIdentity::ofDescriptor(file.descriptor());

    // By content, whatever the name says, as the decoder would see it.
    QByteArray bytes;
    if (startsLikePng(file.descriptor())) {
        load.problem = pngStructureFault(file.descriptor(), load.identity.size);
        if (load.problem.isEmpty()) {
            PngPixelChunks pixels = pngPixelChunks(file.descriptor(), load.identity.size);
            load.problem = pixels.problem;
            bytes = std::move(pixels.png);
        }
        if (!load.problem.isEmpty()) {
            load.outcome = PictureLoad::Refused;
            return load;
        }
    } else if (!file.readAll(bytes)) {
        load.outcome = PictureLoad::Refused;
        load.problem = QStringLiteral("a file that grew past %1 while it was read")
                               .arg(ProductFile::bytesText(pictureFileLimit));
        return load;
    }
    // For a PNG this covers only the chunks kept for its pixels, so a file whose text chunks alone
    // were edited still counts as unchanged.
    load.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    if (!knownDigest.isEmpty() && load.digest == knownDigest) {
        load.outcome = PictureLoad::Unchanged;
        return load;
    }

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The suffix chooses the reader first, then the content, as for a file
    // name.
    QImageReader reader(&buffer, QFileInfo(load.fileName).suffix().toLower().toLatin1());
    bool recognised = reader.canRead();
    if (!recognised) {
        // The suffix's reader did not accept the bytes, so the content alone decides now.
        // Detection has to begin at the first byte, and setting the device again makes the reader
        // start afresh.
        reader.setFormat(QByteArray());
        buffer.seek(0);
        reader.setDevice(&buffer);
        recognised = reader.canRead();
    }

    load.size = reader.size();
    constexpr qint64 bytesPerPixel = 4;
    // At 4 bytes a pixel, 16 MiB holds 4194304 pixels: 2048 x 2048 passes, 2049 x 2048 is refused.
    // The product is widened first, as it could overflow an int. A format that tells no size skips
    // this and meets the allocation limit while decoding.
    if (load.size.isValid()
        && qint64(load.size.width()) * load.size.height() * bytesPerPixel
                > (qint64(pictureAllocationLimitMiB) << 20)) {
        load.outcome = PictureLoad::Refused;
        load.problem = QStringLiteral("a picture of %1 x %2 pixels, far larger than the window")
                               .arg(load.size.width())
                               .arg(load.size.height());
        return load;
    }

    // Read even when no reader recognised the file, as QImage(fileName) does.
    if (!reader.read(&load.image)) {
        load.outcome = recognised ? PictureLoad::Undecodable : PictureLoad::UnknownFormat;
        load.problem = reader.errorString();
        // Callers take a null image as failure, so nothing a failed read left behind may get out.
        load.image = QImage();
        return load;
    }
    if (!load.size.isValid())
        load.size = load.image.size();
    load.outcome = PictureLoad::Decoded;
    return load;
}
