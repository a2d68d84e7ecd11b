#ifndef MISSINGGLYPHS_H
#define MISSINGGLYPHS_H

#include <QFont>
#include <QString>

// The characters of text that no face of this machine draws in font, with
// every face the toolkit falls back to: they show as boxes. Each once, in
// the order the text first has them; empty when every one is drawn.
QString missingCharacters(const QFont &font, const QString &text);

// The first of those characters, enough to recognise the script, followed
// by "…" where there are more: a description may lack hundreds.
QString firstCharacters(const QString &characters);

#endif // MISSINGGLYPHS_H
