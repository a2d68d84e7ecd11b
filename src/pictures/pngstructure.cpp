/*
 * Walks a PNG file from chunk to chunk to see whether the lengths it declares fit its size. Each
 * step reads only the 8 bytes of length and type, checks them and jumps over the data and
 * checksum. The walk ends at IEND with an empty string, or at the first fault with a sentence
 * describing it.
 */
#include "pngstructure.h"

#include "pngchunkio.h"

#include <QtEndian>

namespace {

using namespace PngChunkIo;

constexpr quint32 largestChunk = 0x7fffffff; // the format's own limit

bool isChunkType(const char *type)
{
    for (int i = 0; i < 4; ++i) {
        const char c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// "57-byte", "12 KiB", "1 GiB" (for 0x3fffffff as well).
QString bytesText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1-byte").arg(bytes);
    const char *const units[] = { "KiB", "MiB", "GiB" };
    double value = double(bytes) / 1024;
    int unit = 0;
    // From 1023.5 on, rounding would give 1024, so the next unit is taken: 1048575 bytes read "1
    // MiB", not "1024 KiB".
    while (value >= 1023.5 && unit < 2) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(qRound64(value)).arg(QLatin1String(units[unit]));
}

QString chunkName(const QByteArray &type)
{
    if (type == "tEXt" || type == "zTXt" || type == "iTXt")
        return QStringLiteral("text chunk");
    if (type == "IDAT")
        return QStringLiteral("image data chunk");
    if (type == "IHDR")
        return QStringLiteral("header chunk");
    // The type can be quoted as it is because isChunkType has let only letters through.
    return QStringLiteral("\"%1\" chunk").arg(QLatin1String(type));
}

} // namespace

bool hasPngSignature(const QByteArray &head)
{
    return head.startsWith(QByteArray::fromRawData(signature, signatureSize));
}

QString pngStructureFault(int descriptor, qint64 fileSize)
{
    const QString file = QStringLiteral("a %1 file").arg(bytesText(fileSize));
    char head[signatureSize];
    if (fileSize < signatureSize || !readAt(descriptor, 0, head, signatureSize)
        || !hasPngSignature(QByteArray::fromRawData(head, signatureSize)))
        return QStringLiteral("%1 without the PNG signature").arg(file);

    qint64 offset = signatureSize;
    bool first = true;
    for (;;) {
        // Never negative: the length check below keeps offset within the file. Each pass moves on
        // by at least 12 bytes, so the loop ends.
        const qint64 left = fileSize - offset;
        if (left == 0)
            return QStringLiteral("%1 ends without its end chunk (IEND): it was cut short")
                    .arg(file);
        char chunkHeader[headerSize];
        if (left < headerSize || !readAt(descriptor, offset, chunkHeader, headerSize))
            return QStringLiteral("%1 ends inside a chunk header at byte %2: it was cut short")
                    .arg(file)
                    .arg(offset);
        const quint32 length = qFromBigEndian<quint32>(chunkHeader);
        const QByteArray type(chunkHeader + 4, 4);
        if (!isChunkType(chunkHeader + 4))
            return QStringLiteral("%1 has a damaged chunk at byte %2").arg(file).arg(offset);
        // pngPixelChunks relies on this: it takes its limit for image data from a 13-byte IHDR
        // that comes before any IDAT.
        if (first && (type != "IHDR" || length != 13))
            return QStringLiteral("%1 does not start with the PNG header chunk (IHDR)").arg(file);
        first = false;
        // In a 57-byte file the chunk at byte 33 has 24 bytes left, 16 after its header: a length
        // of 12 fits with the checksum, 13 does not.
        if (length > largestChunk || qint64(length) + crcSize > left - headerSize) {
            return QStringLiteral("%1 declares a %2 %3")
                    .arg(file, bytesText(length), chunkName(type));
        }
        offset += headerSize + qint64(length) + crcSize;
        if (type == "IEND")
            return QString();
    }
}
