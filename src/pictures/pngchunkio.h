#ifndef PNGCHUNKIO_H
#define PNGCHUNKIO_H

#include <QtGlobal>

// What walking a PNG file's chunks by offset needs: the sizes the format
// fixes, and a read that takes all it asks for.
namespace PngChunkIo {

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 signatureSize = 8;
constexpr qint64 headerSize = 8; // length and type
constexpr qint64 crcSize = 4;

// size bytes from offset into data, with pread: the descriptor's own offset
// stays as it was. False when the file ends first or reading fails.
bool readAt(int descriptor, qint64 offset, char *data, qint64 size);

} // namespace PngChunkIo

#endif // PNGCHUNKIO_H
