// text-places-drawing: writes the guide's drawing of the window's text places
// (docs/images/text-places.png) from the window as it is built now.

#include "textplacesdrawing.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: text-places-drawing FILE.png\n";
        return 2;
    }
    if (!TextPlacesDrawing::draw().save(arguments.at(1), "PNG")) {
        QTextStream(stderr) << "text-places-drawing: cannot write " << arguments.at(1) << '\n';
        return 1;
    }
    return 0;
}
