/*
 * Opens a picture through QImageReader and vets it on the open descriptor before decoding.
 * loadPicture() fills its result step by step and returns at the first failure, so the outcome
 * tells how far it got.
 */
#include "pictureloader.h"

#include "pngstructure.h"

#include <QFileDevice>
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

// pread() leaves the file offset alone, so the reader still decodes from where it stood. A file
// shorter than eight bytes is no PNG here.
bool startsLikePng(int descriptor)
{
    char head[8];
    return ::pread(descriptor, head, sizeof head, 0) == ssize_t(sizeof head)
            && hasPngSignature(QByteArray::fromRawData(head, sizeof head));
}

} // namespace

void limitPictureAllocation()
{
    // The initialiser of a local static runs once, even when several threads arrive together.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(pictureAllocationLimitMiB);
        return true;
    }();
    Q_UNUSED(limited);
}

PictureLoad loadPicture(const QString &fileName)
{
    limitPictureAllocation();
    PictureLoad load;
    load.startedNs = wallClockNs();
    load.fileName = fileName;

    QImageReader reader(fileName);
    // Opens the file (trying the format suffixes on a name that cannot be
    // opened) and chooses the reader by suffix and content.
    const bool recognised = reader.canRead();
    load.fileName = reader.fileName();
    const auto *file = qobject_cast<QFileDevice *>(reader.device());
    // The outcome is still its default, NotOpened.
    if (!file || !file->isOpen()) {
        load.problem = reader.errorString();
        return load;
    }
    // Taken from the descriptor, not the name, so it describes the opened file even if another has
    // since replaced it.
    load.identity = FileIdentity::ofDescriptor(file->handle());

    // By content, whatever the name says, as the decoder would see it.
    if (startsLikePng(file->handle())) {
        load.problem = pngStructureFault(file->handle(), load.identity.size);
        if (!load.problem.isEmpty()) {
            load.outcome = PictureLoad::Refused;
            return load;
        }
    }

    load.size = reader.size();
    // Multiplied in 64 bits, so huge declared sizes do not overflow. 2048 x 2048 gives exactly 16
    // MiB and passes; one more column is refused. Without a valid declared size, only the
    // allocation limit applies.
    constexpr qint64 bytesPerPixel = 4;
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
        load.image = QImage();
        return load;
    }
    // Some pictures declare no size before decoding; theirs comes from the decoded image.
    if (!load.size.isValid())
        load.size = load.image.size();
    load.outcome = PictureLoad::Decoded;
    return load;
}
