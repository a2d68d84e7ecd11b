#include "formattext.h"

#include <utility>

namespace FormatText {

QString xml(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe, which no attribute here is
    // quoted with; line breaks would be folded by a reader.
    escaped.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    escaped.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    return escaped;
}

QString desktopValue(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            escaped += c;
        }
    }
    // A reader strips the white space after '='.
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QLatin1String("\\s"));
    return escaped;
}

QString roff(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    escaped.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A control character at a line's start would make it a request.
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QLatin1String("\\&"));
    return escaped;
}

QString cmakeArgument(const QString &text)
{
    QString level;
    // The closing bracket must not occur earlier, nor begin inside the text.
    while ((text + QLatin1Char(']')).contains(QLatin1Char(']') + level + QLatin1Char(']')))
        level += QLatin1Char('=');
    // A bracket argument drops a line break right after its opening.
    const QString lead = text.startsWith(QLatin1Char('\n')) ? QStringLiteral("\n") : QString();
    return QLatin1Char('[') + level + QLatin1Char('[') + lead + text + QLatin1Char(']') + level
            + QLatin1Char(']');
}

QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() > width)
            lines.append(std::exchange(line, word));
        else
            line += QLatin1Char(' ') + word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace FormatText
