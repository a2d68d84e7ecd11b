#ifndef SCREENIMAGE_H
#define SCREENIMAGE_H

#include <QImage>
#include <QString>

// The picture in fileName for a screen of the given device pixel ratio, through
// the process's picture cache (decoded again only when the file changed).
// Above 1, a double-resolution file beside it ("logo@2x.png" for "logo.png")
// is preferred; it reports a device pixel ratio of 2, so it takes the same
// logical size as the plain picture. A null image when nothing can be read.
QImage loadScreenImage(const QString &fileName, qreal devicePixelRatio);

#endif // SCREENIMAGE_H
