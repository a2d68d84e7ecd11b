#include "pngpixelchunks.h"

#include "pngchunkio.h"
#include "productfile.h"

#include <QtEndian>

namespace {

using namespace PngChunkIo;

// Chunks whose length the format fixes; any other length is dropped with
// them rather than handed on.
bool keptChunk(const QByteArray &type, quint32 length)
{
    if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND")
        return true;
    return (type == "gAMA" && length == 4) || (type == "sRGB" && length == 1)
            || (type == "cHRM" && length == 32);
}

// The most image data a picture of this header can need: its rows stored
// without compression (deflate's stored blocks add 5 bytes in 65535), the
// filter byte of every row of every interlace pass, and a margin.
qint64 imageDataBound(const char *header)
{
    const double width = qFromBigEndian<quint32>(header);
    const double height = qFromBigEndian<quint32>(header + 4);
    const int bitDepth = quint8(header[8]);
    int channels = 1;
    switch (quint8(header[9])) {
    case 2:
        channels = 3;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        break; // grey and palette
    }
    const double rows = (width * channels * bitDepth / 8 + 1) * height + 7 * height;
    const double bound = rows + rows * 5 / 65535 + 4096;
    return bound > 1e15 ? qint64(1e15) : qint64(bound);
}

} // namespace

PngPixelChunks pngPixelChunks(int descriptor, qint64 fileSize)
{
    PngPixelChunks result;
    const QString file = QStringLiteral("a %1 file").arg(ProductFile::bytesText(fileSize));
    QByteArray png;
    png.append(signature, signatureSize);
    qint64 imageData = 0;
    qint64 imageDataLimit = 0;
    qint64 offset = signatureSize;
    while (offset + headerSize <= fileSize) {
        char chunkHeader[headerSize];
        if (!readAt(descriptor, offset, chunkHeader, headerSize))
            break;
        const quint32 length = qFromBigEndian<quint32>(chunkHeader);
        const QByteArray type(chunkHeader + 4, 4);
        const qint64 chunkSize = headerSize + qint64(length) + crcSize;
        if (offset + chunkSize > fileSize)
            break;
        if (keptChunk(type, length)) {
            if (type == "IDAT") {
                imageData += length;
                if (imageData > imageDataLimit) {
                    result.problem = QStringLiteral("%1 holds more image data than its pixels "
                                                    "need (over %2)")
                                             .arg(file, ProductFile::bytesText(imageDataLimit));
                    return result;
                }
            }
            const qsizetype at = png.size();
            png.resize(at + qsizetype(chunkSize));
            if (!readAt(descriptor, offset, png.data() + at, chunkSize))
                break;
            if (type == "IHDR" && length == 13)
                imageDataLimit = imageDataBound(png.constData() + at + headerSize);
        }
        offset += chunkSize;
        if (type == "IEND") {
            result.png = png;
            return result;
        }
    }
    // The structure was checked before: the file changed while being read.
    result.problem = QStringLiteral("%1 that changed while it was read").arg(file);
    return result;
}
