/*
 * Picks the compiled translation that best fits the user's interface languages and installs it.
 * installTranslation asks chosenTranslationFile, which tries the names from userLanguageCandidates
 * in order as files in translationsDirectory. An empty path means that the texts stay as written
 * in the source.
 */
#include "userlanguages.h"

#include "programfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

QStringList userLanguageCandidates(const QStringList &uiLanguages)
{
    QStringList candidates;
    for (QString name : uiLanguages) {
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        while (!name.isEmpty()) {
            // A shared base keeps its first place: "de-AT", "de-DE" gives "de_AT", "de", "de_DE".
            if (!candidates.contains(name))
                candidates.append(name);
            const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
            if (cut <= 0)
                break;
            name.truncate(cut);
        }
    }
    return candidates;
}

namespace {

const QLatin1String translationPrefix("suite-launcher_");
const QLatin1String translationSuffix(".qm");

} // namespace

QString translationFileName(const QString &language)
{
    return translationPrefix + language + translationSuffix;
}

QString translationLanguage(const QString &fileName)
{
    if (!fileName.startsWith(translationPrefix) || !fileName.endsWith(translationSuffix))
        return QString();
    // For "suite-launcher_de.qm", 20 - 15 - 3 leaves the two characters "de".
    return fileName.mid(translationPrefix.size(),
                        fileName.size() - translationPrefix.size() - translationSuffix.size());
}

QString translationsDirectory()
{
    // None from a folder whose path is not the program's (see programFolder).
    const QString folder = programFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String("/translations");
}

QString chosenTranslationFile(const QStringList &uiLanguages)
{
    for (const QString &language : userLanguageCandidates(uiLanguages)) {
        // Ends the search before any file is looked up: "en-GB", "de" gives no file even where a
        // German one exists.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
            return QString();
        if (translationsDirectory().isEmpty())
            return QString();
        QString file = translationsDirectory() + QLatin1Char('/') + translationFileName(language);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

bool installTranslation(QTranslator &translator, const QStringList &uiLanguages)
{
    const QString translation = chosenTranslationFile(uiLanguages);
    // The application does not take ownership, so translator must outlive its use.
    return !translation.isEmpty() && translator.load(translation)
            && QCoreApplication::installTranslator(&translator);
}
