/*
 * Turns the outcome of opening a settings file into one line for a person, using for each kind
 * just the fields that XmlPartner fills in for it.
 */
#include "xmlloadverdict.h"

QString XmlLoadVerdict::text() const
{
    switch (kind) {
    case Kind::NotInitialized:
        return QStringLiteral("not opened yet");
    case Kind::Opened:
        return QStringLiteral("well-formed XML with the root element <%1>").arg(foundRoot);
    case Kind::Created:
        return QStringLiteral("created holding an empty root element <%1>").arg(expectedRoot);
    case Kind::Missing:
        return QStringLiteral("missing");
    case Kind::NotReadable:
        return QStringLiteral("cannot be read (%1)").arg(message);
    case Kind::NotCreated:
        return QStringLiteral("missing, and it cannot be created (%1)").arg(message);
    case Kind::ParseError:
        // The message goes in last: arg fills the lowest marker left, so a "%2" inside the
        // parser's own text is not replaced by a number.
        return QStringLiteral("not well-formed XML: line %1, column %2: %3")
                .arg(line)
                .arg(column)
                .arg(message);
    case Kind::NestedTooDeep:
        return QStringLiteral("not read: %1, at line %2, column %3")
                .arg(message)
                .arg(line)
                .arg(column);
    case Kind::OtherRoot:
        return QStringLiteral("the root element is <%1>, not <%2>").arg(foundRoot, expectedRoot);
    }
    return QString();
}
