#ifndef XMLSETTINGSIO_P_H
#define XMLSETTINGSIO_P_H

// Private helpers of XmlPartner: text forms, XML names and serializing. Not
// part of the library's interface.

#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QString>

namespace XmlSettingsIo {

// The deepest nesting of elements that a document may have, the root element
// being level 1. The toolkit's serializer recurses once per level (a stack
// overflow near 4,500 levels on an 8 MB stack) and its cost grows with the
// square of the depth; no settings file comes anywhere near this.
constexpr int MaxNestingDepth = 256;

// Reads from device into bytes what the parser needs to judge the document:
// all of it, or up to its first error (so an endless device ends too; the
// first MiB is read whole). False when elements nest deeper than
// MaxNestingDepth, with line and column telling where. A quick byte scan
// clears most documents; where it cannot, a stream reader checks the depth:
// it keeps no stack of its own.
bool readNotTooDeep(QIODevice &device, QByteArray &bytes, qint64 &line, qint64 &column);

// Parses bytes into document as settings files are parsed (namespace
// processing off). On an error, the line and column are where it is in the
// file and the document holds what the parser built before it: a byte that is
// no character of the file's encoding is reported where it stands (the
// toolkit's parser reports it where decoding began, having built nothing).
bool parseSettings(const QByteArray &bytes, QDomDocument &document, QString &errorText,
                   qint64 &line, qint64 &column);

// The nesting level of node: 1 for the root element, 0 for the document.
int levelOf(const QDomNode &node);

// The text form of a double: the C library's %g at precision 6 in the C
// locale ("0.5", "0.333333", "1e+06", "1e-05", "-0").
QString formatDouble(double value);

// True when name can be the tag name of an element that the XML parser (with
// namespace processing off, as files are read) reads back as this same name.
bool isXmlName(const QString &name);

// Serializes the document for saving: QDomNode::save with an indentation
// of 4, encoded in the encoding that the document's XML declaration names
// (UTF-8 without one); no BOM. A character in element text or an attribute
// value that the encoding cannot hold is written as a character reference.
// Returns false, leaving bytes untouched, when the bytes would not read back
// as the same text (such a character in a comment, an instruction or a name,
// where XML has no reference; a lone surrogate; an encoding unknown here),
// when they would not parse again, or when the document nests deeper than
// MaxNestingDepth. A document declared "UTF-16" is written big-endian, with
// a byte-order mark, where the file bytes it replaces are (so that the file
// can be overwritten in place), else little-endian.
bool serializeDocument(const QDomDocument &document, QByteArray &bytes,
                       const QByteArray &replacing = QByteArray());

} // namespace XmlSettingsIo

#endif // XMLSETTINGSIO_P_H
