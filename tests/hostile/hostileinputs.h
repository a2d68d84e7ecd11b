#ifndef HOSTILEINPUTS_H
#define HOSTILEINPUTS_H

// Inputs built to break the launcher and its settings class, generated at
// run time so that nothing large is committed.

#include <QByteArray>
#include <QList>
#include <QString>

namespace Hostile {

// A product configuration whose settings sit inside elements nested levels
// deep.
QByteArray DeeplyNested(int levels);
// Nested entity definitions that expand exponentially ("billion laughs").
QByteArray EntityExpansion();
// An external entity naming a file (its text must never reach a value) and
// an external document type.
QByteArray ExternalEntity(const QString &secretFile);
// A well-formed configuration of about megabytes size, most of it padding.
QByteArray Huge(int megabytes);
// Every shown setting a value of about bytes characters of "&" and "<".
QByteArray LargeEscapedValues(int bytes);
QByteArray InvalidUtf8();
// Seventeen lines of UTF-8 with every shown setting, ProductName "Before"
// among them, and on line 16 a Note whose text has one byte that UTF-8
// lacks: "caf\xe9", at column 10.
QByteArray BadByteLate();
QByteArray UnknownEncoding();

// A small valid PNG picture.
QByteArray Png();
QByteArray PngTruncated();
QByteArray PngWrongCrc();
// A PNG whose header declares 100,000 x 100,000 pixels.
QByteArray PngHugeDimensions();
// Damaged structure, each built on a valid 1 x 1 PNG:
// an ancillary chunk of the given type whose length field says 0x3fffffff,
// with no data, right after the header chunk;
QByteArray PngHugeChunk(const QByteArray &type);
// the image data chunk's length running past the end of the file;
QByteArray PngChunkPastEnd();
// no end chunk;
QByteArray PngWithoutEnd();
// the image data cut short inside a chunk of consistent length and checksum.
QByteArray PngImageDataCutShort();
// Hostile::Png() with count compressed text chunks (zTXt) after its header,
// each inflating to 7.9 MB, just under the decoder's limit for one chunk:
// about 7.7 KB of file each.
QByteArray PngTextBomb(int count);
// The same chunks in any PNG file.
QByteArray WithTextBomb(const QByteArray &png, int count);
// A 1 x 1 PNG whose image data runs on for bytes after the zlib stream, in
// chunks of consistent length and checksum.
QByteArray PngImageDataOverlong(int bytes);
// The ancillary chunk types that PngHugeChunk is tried with.
QList<QByteArray> AncillaryChunkTypes();

// A Windows bitmap and a text file, each named as a PNG file.
QByteArray BitmapBytes();
QByteArray TextBytes();

} // namespace Hostile

#endif // HOSTILEINPUTS_H
