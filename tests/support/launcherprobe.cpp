// The launcher window in a process of its own, for tests that limit its time
// and memory or set the user's languages, which Qt reads once per process.
// Builds the window on the product folder given first, with the translation
// of the user's language from translations/ beside the probe as the program
// does, and carries out the actions named after it, in order:
//   report            print the window's visible state as one JSON line
//   grab=FILE         save the window as it paints, to FILE (PNG)
//   hover=BUTTON      the pointer enters BUTTON (object name)
//   leave=BUTTON      the pointer leaves BUTTON
//   click=BUTTON      a full click on BUTTON
//   press=BUTTON      holds BUTTON down
#include "mainwindow.h"
#include "pointerevents.h"
#include "qimagebutton.h"
#include "userlanguages.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QApplication>
#include <QJsonDocument>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

namespace Place = ProductLayout::Place;

namespace {

QJsonObject describeButton(const QImageButton *button)
{
    return QJsonObject {
        { QStringLiteral("text"), button->text() },
        { QStringLiteral("width"), button->width() },
        { QStringLiteral("height"), button->height() },
        { QStringLiteral("x"), button->x() },
        { QStringLiteral("y"), button->y() },
    };
}

// The most resident memory the process has had, from the kernel's count.
qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QJsonObject report(MainWindow &window)
{
    QJsonObject buttons;
    for (const QImageButton *button : window.findChildren<QImageButton *>())
        buttons.insert(button->objectName(), describeButton(button));
    return QJsonObject {
        { QStringLiteral("windowTitle"), window.windowTitle() },
        { QStringLiteral("productName"), windowLabel(window, Place::productName)->text() },
        { QStringLiteral("copyright"), windowLabel(window, Place::copyright)->text() },
        { QStringLiteral("title"), windowLabel(window, Place::featureName)->text() },
        { QStringLiteral("description"), windowLabel(window, Place::description)->text() },
        { QStringLiteral("buttons"), buttons },
        { QStringLiteral("peakKiB"), peakResidentKiB() },
    };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: launcher-probe PRODUCT-FOLDER [ACTION...]\n");
        return 2;
    }
    // As the program does: the product and the words in the user's
    // languages.
    const QStringList languages = QLocale::system().uiLanguages();
    QTranslator translator;
    installTranslation(translator, languages);
    MainWindow window(arguments.first(), languages);
    window.show();

    QTextStream out(stdout);
    for (const QString &action : arguments.mid(1)) {
        const QString name = action.section(QLatin1Char('='), 0, 0);
        const QString value = action.section(QLatin1Char('='), 1);
        QImageButton *button = window.findChild<QImageButton *>(value);
        if (name == QLatin1String("report")) {
            out << QJsonDocument(report(window)).toJson(QJsonDocument::Compact) << '\n';
        } else if (name == QLatin1String("grab")) {
            if (!window.grab().save(value, "PNG"))
                return 3;
        } else if (button && name == QLatin1String("hover")) {
            sendPointerEnter(button);
        } else if (button && name == QLatin1String("leave")) {
            sendPointerLeave(button);
        } else if (button && name == QLatin1String("click")) {
            button->click();
        } else if (button && name == QLatin1String("press")) {
            button->setDown(true);
        } else {
            std::fprintf(stderr, "launcher-probe: unknown action %s\n", qUtf8Printable(action));
            return 2;
        }
        out.flush();
    }
    return 0;
}
