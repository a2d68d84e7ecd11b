#ifndef PREVIEWPNGWRITER_H
#define PREVIEWPNGWRITER_H

class QImage;
class QIODevice;

// A picture of the window as a PNG file, written in a fraction of the time
// QImage::save takes: no row filters (the window's flat areas and text
// compress well without) and a light compression level, which the toolkit's
// writer does not offer. The file is a little larger; the pixels are the
// same.
class PreviewPngWriter
{
public:
    // False when the picture is null or the device refuses a write.
    static bool write(const QImage &picture, QIODevice *device);
};

#endif // PREVIEWPNGWRITER_H
