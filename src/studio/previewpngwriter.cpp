#include "previewpngwriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <array>

namespace {

// The checksum every PNG chunk ends with (ISO 3309, as the format names).
quint32 chunkCrc(const QByteArray &typeAndData)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : typeAndData)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + typeAndData + bigEndian(chunkCrc(typeAndData));
}

} // namespace

bool PreviewPngWriter::write(const QImage &picture, QIODevice *device)
{
    if (picture.isNull())
        return false;
    const bool alpha = picture.hasAlphaChannel();
    const QImage rows =
            picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int rowBytes = rows.width() * (alpha ? 4 : 3);

    QByteArray header = bigEndian(quint32(rows.width())) + bigEndian(quint32(rows.height()));
    // 8 bits a sample, truecolour with or without alpha, deflate, the
    // standard filter method, not interlaced.
    header += QByteArray::fromRawData(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);

    // Each row after its filter type, 0: none.
    QByteArray scanLines;
    scanLines.reserve(qsizetype(rows.height()) * (rowBytes + 1));
    for (int y = 0; y < rows.height(); ++y) {
        scanLines.append('\0');
        scanLines.append(reinterpret_cast<const char *>(rows.constScanLine(y)), rowBytes);
    }
    // qCompress puts the length before the zlib stream that IDAT holds.
    const QByteArray compressed = qCompress(scanLines, 3).mid(4);

    QByteArray file = QByteArray::fromRawData("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
    // The resolution, as QImage::save writes it.
    if (rows.dotsPerMeterX() > 0 && rows.dotsPerMeterY() > 0)
        file += chunk("pHYs",
                      bigEndian(quint32(rows.dotsPerMeterX()))
                              + bigEndian(quint32(rows.dotsPerMeterY())) + QByteArray(1, '\1'));
    file += chunk("IDAT", compressed) + chunk("IEND", QByteArray());
    return device->write(file) == file.size();
}
