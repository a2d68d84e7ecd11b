#include "mainwindow.h"
#include "programfolder.h"
#include "userlanguages.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // The product is read from beside the program, and only from there.
    const QString folder = programFolder();
    if (folder.isEmpty()) {
        std::fputs("suite-launcher: the path of this program's folder is not valid UTF-8, so its "
                   "product cannot be named safely; rename the folder or move the program\n",
                   stderr);
        return 1;
    }

    // The window's words in the user's language, when the program has it.
    const QStringList languages = QLocale::system().uiLanguages();
    QTranslator translator;
    installTranslation(translator, languages);

    // The product beside the program, in the user's languages. Lives until
    // the process ends, like everything it owns. Static, so that it stays
    // reachable after main returns and the leak checker of the sanitizer
    // build does not take it for a leak.
    static auto *window = new MainWindow(folder, languages);
    window->show();

    return app.exec();
}
