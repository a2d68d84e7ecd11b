#include "linebreaks.h"

#include <QFontMetrics>

void insertLineBreaks(QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    const QChar lineFeed(u'\n');
    qsizetype index = 0;
    qsizetype restart = 0; // where the running width last started from 0
    int running = 0;

    while (index < text.size() && !text.at(index).isNull()) {
        const QChar current = text.at(index);

        // "2." starts a numbered item: a blank line goes before its digit.
        if (index > 0 && current.isDigit() && index + 1 < text.size()
            && text.at(index + 1) == u'.') {
            text.insert(index, QString(2, lineFeed));
            running = 0;
            restart = index + 3;
            index = restart;
            continue;
        }

        running += metrics.horizontalAdvance(current);
        if (running <= width) {
            ++index;
            continue;
        }

        qsizetype breakPoint = -1;
        for (qsizetype back = index - 1; back > restart; --back) {
            const QChar candidate = text.at(back);
            if (candidate == u' ' || candidate == u'.') {
                breakPoint = back;
                break;
            }
        }
        if (breakPoint < 0) {
            // No space or full stop on this line (a long address, text
            // without spaces): break before the character that overflows,
            // unless it starts the line and is wider than the label alone.
            if (index == restart) {
                ++index;
                continue;
            }
            breakPoint = index;
        }

        text.insert(breakPoint, lineFeed);
        running = 0;
        restart = breakPoint + 1;
        index = restart;
    }
}
