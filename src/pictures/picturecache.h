#ifndef PICTURECACHE_H
#define PICTURECACHE_H

#include "fileidentity.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// Decoded pictures kept with the identity of their files, for the whole
// process: the window's paint and the image buttons read through it. Each
// request stats the file once and decodes it again only when its identity
// changed or it is gone, so a picture that failed is not retried at every
// paint, and a replaced, removed or restored file shows at the next request
// exactly as a fresh read would show it. A file whose time stamps cannot
// tell a change (changed too recently, or dated in the future, as FAT
// volumes with local-time stamps date files) is read again at a request, but
// decoded again only when its bytes differ. A name without its suffix is
// kept as the file the image reader finds for it ("purchase_down.png").
//
// preload() decodes pictures on worker threads ahead of their first request;
// that request takes the result (or decodes itself what no worker has
// started yet). Requests come from the GUI thread; the cache is safe to use
// from any.
class PictureCache
{
public:
    static PictureCache &shared();

    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache &) = delete;
    PictureCache &operator=(const PictureCache &) = delete;

    // The picture in fileName for a screen of the given device pixel ratio:
    // above 1 a double-resolution file beside it is preferred, with a device
    // pixel ratio of 2. A null image when nothing can be read.
    QImage screenImage(const QString &fileName, qreal devicePixelRatio);

    // Starts decoding what screenImage will ask for, in the order given.
    void preload(const QStringList &fileNames, qreal devicePixelRatio);

private:
    class Decoding;
    struct Entry
    {
        FileIdentity identity;
        QImage image;
        QByteArray digest; // of the bytes decoded
        // The file's last change lies far enough before its reading began
        // that any later change gives it another identity; otherwise a
        // change in the same clock tick could keep the identity.
        bool settled = false;
        bool handedOut = false;
        std::shared_ptr<Decoding> decoding; // started by preload, not yet taken
    };

    QImage picture(const QString &fileName, qreal pixelRatio);
    std::shared_ptr<Decoding> startDecoding(const QString &fileName, qreal pixelRatio);

    std::mutex mutex;
    QHash<QString, Entry> entries;
};

#endif // PICTURECACHE_H
