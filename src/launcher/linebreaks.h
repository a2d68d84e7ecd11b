#ifndef LINEBREAKS_H
#define LINEBREAKS_H

#include <QFont>
#include <QString>

// Inserts line feeds into text so that no line is wider than width pixels,
// measuring one character at a time without kerning. Breaks go before a
// space or full stop, which then starts the next line; a digit followed by a
// full stop starts a numbered item after a blank line. The walk stops at the
// first U+0000.
void insertLineBreaks(QString &text, const QFont &font, int width);

#endif // LINEBREAKS_H
