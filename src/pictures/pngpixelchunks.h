#ifndef PNGPIXELCHUNKS_H
#define PNGPIXELCHUNKS_H

#include <QByteArray>
#include <QString>

// The chunks of a PNG file that make its pixels, as a PNG file of their own:
// the header, palette, transparency, the small colour chunks and the image
// data. Text, profile and every other ancillary chunk stay behind: the
// decoder inflates compressed ones whole (each up to its 8 MB limit, a
// hundred of them in a 771 KB file), and none of them changes what the
// window shows.
//
// The image data may take no more than its header's pixels need, stored
// without compression, with a small margin; so what a decoder is handed
// costs at most about its pixels, whatever else the file holds.
struct PngPixelChunks
{
    QByteArray png; // empty when problem is set
    QString problem; // in words for the picture's maker
};

// The file's structure must be sound (pngStructureFault) and its header's
// pixels within what the window takes; reads with pread.
PngPixelChunks pngPixelChunks(int descriptor, qint64 fileSize);

#endif // PNGPIXELCHUNKS_H
