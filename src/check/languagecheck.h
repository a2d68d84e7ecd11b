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

    static void run(const QString &productDirectory, CheckReport &report);
};

#endif // LANGUAGECHECK_H
