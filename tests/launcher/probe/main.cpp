// Builds the launcher window from the directory the probe was copied into, with
// the translation of the user's language from translations/ there, and
// carries out the actions named on its command line, in order:
//   report            print the window's visible state as one JSON line
//   grab=FILE         save the window as it paints, to FILE (PNG)
//   hover=BUTTON      the pointer enters BUTTON (object name)
//   leave=BUTTON      the pointer leaves BUTTON
//   click=BUTTON      a full click on BUTTON
//   press=BUTTON      holds BUTTON down
//   copy=FROM,TO      replaces the file TO with FROM (to change a picture
//                     while the window is open)
#include "mainwindow.h"
#include "qimagebutton.h"
#include "userlanguages.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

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

QJsonObject report(MainWindow &window)
{
    QJsonObject buttons;
    for (const QImageButton *button : window.findChildren<QImageButton *>())
        buttons.insert(button->objectName(), describeButton(button));
    return QJsonObject {
        { QStringLiteral("windowTitle"), window.windowTitle() },
        { QStringLiteral("productName"), window.plblProductName->text() },
        { QStringLiteral("copyright"), window.plblCopyright->text() },
        { QStringLiteral("title"), window.plblTitle->text() },
        { QStringLiteral("description"), window.plblDescription->text() },
        { QStringLiteral("descriptionIsRich"),
          window.plblDescription->textFormat() == Qt::RichText
                  || (window.plblDescription->textFormat() == Qt::AutoText
                      && Qt::mightBeRichText(window.plblDescription->text())) },
        { QStringLiteral("buttons"), buttons },
    };
}

void sendPointerEvent(QImageButton *button, bool enter)
{
    if (enter) {
        const QPointF inside(1, 1);
        QEnterEvent event(inside, button->mapTo(button->window(), inside),
                          button->mapToGlobal(inside));
        QApplication::sendEvent(button, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // As the program does: the link words in the user's language.
    QTranslator translator;
    const QString translation = chosenTranslationFile(QLocale::system().uiLanguages());
    if (!translation.isEmpty() && translator.load(translation))
        QCoreApplication::installTranslator(&translator);
    MainWindow window;
    window.show();

    QTextStream out(stdout);
    const QStringList actions = app.arguments().mid(1);
    for (const QString &action : actions) {
        const QString name = action.section(QLatin1Char('='), 0, 0);
        const QString value = action.section(QLatin1Char('='), 1);
        QImageButton *button = window.findChild<QImageButton *>(value);
        if (name == QLatin1String("report")) {
            out << QJsonDocument(report(window)).toJson(QJsonDocument::Compact) << '\n';
        } else if (name == QLatin1String("grab")) {
            if (!window.grab().save(value, "PNG"))
                return 3;
        } else if (name == QLatin1String("copy")) {
            const QString from = value.section(QLatin1Char(','), 0, 0);
            const QString to = value.section(QLatin1Char(','), 1);
            QFile::remove(to);
            if (!QFile::copy(from, to))
                return 3;
        } else if (button && name == QLatin1String("hover")) {
            sendPointerEvent(button, true);
        } else if (button && name == QLatin1String("leave")) {
            sendPointerEvent(button, false);
        } else if (button && name == QLatin1String("click")) {
            button->click();
        } else if (button && name == QLatin1String("press")) {
            button->setDown(true);
        } else {
            std::fprintf(stderr, "launcher-probe: unknown action %s\n", qPrintable(action));
            return 2;
        }
        out.flush();
    }
    return 0;
}
