/*
 * Hands picture loading to the process-wide cache, keeping callers independent of it.
 */
#include "screenimage.h"

#include "picturecache.h"

QImage loadScreenImage(const QString &fileName, qreal devicePixelRatio)
{
    return PictureCache::shared().screenImage(fileName, devicePixelRatio);
}
