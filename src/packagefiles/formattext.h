#ifndef FORMATTEXT_H
#define FORMATTEXT_H

#include <QString>
#include <QStringList>

// A decoded value made safe for each format the package is written in.
// Values reach these on one line; each format's escape still takes any
// character, so that nothing a value holds can end its line, key or
// element.
namespace FormatText {

// Element content and attribute values of XML.
QString xml(const QString &text);
// A desktop entry's string value: backslash escapes, on one line.
QString desktopValue(const QString &text);
// Text inside a line of a manual page (roff): no request, no escape.
QString roff(const QString &text);
// A CMake bracket argument, read back as the text whatever it holds.
QString cmakeArgument(const QString &text);
// Words in lines of at most width characters (one longer word alone);
// lines joined with "\n".
QStringList wrapped(const QString &text, int width);

} // namespace FormatText

#endif // FORMATTEXT_H
