#ifndef XMLREPERTOIRE_P_H
#define XMLREPERTOIRE_P_H

// Private helper of XmlSettingsIo::serializeDocument. Not part of the
// library's interface.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace XmlSettingsIo {

// The characters that a file's encoding can hold: those that its encoder
// writes and its decoder reads back unchanged. The others must be written as
// character references, where XML has them.
class Repertoire
{
public:
    // name: the encoding's name as a declaration gives it ("ISO-8859-1").
    explicit Repertoire(const QByteArray &name);

    bool holds(char32_t codePoint) const;
    bool holdsAll(const QString &text) const;

private:
    enum class Known { Unicode, Latin1, Ascii, Other };
    Known known = Known::Other;
    QByteArray name;
    mutable QHash<char32_t, bool> asked;
};

} // namespace XmlSettingsIo

#endif // XMLREPERTOIRE_P_H
