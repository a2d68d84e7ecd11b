#include "picturecache.h"

#include "doubleresolution.h"
#include "pictureloader.h"

#include <QThreadPool>

#include <atomic>
#include <future>

namespace {

// Coarser than any file system's time stamps (FAT keeps 2 s) and the kernel's
// clock tick.
constexpr qint64 timeStampMarginNs = qint64(2) * 1000 * 1000 * 1000;

} // namespace

// One file's decoding, run by whichever thread claims it first: a worker, or
// the thread that needs the picture before any worker has started on it.
class PictureCache::Decoding
{
public:
    Decoding(const QString &fileName, qreal pixelRatio)
        : path(fileName), ratio(pixelRatio), result(promise.get_future().share())
    {
    }

    const PictureLoad &get()
    {
        if (!claimed.test_and_set()) {
            PictureLoad load = loadPicture(path);
            if (!load.image.isNull())
                load.image.setDevicePixelRatio(ratio);
            promise.set_value(std::move(load));
        }
        return result.get();
    }

private:
    const QString path;
    const qreal ratio;
    std::atomic_flag claimed = ATOMIC_FLAG_INIT;
    std::promise<PictureLoad> promise;
    std::shared_future<PictureLoad> result;
};

PictureCache &PictureCache::shared()
{
    static PictureCache cache;
    return cache;
}

PictureCache::PictureCache() = default;

PictureCache::~PictureCache() = default;

QImage PictureCache::screenImage(const QString &fileName, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        QImage sharp = picture(doubleResolutionName(fileName), 2.0);
        if (!sharp.isNull())
            return sharp;
    }
    return picture(fileName, 1.0);
}

QImage PictureCache::picture(const QString &fileName, qreal pixelRatio)
{
    FileIdentity current = FileIdentity::ofPath(fileName);
    QString opened = fileName;
    if (!current.regularFile) {
        // A name without its suffix ("purchase_down") stands for the file the
        // reader finds for it ("purchase_down.png"), and is kept as that file.
        opened = pictureFileName(fileName);
        if (!opened.isEmpty() && opened != fileName)
            current = FileIdentity::ofPath(opened);
    }
    const auto settled = [](const PictureLoad &load) {
        return load.identity.lastChangeNs() < load.startedNs - timeStampMarginNs;
    };
    const auto keep = [&settled](Entry &entry, const PictureLoad &load) {
        entry.identity = load.identity;
        entry.image = load.image;
        entry.digest = load.digest;
        entry.settled = settled(load);
        entry.handedOut = true;
        entry.decoding.reset();
    };

    std::shared_ptr<Decoding> decoding;
    QByteArray knownDigest;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = entries.find(fileName);
        if (found != entries.end()) {
            Entry &entry = *found;
            if (entry.decoding) {
                decoding = entry.decoding;
            } else if (current.regularFile && entry.identity == current) {
                if (entry.settled || !entry.handedOut) {
                    entry.handedOut = true;
                    return entry.image;
                }
                knownDigest = entry.digest;
            }
        }
    }

    if (decoding) {
        const PictureLoad &load = decoding->get();
        const std::lock_guard<std::mutex> lock(mutex);
        Entry &entry = entries[fileName];
        if (entry.decoding == decoding)
            keep(entry, load);
        // Read moments ago, while the window was being built: as good as
        // reading it now, unless the file has changed since.
        if (current.regularFile && load.identity == current)
            return load.image;
    }

    if (!current.regularFile) {
        // Missing, or not a file (the loader refuses a FIFO or a device
        // without waiting). Nothing to keep.
        {
            const std::lock_guard<std::mutex> lock(mutex);
            entries.remove(fileName);
        }
        if (opened.isEmpty())
            return QImage(); // nothing opens under any of its names
        QImage image = loadPicture(fileName).image;
        if (!image.isNull())
            image.setDevicePixelRatio(pixelRatio);
        return image;
    }

    PictureLoad load = loadPicture(fileName, knownDigest);
    if (load.outcome == PictureLoad::Unchanged) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            Entry &entry = entries[fileName];
            if (entry.digest == load.digest) {
                entry.identity = load.identity;
                entry.settled = settled(load);
                return entry.image;
            }
        }
        load = loadPicture(fileName); // the entry was replaced meanwhile
    }
    if (!load.image.isNull())
        load.image.setDevicePixelRatio(pixelRatio);
    const std::lock_guard<std::mutex> lock(mutex);
    keep(entries[fileName], load);
    return load.image;
}

std::shared_ptr<PictureCache::Decoding> PictureCache::startDecoding(const QString &fileName,
                                                                    qreal pixelRatio)
{
    const std::lock_guard<std::mutex> lock(mutex);
    Entry &entry = entries[fileName];
    if (entry.decoding || !entry.identity.isNull())
        return nullptr; // under way, or known: a request checks it
    entry.decoding = std::make_shared<Decoding>(fileName, pixelRatio);
    return entry.decoding;
}

void PictureCache::preload(const QStringList &fileNames, qreal devicePixelRatio)
{
    // Before any worker reads: the limit is one value for the whole process.
    limitPictureAllocation();
    QThreadPool *pool = QThreadPool::globalInstance();
    for (const QString &fileName : fileNames) {
        const std::shared_ptr<Decoding> plain = startDecoding(fileName, 1.0);
        if (devicePixelRatio > 1.0) {
            const std::shared_ptr<Decoding> sharp =
                    startDecoding(doubleResolutionName(fileName), 2.0);
            pool->start([sharp, plain] {
                if (sharp && !sharp->get().image.isNull())
                    return;
                if (plain)
                    plain->get();
            });
        } else if (plain) {
            pool->start([plain] { plain->get(); });
        }
    }
}
