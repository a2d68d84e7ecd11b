#ifndef USERLANGUAGES_H
#define USERLANGUAGES_H

#include <QString>
#include <QStringList>

class QTranslator;

// The language names to look for, in the order of the user's interface
// languages and, within each, most specific first: "pt-BR", "de" gives
// "pt_BR", "pt", "de". Names use "_" as file names do.
QStringList userLanguageCandidates(const QStringList &uiLanguages);

// The folder of the program's compiled translations, beside the program.
QString translationsDirectory();

// The file name of the program's translation into language ("de" gives
// "suite-launcher_de.qm"), and the language of such a file name, empty for
// any other name.
QString translationFileName(const QString &language);
QString translationLanguage(const QString &fileName);

// The program's translation for the first of the user's languages that it
// has, from translationsDirectory(); English, the language the program is
// written in, counts as had. Empty when English (or nothing) comes first.
QString chosenTranslationFile(const QStringList &uiLanguages);

// Loads that translation into translator and installs it for the
// application; false, and nothing installed, when there is none to load.
bool installTranslation(QTranslator &translator, const QStringList &uiLanguages);

#endif // USERLANGUAGES_H
