#ifndef PREVIEWENVIRONMENT_H
#define PREVIEWENVIRONMENT_H

#include <QProcessEnvironment>
#include <QString>

// The environment a preview in language is drawn in: that of a user who
// reads it, with LANGUAGE for the launcher's choice of file and words and
// LANG for the locale, which fontconfig and the toolkit read (the faces they
// fall back to follow it). LC_ALL, LC_CTYPE and LC_MESSAGES, which would win
// over LANG, are left out. Empty language: this program's environment.
QProcessEnvironment previewEnvironment(const QString &language);

// The locale of a user of language: "ja_JP.UTF-8" for "ja", "C.UTF-8" for a
// language the toolkit does not know.
QString previewLocale(const QString &language);

#endif // PREVIEWENVIRONMENT_H
