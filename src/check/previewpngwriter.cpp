/*
 * Encodes a QImage as a PNG with eight bits per channel, calling libpng directly and streaming to
 * a QIODevice. write() converts the picture to RGB or RGBA rows and passes them to encode(), whose
 * output reaches the device through writeBytes(). Two kinds of failure end in the one bool
 * returned: an error inside libpng jumps back into encode(), while a short device write sets a
 * flag that encode() reads at the end.
 */
#include "previewpngwriter.h"

#include <QIODevice>
#include <QImage>

#include <png.h>

namespace {

struct Output
{
    QIODevice *device;
    bool failed = false;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *output = static_cast<Output *>(png_get_io_ptr(png));
    // A short write does not stop libpng: the remaining rows are still encoded, and the failure
    // shows only in the result.
    if (output->device->write(reinterpret_cast<const char *>(data), qint64(length))
        != qint64(length))
        output->failed = true;
}

void flushBytes(png_structp) { }

// Kept apart from any C++ object with a destructor: libpng leaves by
// longjmp on an error.
bool encode(const QImage &rows, bool alpha, Output *output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, output, writeBytes, flushBytes);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // As QImage::save writes the resolution.
    if (rows.dotsPerMeterX() > 0 && rows.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(rows.dotsPerMeterX()),
                     png_uint_32(rows.dotsPerMeterY()), PNG_RESOLUTION_METER);
    // Measured on the window's pictures: four times faster than the
    // defaults, about a tenth larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // Row by row, because QImage pads each line to a multiple of four bytes: five RGB888 pixels
    // fill 15 bytes of 16.
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !output->failed;
}

} // namespace

bool PreviewPngWriter::write(const QImage &picture, QIODevice *device)
{
    if (picture.isNull())
        return false;
    const bool alpha = picture.hasAlphaChannel();
    const QImage rows =
            picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    Output output { device };
    return encode(rows, alpha, &output);
}
