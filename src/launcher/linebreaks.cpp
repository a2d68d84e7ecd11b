#include "linebreaks.h"

#include <QFontMetrics>
#include <QList>

void insertLineBreaks(QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    // The walk runs over the text as given and notes where line feeds go;
    // they are put in at the end. Inserting each at once moved the rest of
    // the text every time: a long description took time in the square of its
    // length.
    QList<qsizetype> lineFeeds; // each goes before the character at that index
    qsizetype index = 0;
    qsizetype restart = 0; // where the running width last started from 0
    qint64 running = 0; // wide enough for any sum of int advances here

    while (index < text.size() && !text.at(index).isNull()) {
        const QChar current = text.at(index);

        // "2." starts a numbered item: a blank line goes before its digit.
        if (index > 0 && current.isDigit() && index + 1 < text.size()
            && text.at(index + 1) == u'.') {
            lineFeeds << index << index;
            running = 0;
            restart = index + 1;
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

        lineFeeds << breakPoint;
        running = 0;
        restart = breakPoint;
        index = restart;
    }

    if (lineFeeds.isEmpty())
        return;
    QString wrapped;
    wrapped.reserve(text.size() + lineFeeds.size());
    qsizetype from = 0;
    for (const qsizetype at : lineFeeds) {
        wrapped += QStringView(text).mid(from, at - from);
        wrapped += u'\n';
        from = at;
    }
    wrapped += QStringView(text).mid(from);
    text = wrapped;
}
