#ifndef LANGUAGECHECK_H
#define LANGUAGECHECK_H

#include "textfitcheck.h"

#include <QList>
#include <QString>
#include <QStringList>

class CheckReport;

// The product in the languages of its users: the program's translations of
// the link words, the product's ProductConfig.<lang>.xml files, and which
// file and words a user of each language gets.
class LanguageCheck
{
public:
    // "de" for "ProductConfig.de.xml": the product's language files.
    static QStringList productLanguages(const QString &productDirectory);

    // The link words in English and in every translation beside this program.
    static QList<TextFitCheck::LinkWords> translatedLinkWords();

    // Every language the product ships: English, each translation beside
    // this program and each of the product's language files.
    static QStringList shippedLanguages(const QString &productDirectory);

    // What a user with these interface languages gets: the settings file
    // the launcher chooses (written to fileName) and the two link words.
    static TextFitCheck::LinkWords userLinkWords(const QString &productDirectory,
                                                 const QStringList &uiLanguages, QString *fileName);

    static void run(const QString &productDirectory, CheckReport &report);
};

#endif // LANGUAGECHECK_H
