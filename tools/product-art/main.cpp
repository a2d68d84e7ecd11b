// product-art paints every picture of the sample product: the window
// background, the suite icon, the logo and the twelve button images, each at
// its natural size and again at double size ("name@2x.png").
//
// The pictures are committed, so the build never runs this. After changing
// the drawing code, regenerate them from the repository root:
//
//     build/<dir>/tools/product-art/product-art data/images
//
// and look at the result in the real window: tools/run.
//
// It needs no display: without QT_QPA_PLATFORM it paints offscreen.

#include "artcatalog.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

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
    parser.process(app);

    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        err << "usage: product-art FOLDER\n";
        return 2;
    }
    const QString folder = folders.first();

    QString error;
    if (!ArtCatalog().writeAll(folder, error)) {
        err << "product-art: " << error << '\n';
        return 1;
    }

    return 0;
}
