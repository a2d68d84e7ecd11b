#include "mainwindow.h"
#include "userlanguages.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // The link words in the user's language, when the program has it.
    QTranslator translator;
    const QString translation = chosenTranslationFile(QLocale::system().uiLanguages());
    if (!translation.isEmpty() && translator.load(translation))
        QCoreApplication::installTranslator(&translator);

    // Lives until the process ends, like everything it owns. Static, so that
    // it stays reachable after main returns and the leak checker of the
    // sanitizer build does not take it for a leak.
    static auto *window = new MainWindow(nullptr);
    window->show();

    return app.exec();
}
