// Bytes as the window's pictures and button images: the real window is built
// on a product folder of this process's own, painted, and each of its buttons
// painted in every state.
//
// Input: one byte choosing which pictures get the bytes (bit 0: background,
// suite icon and logo; bit 1: the buttons' normal images; bit 2: pressed;
// bit 3: hover; a picture not chosen is missing), then the picture's bytes.
// Invariant: nothing crashes, hangs or runs out of memory (the fuzzer's
// limits), and the window opens at its fixed size.
#include "fuzzsupport.h"
#include "mainwindow.h"
#include "pointerevents.h"
#include "qimagebutton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegion>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString productDirectory;

const char *const paintedPictures[] = { "background.png", "suite_icon.png", "logo.png" };
const char *const buttonNames[] = { "dvd_button", "video_button", "purchase", "homepage" };
// The suffix of each state's file; the purchase button's pressed image is
// read without its ".png", which the image reader adds.
const char *const stateSuffixes[] = { ".png", "_down.png", "_on.png" };

void WritePicture(const QString &name, const QByteArray &bytes, bool present)
{
    const QString path = productDirectory + QLatin1String("/images/") + name;
    QFile::remove(path);
    if (!present)
        return;
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
               "cannot write a picture");
}

// Paints the button as the window's backing store would: into a window-sized
// canvas. (A button takes its picture's size, which may be millions of pixels
// high; grabbing it whole would only measure this program's own canvas.)
void Paint(QImageButton *button)
{
    QImage canvas(688, 419, QImage::Format_ARGB32_Premultiplied);
    button->render(&canvas, QPoint(), QRegion(canvas.rect()));
}

void PaintInEveryState(QImageButton *button)
{
    Paint(button); // normal
    sendPointerEnter(button);
    Paint(button); // hover
    button->setDown(true);
    Paint(button); // pressed
    button->setDown(false);
    sendPointerLeave(button);
    button->setEnabled(false);
    Paint(button); // disabled
    button->setEnabled(true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    CreateFuzzApplication(argc, argv);
    // Each fuzzing process (libFuzzer's jobs among them) has a folder of its
    // own, removed when the process ends normally.
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid(), "cannot make a product folder");
    productDirectory = folder.path();
    QDir().mkpath(productDirectory + QLatin1String("/images"));
    QFile config(productDirectory + QLatin1String("/ProductConfig.xml"));
    FUZZ_CHECK(config.open(QIODevice::WriteOnly), "cannot write the configuration");
    config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>"
                 "<ProductName>Fuzzed Suite</ProductName><DVDName>Disc</DVDName>"
                 "<VideoName>Clip</VideoName><DVDDescription>A 1. b 2. c</DVDDescription>"
                 "</config_root>\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned choice = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    for (const char *name : paintedPictures)
        WritePicture(QLatin1String(name), bytes, choice & 1);
    for (const char *button : buttonNames) {
        for (int state = 0; state < 3; ++state)
            WritePicture(QLatin1String(button) + QLatin1String(stateSuffixes[state]), bytes,
                         choice & (2u << state));
    }

    MainWindow window(productDirectory);
    window.show();
    FUZZ_CHECK(window.size() == QSize(688, 419), "the window lost its size");
    window.grab(); // the window's own painting and its children's
    for (QImageButton *button : window.findChildren<QImageButton *>())
        PaintInEveryState(button);
    return 0;
}
