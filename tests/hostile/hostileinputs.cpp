/*
 * Builds malformed, oversized or misleading XML configurations and picture files in memory. The
 * XML ones are assembled as text; most PNG ones start from an image that Qt has written, which is
 * then cut, patched or given more chunks. Chunk frames data with its length and checksum, and
 * ChunkOffset finds a chunk by walking those lengths, so a builder can damage one property and
 * leave the rest of the file consistent.
 */
#include "hostileinputs.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace Hostile {

namespace {

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

quint32 Crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    // The length counts the data alone, not the type or the checksum: an empty end chunk says 0
    // and takes 12 bytes.
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crcBytes(4, '\0');
    // The checksum covers type and data but not the length field.
    qToBigEndian(Crc32(type + data), crcBytes.data());
    return chunk + crcBytes;
}

} // namespace

QByteArray DeeplyNested(int levels)
{
    // The innermost setting lies one level below the last <a>: with 254 levels, DVDName is 255
    // levels below the root.
    return declaration + "<config_root><ProductName>Deep</ProductName>"
            + QByteArray("<a>").repeated(levels) + "<DVDName>Disc</DVDName>"
            + QByteArray("</a>").repeated(levels) + "</config_root>\n";
}

QByteArray EntityExpansion()
{
    QByteArray xml = declaration + "<!DOCTYPE config_root [\n<!ENTITY l0 \"laugh\">\n";
    // Each entity names the one before it ten times, so l10 stands for 10^10 copies of a
    // five-letter word, 50 GB of text from less than 1 KB of file.
    for (int i = 1; i <= 10; ++i)
        xml += "<!ENTITY l" + QByteArray::number(i) + " \""
                + QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    return xml + "]>\n<config_root><ProductName>&l10;</ProductName></config_root>\n";
}

QByteArray ExternalEntity(const QString &secretFile)
{
    const QByteArray uri = "file://" + secretFile.toUtf8();
    return declaration + "<!DOCTYPE config_root SYSTEM \"" + uri + "\" [\n"
            + "<!ENTITY secret SYSTEM \"" + uri + "\">\n]>\n"
            + "<config_root><ProductName>&secret;</ProductName></config_root>\n";
}

QByteArray Huge(int megabytes)
{
    const QByteArray padding = "<Padding>" + QByteArray(1000, 'x') + "</Padding>\n";
    QByteArray xml = declaration + "<config_root>\n<ProductName>Big Suite</ProductName>\n";
    xml.reserve(qsizetype(megabytes) << 20);
    // Each padding line is 1020 bytes, so the text passes the wanted size by less than one line,
    // plus the closing lines.
    while (xml.size() < (qsizetype(megabytes) << 20))
        xml += padding;
    return xml + "<DVDName>Disc</DVDName>\n</config_root>\n";
}

QByteArray LargeEscapedValues(int bytes)
{
    // A pair takes 9 bytes in the file and 2 characters once parsed: 20000 gives 10000 pairs,
    // 20000 characters from 90000 bytes, in each of the eight elements.
    const QByteArray value = QByteArray("&amp;&lt;").repeated(bytes / 2);
    QByteArray xml = declaration + "<config_root>\n";
    for (const char *name : { "ProductName", "Title", "copyRight", "DVDName", "DVDFeatureName",
                              "DVDDescription", "VideoDescription", "HomePage" })
        xml += QByteArray("<") + name + ">" + value + "</" + name + ">\n";
    return xml + "</config_root>\n";
}

QByteArray InvalidUtf8()
{
    return declaration
            + "<config_root><ProductName>Before</ProductName>"
              "<Title>\xff\xfe\xc3\x28\xed\xa0\x80</Title><DVDName>After</DVDName></config_root>\n";
}

QByteArray BadByteLate()
{
    QByteArray xml = declaration + "<config_root>\n<ProductName>Before</ProductName>\n";
    for (const char *name :
         { "Title", "copyRight", "DVDName", "DVDFeatureName", "DVDDescription", "VideoName",
           "VideoFeatureName", "VideoDescription", "HomePage", "AID", "Order" })
        xml += QByteArray("<") + name + ">Some " + name + "</" + name + ">\n";
    // Line 15 so far; the bad byte is the tenth character of line 16.
    xml += "<Comment>written before the note</Comment>\n<Note>caf\xe9</Note>\n</config_root>\n";
    return xml;
}

QByteArray UnknownEncoding()
{
    return "<?xml version=\"1.0\" encoding=\"x-no-such-encoding\"?>\n"
           "<config_root><ProductName>Unknown</ProductName></config_root>\n";
}

QByteArray Png()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray PngTruncated()
{
    const QByteArray png = Png();
    return png.left(png.size() / 2);
}

QByteArray PngWrongCrc()
{
    QByteArray png = Png();
    // Offset 29 is 8 bytes of signature, 4 of length, 4 of type and 13 of header data. Flipping
    // all eight bits makes the checksum differ for certain.
    png[29] = char(png[29] ^ 0xff); // a byte of the header chunk's CRC
    return png;
}

QByteArray PngHugeDimensions()
{
    // Width, height, bit depth and colour type are set below; the three bytes left at zero select
    // the standard compression and filtering and no interlacing. At 4 bytes a pixel the declared
    // picture would take 40 GB.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(100000), header.data());
    qToBigEndian(quint32(100000), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 6; // RGBA
    // The first rows as a zlib stream (qCompress puts a length before it).
    const QByteArray compressed = qCompress(QByteArray(4096, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", compressed)
            + Chunk("IEND", QByteArray());
}

namespace {

constexpr int signatureSize = 8;
// 8 + 12 + 13 = 33, the 12 being length, type and checksum. The header chunk comes first in a PNG,
// so the offset holds for any such file.
constexpr int headerChunkEnd = signatureSize + 12 + 13; // IHDR with its 13 bytes

QByteArray OnePixelPng()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Where the chunk of this type starts, or -1.
int ChunkOffset(const QByteArray &png, const QByteArray &type)
{
    int offset = signatureSize;
    while (offset + 8 <= png.size()) {
        if (png.mid(offset + 4, 4) == type)
            return offset;
        // The length field leaves out 12 bytes of framing: from the header chunk at 8, with 13
        // bytes of data, the next chunk is at 33.
        offset += 12 + int(qFromBigEndian<quint32>(png.constData() + offset));
    }
    return -1;
}

} // namespace

QByteArray PngHugeChunk(const QByteArray &type)
{
    const QByteArray png = OnePixelPng();
    QByteArray header(4, '\0');
    qToBigEndian(quint32(0x3fffffff), header.data());
    // No data or checksum follows the type, so a reader that believes the length takes the rest of
    // the real file for the chunk's data.
    return png.left(headerChunkEnd) + header + type + png.mid(headerChunkEnd);
}

QByteArray PngTextBomb(int count)
{
    return WithTextBomb(Png(), count);
}

QByteArray WithTextBomb(const QByteArray &png, int count)
{
    // Keyword, its terminator, compression method 0, a zlib stream.
    const QByteArray text = QByteArray("Comment\0\0", 9)
            + qCompress(QByteArray(7900000, 'x'), 9).mid(4); // without qCompress's length
    QByteArray chunks;
    for (int i = 0; i < count; ++i)
        chunks += Chunk("zTXt", text);
    // The chunks go before the image data, so a decoder meets them before it has any pixels.
    return png.left(headerChunkEnd) + chunks + png.mid(headerChunkEnd);
}

QByteArray PngImageDataOverlong(int bytes)
{
    const QByteArray png = OnePixelPng();
    const int end = ChunkOffset(png, "IEND");
    QByteArray padding;
    // The last chunk takes what is left: 100000 bytes make chunks of 65536 and 34464. Zero or less
    // adds none.
    for (int left = bytes; left > 0; left -= 65536)
        padding += Chunk("IDAT", QByteArray(qMin(left, 65536), '\0'));
    return png.left(end) + padding + png.mid(end);
}

QList<QByteArray> AncillaryChunkTypes()
{
    // A lower-case first letter marks a PNG chunk as ancillary, one that a decoder may skip.
    return { "tEXt", "iTXt", "zTXt", "pCAL", "sCAL", "sPLT" };
}

QByteArray PngChunkPastEnd()
{
    QByteArray png = OnePixelPng();
    const int idat = ChunkOffset(png, "IDAT");
    const quint32 length = qFromBigEndian<quint32>(png.constData() + idat);
    // Only the length changes; the data, its checksum and the end chunk stay as written.
    qToBigEndian(quint32(length + 1000), png.data() + idat);
    return png;
}

QByteArray PngWithoutEnd()
{
    const QByteArray png = OnePixelPng();
    return png.left(ChunkOffset(png, "IEND"));
}

QByteArray PngImageDataCutShort()
{
    // Enough rows that the compressed data is worth cutting.
    QImage image(64, 64, QImage::Format_ARGB32);
    // The colours change from pixel to pixel, so the rows do not shrink to almost nothing; x * 4
    // reaches 252 and fits a colour byte.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 4, (x * y) & 0xff, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const int idat = ChunkOffset(png, "IDAT");
    const QByteArray data = png.mid(idat + 8, int(qFromBigEndian<quint32>(png.constData() + idat)));
    // Chunk computes a new length and checksum for the first third of the data, so only the zlib
    // stream inside is incomplete.
    return png.left(idat) + Chunk("IDAT", data.left(data.size() / 3)) + Chunk("IEND", QByteArray());
}

QByteArray BitmapBytes()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray TextBytes()
{
    return "This is not a picture.\n";
}

} // namespace Hostile
