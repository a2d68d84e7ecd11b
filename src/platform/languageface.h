#ifndef LANGUAGEFACE_H
#define LANGUAGEFACE_H

#include <QString>

// The face this system draws text of language in where the window's own
// faces lack its characters: fontconfig's sans-serif for that language, as
// its configuration orders the faces for it. Asked of the text's language
// rather than the user's locale, so that a Japanese description gets a
// Japanese face on a German desktop too. Empty for an empty language, where
// no installed face covers the language, or without fontconfig.
QString languageFallbackFace(const QString &language);

#endif // LANGUAGEFACE_H
