#include "previewpngwriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// The checksum every PNG chunk ends with (ISO 3309, as the format names),
// over its type and then its data; eight bytes a step, from eight tables
// (the pixel data of a contact sheet is some 0.5 MB).
quint32 chunkCrc(const char *type, const char *data, qsizetype size)
{
    using Table = std::array<quint32, 256>;
    static const std::array<Table, 8> tables = [] {
        std::array<Table, 8> made {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            made[0][n] = c;
        }
        for (quint32 n = 0; n < 256; ++n) {
            for (size_t t = 1; t < made.size(); ++t)
                made[t][n] = (made[t - 1][n] >> 8) ^ made[0][made[t - 1][n] & 0xff];
        }
        return made;
    }();
    quint32 crc = 0xffffffffu;
    const auto add = [&crc](const char *bytes, qsizetype count) {
        const auto *at = reinterpret_cast<const uchar *>(bytes);
        for (; count >= 8; count -= 8, at += 8) {
            const quint32 low = qFromLittleEndian<quint32>(at) ^ crc;
            const quint32 high = qFromLittleEndian<quint32>(at + 4);
            crc = tables[7][low & 0xff] ^ tables[6][(low >> 8) & 0xff]
                    ^ tables[5][(low >> 16) & 0xff] ^ tables[4][low >> 24] ^ tables[3][high & 0xff]
                    ^ tables[2][(high >> 8) & 0xff] ^ tables[1][(high >> 16) & 0xff]
                    ^ tables[0][high >> 24];
        }
        for (; count > 0; --count, ++at)
            crc = tables[0][(crc ^ *at) & 0xff] ^ (crc >> 8);
    };
    add(type, 4);
    add(data, size);
    return crc ^ 0xffffffffu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Written piece by piece: the data of the largest (a contact sheet's pixels)
// is not copied again.
bool writeChunk(QIODevice *device, const char *type, const char *data, qsizetype size)
{
    const QByteArray length = bigEndian(quint32(size));
    const QByteArray crc = bigEndian(chunkCrc(type, data, size));
    return device->write(length) == 4 && device->write(type, 4) == 4
            && (size == 0 || device->write(data, size) == size) && device->write(crc) == 4;
}

bool writeChunk(QIODevice *device, const char *type, const QByteArray &data)
{
    return writeChunk(device, type, data.constData(), data.size());
}

// The rows, each after its filter type (0: none), as 8-bit RGB or RGBA.
QByteArray scanLines(const QImage &picture, bool alpha)
{
    const int width = picture.width();
    const qsizetype rowBytes = qsizetype(width) * (alpha ? 4 : 3);
    QByteArray lines(qsizetype(picture.height()) * (rowBytes + 1), Qt::Uninitialized);
    char *out = lines.data();
    if (picture.format() == QImage::Format_RGB32) {
        // The window's own pictures, row by row: no copy of the whole
        // picture in another format first.
        for (int y = 0; y < picture.height(); ++y) {
            const auto *pixel = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            *out++ = '\0';
            // Four bytes stored a pixel, red, green, blue and one the next
            // pixel overwrites; the last pixel's three alone.
            for (int x = 0; x + 1 < width; ++x, out += 3)
                qToBigEndian<quint32>(pixel[x] << 8, out);
            *out++ = char(qRed(pixel[width - 1]));
            *out++ = char(qGreen(pixel[width - 1]));
            *out++ = char(qBlue(pixel[width - 1]));
        }
        return lines;
    }
    const QImage rows =
            picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int y = 0; y < rows.height(); ++y) {
        *out++ = '\0';
        std::memcpy(out, rows.constScanLine(y), size_t(rowBytes));
        out += rowBytes;
    }
    return lines;
}

} // namespace

bool PreviewPngWriter::write(const QImage &picture, QIODevice *device)
{
    if (picture.isNull())
        return false;
    const bool alpha = picture.hasAlphaChannel();
    QByteArray header = bigEndian(quint32(picture.width())) + bigEndian(quint32(picture.height()));
    // 8 bits a sample, truecolour with or without alpha, deflate, the
    // standard filter method, not interlaced.
    header += QByteArray::fromRawData(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    // qCompress puts the length before the zlib stream that IDAT holds.
    const QByteArray compressed = qCompress(scanLines(picture, alpha), 3);
    constexpr qsizetype lengthBytes = 4;
    if (compressed.size() <= lengthBytes)
        return false;

    if (device->write("\x89PNG\r\n\x1a\n", 8) != 8 || !writeChunk(device, "IHDR", header))
        return false;
    // The resolution, as QImage::save writes it.
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0
        && !writeChunk(device, "pHYs",
                       bigEndian(quint32(picture.dotsPerMeterX()))
                               + bigEndian(quint32(picture.dotsPerMeterY())) + QByteArray(1, '\1')))
        return false;
    return writeChunk(device, "IDAT", compressed.constData() + lengthBytes,
                      compressed.size() - lengthBytes)
            && writeChunk(device, "IEND", nullptr, 0);
}
