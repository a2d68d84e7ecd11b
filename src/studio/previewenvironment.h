#ifndef PREVIEWENVIRONMENT_H
#define PREVIEWENVIRONMENT_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The environment a preview in language is drawn in: that of a user who
// reads it, with LANGUAGE for the launcher's choice of file and words and
// LANG for the locale, which fontconfig and the toolkit read (the faces they
// fall back to follow it). LC_ALL, LC_CTYPE and LC_MESSAGES, which would win
// over LANG, are left out. Empty language: this program's environment.
QProcessEnvironment previewEnvironment(const QString &language);

// The locale of a user of language: "ja_JP.UTF-8" for "ja", "C.UTF-8" for a
// language the toolkit does not know.
QString previewLocale(const QString &language);

// The interface languages the toolkit gives a program started in
// previewEnvironment(language): the language as written, then the forms
// the toolkit derives from it ("de", "de-Latn-DE", "de-DE"). Empty
// language: this program's own.
QStringList previewUiLanguages(const QString &language);

// What a drawing program takes from its locale for good: fontconfig reads
// the locale's language once, and the toolkit keeps the faces it found for
// it, so previews whose languages are answered the same face (fontconfig's
// sans-serif for that language: the face of any text not in the window's
// measured faces, and the one its texts fall back to) can share a program,
// and others cannot. A language no installed face covers shares with none.
QString previewFaceGroup(const QString &language);

#endif // PREVIEWENVIRONMENT_H
