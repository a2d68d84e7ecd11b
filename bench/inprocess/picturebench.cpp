// The pictures: refusing a damaged PNG against decoding a sound one of the
// same byte size, and the pointer moving from one application button to the
// other, until every repaint it caused is done, against decoding and drawing
// the window's three pictures.
#include "benchtext.h"
#include "mainwindow.h"
#include "pointerevents.h"
#include "productlayout.h"
#include "pairedtiming.h"
#include "pictureloader.h"
#include "qimagebutton.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

QByteArray onePixelPng()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 1 x 1 PNG with a text chunk right after its header chunk whose length
// field says 0x3fffffff and which has no data; and a sound picture of the
// same byte size: the same PNG, its 8 extra bytes after the end chunk, where
// decoders ignore them.
void RefuseDamagedPngAgainstDecodeOfSameSize(benchmark::State &state)
{
    QTemporaryDir folder;
    const QByteArray png = onePixelPng();
    constexpr int headerChunkEnd = 8 + 12 + 13;
    QByteArray length(4, '\0');
    qToBigEndian(quint32(0x3fffffff), length.data());
    const QByteArray damaged = png.left(headerChunkEnd) + length + "tEXt" + png.mid(headerChunkEnd);
    const QByteArray sound = png + QByteArray(8, '\0');
    const QString damagedFile = folder.filePath(QStringLiteral("damaged.png"));
    const QString soundFile = folder.filePath(QStringLiteral("sound.png"));
    if (!writeFile(damagedFile, damaged) || !writeFile(soundFile, sound)
        || damaged.size() != sound.size()) {
        state.SkipWithError("cannot write the pictures");
        return;
    }
    bool refused = true;
    bool decoded = true;
    const auto refuse = [&] {
        const PictureLoad load = loadPicture(damagedFile);
        refused = refused && load.outcome == PictureLoad::Refused;
    };
    const auto decode = [&] {
        const QImage image(soundFile);
        decoded = decoded && !image.isNull();
        benchmark::DoNotOptimize(image.constBits());
    };
    runPaired(state, refuse, decode);
    if (!refused || !decoded)
        state.SkipWithError("the damaged file was not refused, or the sound one not decoded");
    state.counters["bytes"] = double(damaged.size());
}
BENCHMARK(RefuseDamagedPngAgainstDecodeOfSameSize)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Counts the window's paint events.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The pointer leaves one application button and enters the other, and the
// event loop runs until the repaints that caused are done (the buttons and
// the labels are transparent, so the window's paint beneath them runs too).
void HoverAcrossAgainstDecodeAndDraw(benchmark::State &state)
{
    MainWindow &window = benchWindow();
    PaintCounter counter;
    window.installEventFilter(&counter);
    QImage plainTarget(688, 419, QImage::Format_ARGB32_Premultiplied);
    auto *dvd = window.findChild<QImageButton *>(QLatin1String(ProductLayout::Place::dvdButton));
    auto *video =
            window.findChild<QImageButton *>(QLatin1String(ProductLayout::Place::videoButton));
    bool toVideo = true;
    bool painted = true;
    const auto hoverAcross = [&] {
        QImageButton *from = toVideo ? dvd : video;
        QImageButton *to = toVideo ? video : dvd;
        toVideo = !toVideo;
        const int before = counter.paints;
        sendPointerLeave(from);
        sendPointerEnter(to);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        painted = painted && counter.paints > before;
    };
    const auto decodeAndDraw = [&] {
        decodeAndDrawPictures(plainTarget);
        benchmark::DoNotOptimize(plainTarget.constBits());
        benchmark::ClobberMemory();
    };
    runPaired(state, hoverAcross, decodeAndDraw);
    window.removeEventFilter(&counter);
    if (!painted)
        state.SkipWithError("a pointer move did not repaint the window");
}
BENCHMARK(HoverAcrossAgainstDecodeAndDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
