/*
 * Walks its own copy of the text from left to right, adding up single-character widths, and
 * inserts line feeds into that same copy, restarting the count after each break.
 */
#include "descriptionwrapper.h"

#include <QFontMetrics>

DescriptionWrapper::DescriptionWrapper(const QFont &font, int width)
    : m_font(font)
    , m_width(width)
{
}

QString DescriptionWrapper::wrap(QString text) const
{
    const QFontMetrics metrics(m_font);
    int running = 0;
    int restart = 0;
    int i = 0;
    while (i < text.size() && text.at(i) != QChar(0)) {
        const QChar c = text.at(i);
        if (c.isDigit() && i > 0 && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('.')) {
            text.insert(i, QStringLiteral("\n\n"));
            running = 0;
            // Lands on the full stop, past both line feeds and the digit; meeting the digit again
            // would insert empty lines without end.
            restart = i + 3;
            i = restart;
            continue;
        }
        running += metrics.horizontalAdvance(c);
        if (running <= m_width) {
            ++i;
            continue;
        }
        int breakAt = -1;
        // Stops short of restart: breaking again at the space that opens a line would make no
        // progress.
        for (int j = i - 1; j > restart; --j) {
            if (text.at(j) == QLatin1Char(' ') || text.at(j) == QLatin1Char('.')) {
                breakAt = j;
                break;
            }
        }
        if (breakAt < 0) {
            // One word wider than the line: leave it too wide and go on.
            ++i;
            continue;
        }
        text.insert(breakAt, QLatin1Char('\n'));
        running = 0;
        restart = breakAt + 1;
        i = restart;
    }
    return text;
}
