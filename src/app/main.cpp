#include "mainwindow.h"
#include "userlanguages.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // The window's words in the user's language, when the program has it.
    const QStringList languages = QLocale::system().uiLanguages();
    QTranslator translator;
    installTranslation(translator, languages);

    // The product beside the program, in the user's languages. Lives until
    // the process ends, like everything it owns. Static, so that it stays
    // reachable after main returns and the leak checker of the sanitizer
    // build does not take it for a leak.
    static auto *window = new MainWindow(QCoreApplication::applicationDirPath(), languages);
    window->show();

    return app.exec();
}
