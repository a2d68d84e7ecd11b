#include "languagecheck.h"

#include "checkreport.h"
#include "productlayout.h"
#include "mainwindow.h"
#include "productconfiguration.h"
#include "userlanguages.h"
#include "xmlpartner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

QStringList LanguageCheck::productLanguages(const QString &productDirectory)
{
    QStringList languages;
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
    QList<TextFitCheck::LinkWords> all = {
        { QStringLiteral("en"), MainWindow::defaultPurchaseText(),
          MainWindow::defaultHomepageText() },
    };
    const QString prefix = QStringLiteral("suite-launcher_");
    const QStringList files =
            QDir(translationsDirectory())
                    .entryList({ prefix + QLatin1String("*.qm") }, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        QTranslator translator;
        if (!translator.load(translationsDirectory() + QLatin1Char('/') + file))
            continue;
        QCoreApplication::installTranslator(&translator);
        all.append({ file.mid(prefix.size()).chopped(3), MainWindow::defaultPurchaseText(),
                     MainWindow::defaultHomepageText() });
        QCoreApplication::removeTranslator(&translator);
    }
    return all;
}

void LanguageCheck::run(const QString &productDirectory, CheckReport &report)
{
    report.beginSection(QStringLiteral("Languages"));
    const QList<TextFitCheck::LinkWords> translations = translatedLinkWords();
    QStringList languages;
    for (const TextFitCheck::LinkWords &words : translations)
        languages.append(words.language);
    for (const QString &language : productLanguages(productDirectory)) {
        if (!languages.contains(language))
            languages.append(language);
    }

    // What a user whose first interface language is each of these sees.
    for (const QString &language : languages) {
        const ProductConfiguration configuration =
                openProductConfiguration(productDirectory, { language });
        QString purchase;
        QString homepage;
        configuration.document->ReadConfigString(QStringLiteral("PurchaseText"), purchase);
        configuration.document->ReadConfigString(QStringLiteral("HomepageText"), homepage);
        // The translation the program would choose for this language.
        const QString translation = chosenTranslationFile({ language });
        const QString translated = translation.isEmpty()
                ? QStringLiteral("en")
                : QFileInfo(translation).completeBaseName().mid(15);
        for (const TextFitCheck::LinkWords &words : translations) {
            if (words.language != translated)
                continue;
            if (purchase.isEmpty())
                purchase = words.purchase;
            if (homepage.isEmpty())
                homepage = words.homepage;
        }
        const QString own = ProductLayout::configFileName(language);
        QString line = QStringLiteral("%1: %2, \"%3\" and \"%4\"")
                               .arg(language, configuration.fileName, purchase, homepage);
        if (configuration.fileName != own && productLanguages(productDirectory).contains(language))
            line += QStringLiteral(" (%1 does not open and is passed over)").arg(own);
        report.note(line);
    }
}
