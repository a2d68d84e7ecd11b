/*
 * Turns a preview's language into settings for its drawing program: the environment, the languages
 * to look for in order of preference, and a key that is the same for languages sharing a fallback
 * face. An empty language stands for the system's own.
 */
#include "previewenvironment.h"

#include "languageface.h"

#include <QLocale>

QString previewLocale(const QString &language)
{
    // "de" gives "de_DE.UTF-8"; a name QLocale does not know becomes "C.UTF-8".
    const QLocale locale(language);
    const QString name = locale.language() == QLocale::C ? QStringLiteral("C") : locale.name();
    return name + QLatin1String(".UTF-8");
}

QProcessEnvironment previewEnvironment(const QString &language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (language.isEmpty())
        return environment;
    // These take precedence over LANG, so an inherited one would hide the language set below.
    for (const char *overriding : { "LC_ALL", "LC_CTYPE", "LC_MESSAGES" })
        environment.remove(QLatin1String(overriding));
    environment.insert(QStringLiteral("LANG"), previewLocale(language));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    return environment;
}

QStringList previewUiLanguages(const QString &language)
{
    if (language.isEmpty())
        return QLocale::system().uiLanguages();
    QString written = language;
    // uiLanguages() writes hyphens, so "de_AT" must become "de-AT" for contains() to catch the
    // repeat.
    written.replace(QLatin1Char('_'), QLatin1Char('-'));
    QStringList languages = { written };
    for (const QString &derived : QLocale(language).uiLanguages()) {
        if (!languages.contains(derived))
            languages.append(derived);
    }
    return languages;
}

QString previewFaceGroup(const QString &language)
{
    // fontconfig takes the C locale for English.
    QString name = language.isEmpty() ? QLocale::system().name() : language;
    if (QLocale(name).language() == QLocale::C)
        name = QStringLiteral("en");
    // No face covers the language: the toolkit's own fallback then follows
    // the program's locale, so the language keeps a program of its own.
    const QString face = languageFallbackFace(name);
    return face.isEmpty() ? QLatin1String("language ") + name : face;
}
