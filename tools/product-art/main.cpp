// product-art paints every picture of the sample product: the window
// background, the suite icon, the logo and the twelve button images, each at
// its natural size and again at double size ("name@2x.png").
//
// The pictures are committed, so the build never runs this. After changing
// the drawing code, regenerate them from the repository root:
//
//     build/<dir>/tools/product-art/product-art data/images
//
// and look at the result laid out like the start window:
//
//     product-art data/images --preview /tmp/preview.png [--pointer video]
//         [--pressed] [--dpi 72] [--scale 2] [--config data/ProductConfig.xml]
//
// It needs no display: without QT_QPA_PLATFORM it paints offscreen.

#include "artcatalog.h"
#include "previewcomposer.h"
#include "producttexts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

bool pointerFromName(const QString &name, PreviewComposer::Pointer &pointer)
{
    const QHash<QString, PreviewComposer::Pointer> names = {
        {QStringLiteral("none"), PreviewComposer::Pointer::None},
        {QStringLiteral("dvd"), PreviewComposer::Pointer::Dvd},
        {QStringLiteral("video"), PreviewComposer::Pointer::Video},
        {QStringLiteral("purchase"), PreviewComposer::Pointer::Purchase},
        {QStringLiteral("home"), PreviewComposer::Pointer::Home},
    };
    if (!names.contains(name))
        return false;
    pointer = names.value(name);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Paints the sample product's pictures into a folder."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Where to write the PNG files."));
    const QCommandLineOption previewOption(
        QStringLiteral("preview"), QStringLiteral("Also lay the pictures out like the window."),
        QStringLiteral("file"));
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("Product configuration for the preview (default: beside the folder)."),
        QStringLiteral("file"));
    const QCommandLineOption pointerOption(
        QStringLiteral("pointer"),
        QStringLiteral("Button under the pointer: none, dvd, video, purchase, home."),
        QStringLiteral("button"), QStringLiteral("none"));
    const QCommandLineOption pressedOption(QStringLiteral("pressed"),
                                           QStringLiteral("Show that button pressed."));
    const QCommandLineOption dpiOption(QStringLiteral("dpi"),
                                       QStringLiteral("Text resolution of the preview."),
                                       QStringLiteral("dpi"), QStringLiteral("96"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
                                         QStringLiteral("1, or 2 for the @2x pictures."),
                                         QStringLiteral("scale"), QStringLiteral("1"));
    parser.addOptions(
        {previewOption, configOption, pointerOption, pressedOption, dpiOption, scaleOption});
    parser.process(app);

    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        err << "usage: product-art FOLDER [--preview FILE]\n";
        return 2;
    }
    const QString folder = folders.first();

    QString error;
    if (!ArtCatalog().writeAll(folder, error)) {
        err << "product-art: " << error << '\n';
        return 1;
    }

    if (!parser.isSet(previewOption))
        return 0;

    PreviewComposer::Pointer pointer = PreviewComposer::Pointer::None;
    if (!pointerFromName(parser.value(pointerOption), pointer)) {
        err << "product-art: unknown button " << parser.value(pointerOption) << '\n';
        return 2;
    }
    bool dpiOk = false;
    const int dpi = parser.value(dpiOption).toInt(&dpiOk);
    if (!dpiOk || dpi < 36 || dpi > 300) {
        err << "product-art: dpi out of range\n";
        return 2;
    }
    const int scale = parser.value(scaleOption).toInt();
    if (scale != 1 && scale != 2) {
        err << "product-art: scale must be 1 or 2\n";
        return 2;
    }
    const QString config = parser.isSet(configOption)
                               ? parser.value(configOption)
                               : QDir(folder).filePath(QStringLiteral("../ProductConfig.xml"));
    ProductTexts texts;
    if (!texts.load(config, error)) {
        err << "product-art: " << error << '\n';
        return 1;
    }
    const QString previewFile = parser.value(previewOption);
    const QImage preview = PreviewComposer(folder, texts).compose(
        pointer, parser.isSet(pressedOption), dpi, scale);
    if (!preview.save(previewFile, "PNG")) {
        err << "product-art: cannot write " << previewFile << '\n';
        return 1;
    }
    return 0;
}
