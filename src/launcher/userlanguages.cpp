/*
 * Turns the user's interface languages into an order of search, and looks for the launcher's
 * translation file in that order. Each name is followed by its shorter forms, so a regional file
 * is preferred to the general one.
 */
#include "userlanguages.h"

#include <QCoreApplication>
#include <QFileInfo>

QStringList userLanguageCandidates(const QStringList &uiLanguages)
{
    QStringList candidates;
    for (QString name : uiLanguages) {
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        while (!name.isEmpty()) {
            if (!candidates.contains(name))
                candidates.append(name);
            // zh-Hant-TW yields zh_Hant_TW, zh_Hant and zh; a name already listed keeps its
            // earlier place.
            const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
            if (cut <= 0)
                break;
            name.truncate(cut);
        }
    }
    return candidates;
}

QString translationsDirectory()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/translations");
}

QString chosenTranslationFile(const QStringList &uiLanguages)
{
    for (const QString &language : userLanguageCandidates(uiLanguages)) {
        // English ends the search: for de, en, fr without a German file the result is empty, not
        // the French file.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
            return QString();
        QString file = translationsDirectory() + QLatin1String("/suite-launcher_") + language
                + QLatin1String(".qm");
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}
