/*
 * Works out which settings file and link words the users of each language get, and notes the
 * outcome in the report. The languages come from the product's own files and from the translations
 * that load beside the program; shippedLanguages joins the two, and run then has userLinkWords
 * read the product for each one alone. Translators are installed for the whole application and
 * taken out again after use, so the words listed as English are English only if the caller has no
 * translator installed.
 */
#include "languagecheck.h"

#include "checkreport.h"
#include "product.h"
#include "productlayout.h"
#include "userlanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

QStringList LanguageCheck::productLanguages(const QString &productDirectory)
{
    QStringList languages;
    // Folders and dangling links are listed as well, so a language file that cannot be opened
    // still counts as a language and run can say that it was passed over.
    const QStringList files =
            QDir(productDirectory)
                    .entryList({ ProductLayout::configFileName(QStringLiteral("*")) },
                               QDir::AllEntries | QDir::System, QDir::Name);
    for (const QString &file : files)
        languages.append(file.section(QLatin1Char('.'), 1, -2));
    return languages;
}

QList<TextFitCheck::LinkWords> LanguageCheck::translatedLinkWords()
{
    // English has to be read here, before the loop installs its first translator.
    QList<TextFitCheck::LinkWords> all = {
        { QStringLiteral("en"), Product::defaultPurchaseText(), Product::defaultHomepageText() },
    };
    // QDir("") would list the working folder.
    const QStringList files = translationsDirectory().isEmpty()
            ? QStringList()
            : QDir(translationsDirectory())
                      .entryList({ translationFileName(QStringLiteral("*")) }, QDir::Files,
                                 QDir::Name);
    for (const QString &file : files) {
        QTranslator translator;
        if (!translator.load(translationsDirectory() + QLatin1Char('/') + file))
            continue;
        QCoreApplication::installTranslator(&translator);
        all.append({ translationLanguage(file), Product::defaultPurchaseText(),
                     Product::defaultHomepageText() });
        // Taken out before the next file loads, so that a text missing from one translation falls
        // back to the English source and not to the language before it.
        QCoreApplication::removeTranslator(&translator);
    }
    return all;
}

QStringList LanguageCheck::shippedLanguages(const QString &productDirectory)
{
    QStringList languages;
    for (const TextFitCheck::LinkWords &words : translatedLinkWords())
        languages.append(words.language);
    for (const QString &language : productLanguages(productDirectory)) {
        if (!languages.contains(language))
            languages.append(language);
    }
    return languages;
}

// fileName is written without a check, so it must point to a string.
TextFitCheck::LinkWords LanguageCheck::userLinkWords(const QString &productDirectory,
                                                     const QStringList &uiLanguages,
                                                     QString *fileName)
{
    // The product as the launcher reads it for these languages, with the
    // translation the program would install for them.
    QTranslator translator;
    const bool translated = installTranslation(translator, uiLanguages);
    const Product product = Product::read(productDirectory, uiLanguages);
    if (translated)
        QCoreApplication::removeTranslator(&translator);
    *fileName = product.configFileName();
    TextFitCheck::LinkWords chosen;
    // value(0) gives an empty string when there is no candidate, which the test below turns into
    // "en".
    chosen.language = userLanguageCandidates(uiLanguages).value(0);
    // The C locale, or none: the program's own English.
    if (chosen.language.isEmpty() || chosen.language == QLatin1String("C")
        || chosen.language == QLatin1String("POSIX"))
        chosen.language = QStringLiteral("en");
    chosen.purchase = product.purchaseText();
    chosen.homepage = product.homepageText();
    return chosen;
}

void LanguageCheck::run(const QString &productDirectory, CheckReport &report)
{
    report.beginSection(QStringLiteral("Languages"));
    // What a user whose first interface language is each of these sees.
    const QStringList own = productLanguages(productDirectory);
    for (const QString &language : shippedLanguages(productDirectory)) {
        QString fileName;
        const TextFitCheck::LinkWords words =
                userLinkWords(productDirectory, { language }, &fileName);
        const QString languageFile = ProductLayout::configFileName(language);
        const QString line = QStringLiteral("%1: %2, \"%3\" and \"%4\"")
                                     .arg(language, fileName, words.purchase, words.homepage);
        // If ProductConfig.de.xml exists but another file was chosen, "de" gets the passed over
        // note. A language known only from a translation has no file of its own, so another file
        // is an ordinary choice there. The arg call below fills the added literal alone, so a "%1"
        // in the link words stays as it is.
        if (fileName != languageFile && own.contains(language))
            report.note(CheckCode::LanguageFilePassedOver,
                        line
                                + QStringLiteral(" (%1 does not open and is passed over)")
                                          .arg(languageFile),
                        { languageFile });
        else
            report.note(CheckCode::LanguageFileChosen, line, { fileName });
    }
}
