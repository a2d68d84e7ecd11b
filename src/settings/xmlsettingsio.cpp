#include "xmlsettingsio_p.h"

#include "xmlnestingbound_p.h"
#include "xmlrepertoire_p.h"

#include <QDomNode>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>
#include <QXmlStreamReader>

#include <charconv>
#include <optional>
#include <vector>

namespace XmlSettingsIo {

QString formatDouble(double value)
{
    // std::to_chars in general form is defined as printf's %g in the C
    // locale. QString::arg(double) differs from it for negative zero ("0"
    // instead of "-0") and for exact decimal ties (it rounds half up where
    // the C library rounds half to even: 4913965 is "4.91396e+06").
    char buffer[64];
    const std::to_chars_result result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (result.ec != std::errc())
        return QString::number(value, 'g', 6);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

namespace {

// Names of ASCII letters, digits, "_", "-" and "." that start with a letter
// or "_": XML names by any version of the rules, and what nearly every
// setting is called. Asking the parser costs a document each time.
bool isPlainAsciiName(const QString &name)
{
    const auto letter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    if (!letter(name.front().unicode()))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!letter(u) && !(u >= u'0' && u <= u'9') && u != u'-' && u != u'.')
            return false;
    }
    return true;
}

} // namespace

bool isXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    if (isPlainAsciiName(name))
        return true;
    // Ask the parser that reads the files: a name is good when an empty
    // element of that name parses and comes back with exactly that name.
    QDomDocument probe;
    if (!probe.setContent(QLatin1Char('<') + name + QLatin1String("/>"), false))
        return false;
    return probe.documentElement().tagName() == name;
}

namespace {

// Reads up to 16 KiB more from device into bytes; what was read is also in
// chunk. False at the end (or an error). Through a buffer of its own: a read
// of a QByteArray allocates its full size each time, even for the end.
bool readMore(QIODevice &device, QByteArray &bytes, QByteArrayView &chunk)
{
    char buffer[1 << 14];
    const qint64 n = device.read(buffer, sizeof buffer);
    if (n <= 0)
        return false;
    const qsizetype start = bytes.size();
    bytes.append(buffer, qsizetype(n));
    chunk = QByteArrayView(bytes).sliced(start);
    return true;
}

} // namespace

bool readNotTooDeep(QIODevice &device, QByteArray &bytes, qint64 &line, qint64 &column)
{
    bytes.clear();
    QByteArrayView chunk;
    // A byte scan proves most files shallow at a fraction of the cost of the
    // stream reader, which is asked only when the scan cannot tell. Up to a
    // size only: past it, the reader goes on as below, so that a broken
    // endless device is not read on while its error goes unnoticed.
    constexpr qsizetype scanLimit = qsizetype(1) << 20;
    NestingBound bound;
    while (bytes.size() < scanLimit) {
        if (!readMore(device, bytes, chunk)) {
            if (bound.provesAtMost(MaxNestingDepth))
                return true;
            break;
        }
        bound.scan(bytes);
        if (!bound.provesAtMost(MaxNestingDepth))
            break;
    }

    QXmlStreamReader reader;
    reader.setNamespaceProcessing(false); // as the files are parsed
    reader.addData(bytes);
    int level = 0;
    for (;;) {
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (++level > MaxNestingDepth) {
                    line = reader.lineNumber();
                    column = reader.columnNumber();
                    return false;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                --level;
            }
        }
        // The end of the document, or an error that the parser will report
        // from the bytes read so far: nothing after it matters.
        if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return true;
        if (!readMore(device, bytes, chunk))
            return true;
        reader.addData(chunk.toByteArray());
    }
}

namespace {

// A decoder for the file as the parser decodes it (a byte-order mark, the
// encoding its declaration names, UTF-8 otherwise) that turns every invalid
// sequence into U+0000.
QStringDecoder decoderFor(const QByteArray &bytes)
{
    constexpr auto flags = QStringConverter::Flag::ConvertInvalidToNull;
    if (bytes.startsWith("\xef\xbb\xbf"))
        return QStringDecoder(QStringConverter::Utf8, flags);
    const std::optional<QStringConverter::Encoding> wide =
            QStringConverter::encodingForData(bytes, u'<');
    if (wide && *wide != QStringConverter::Utf8)
        return QStringDecoder(*wide, flags);
    static const QRegularExpression declaration(
            QStringLiteral("^<\\?xml[^>]*?encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(256)));
    if (match.hasMatch()) {
        QStringDecoder named(match.captured(1).toLatin1().constData(), flags);
        if (named.isValid())
            return named;
    }
    return QStringDecoder(QStringConverter::Utf8, flags);
}

} // namespace

bool parseSettings(const QByteArray &bytes, QDomDocument &document, QString &errorText,
                   qint64 &line, qint64 &column)
{
    int errorLine = 0;
    int errorColumn = 0;
    if (document.setContent(bytes, false, &errorText, &errorLine, &errorColumn))
        return true;
    line = errorLine;
    column = errorColumn;

    // The parser decodes all that follows the declaration at once: a bad byte
    // anywhere fails it there. Find the byte, and parse what precedes it.
    QStringDecoder decoder = decoderFor(bytes);
    if (!decoder.isValid())
        return false;
    const QString text = decoder.decode(bytes);
    const qsizetype bad = text.indexOf(QChar(0));
    if (!decoder.hasError() || bad < 0)
        return false;
    const QString before = text.left(bad);
    QDomDocument partial;
    QString partialError;
    int partialLine = 0;
    int partialColumn = 0;
    partial.setContent(before, false, &partialError, &partialLine, &partialColumn);
    document = partial;

    // An error of its own before the bad byte comes first; the end of the text
    // cut there is none.
    QXmlStreamReader reader(before);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.error() != QXmlStreamReader::NoError
        && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        errorText = partialError;
        line = partialLine;
        column = partialColumn;
        return false;
    }
    line = 1 + before.count(QLatin1Char('\n'));
    column = bad - before.lastIndexOf(QLatin1Char('\n'));
    return false;
}

int levelOf(const QDomNode &node)
{
    int level = 0;
    for (QDomNode up = node; !up.isNull() && up.isElement(); up = up.parentNode())
        ++level;
    return level;
}

namespace {

// Calls visit(node, level) for every node below top, in document order,
// without recursion (documents here may be as deep as MaxNestingDepth, and
// their nodes as many as a file holds).
template<typename Visit>
void forEachNode(const QDomNode &top, Visit visit)
{
    QDomNode node = top.firstChild();
    int level = 1;
    while (!node.isNull()) {
        visit(node, level);
        if (!node.firstChild().isNull()) {
            node = node.firstChild();
            ++level;
            continue;
        }
        while (node != top && node.nextSibling().isNull()) {
            node = node.parentNode();
            --level;
        }
        if (node == top)
            break;
        node = node.nextSibling();
    }
}

bool deeperThanAllowed(const QDomDocument &document)
{
    bool deep = false;
    forEachNode(document, [&deep](const QDomNode &node, int level) {
        if (level > MaxNestingDepth && node.isElement())
            deep = true;
    });
    return deep;
}

// Values longer than this are escaped here instead of by the toolkit's
// serializer, which replaces one character at a time in place: quadratic in
// the length of the value (a million "&" take minutes).
constexpr qsizetype LongValue = 1024;
constexpr char16_t MarkerStart = 0xFDD0;
constexpr char16_t MarkerEnd = 0xFDD1;

// "&#x20AC;"
QString characterReference(char32_t codePoint)
{
    return QLatin1String("&#x") + QString::number(uint(codePoint), 16).toUpper() + QLatin1Char(';');
}

// The serializer's escaping of element text (attribute = false) and of
// attribute values, done in one pass. With a repertoire, every character that
// it does not hold becomes a character reference.
QString escapeValue(const QString &value, bool attribute, const Repertoire *repertoire)
{
    QString out;
    out.reserve(value.size() + value.size() / 4);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'&') {
            out += QLatin1String("&amp;");
        } else if (c == u'>' && i >= 2 && value.at(i - 1) == u']' && value.at(i - 2) == u']') {
            out += QLatin1String("&gt;");
        } else if (c == u'\r') {
            out += QLatin1String("&#xd;");
        } else if (attribute && c == u'"') {
            out += QLatin1String("&quot;");
        } else if (attribute && c == u'\n') {
            out += QLatin1String("&#xa;");
        } else if (attribute && c == u'\t') {
            out += QLatin1String("&#x9;");
        } else if (repertoire && !c.isSurrogate() && !repertoire->holds(c.unicode())) {
            out += characterReference(c.unicode());
        } else if (repertoire && c.isHighSurrogate() && i + 1 < value.size()
                   && value.at(i + 1).isLowSurrogate()) {
            const char32_t codePoint = QChar::surrogateToUcs4(c, value.at(i + 1));
            if (repertoire->holds(codePoint)) {
                out += c;
                out += value.at(i + 1);
            } else {
                out += characterReference(codePoint);
            }
            ++i;
        } else {
            // A lone surrogate stays: no reference can stand for it, and the
            // encoder refuses it.
            out += c;
        }
    }
    return out;
}

// Values that are escaped here rather than by the toolkit's serializer: long
// ones, and those holding characters the file's encoding lacks.
bool needsOwnEscaping(const QString &value, const Repertoire *repertoire)
{
    return value.size() > LongValue || (repertoire && !repertoire->holdsAll(value));
}

bool hasOwnEscaping(const QDomDocument &document, const Repertoire *repertoire)
{
    bool found = false;
    forEachNode(document, [&found, repertoire](const QDomNode &node, int) {
        if (found)
            return;
        if (node.isText() && needsOwnEscaping(node.nodeValue(), repertoire))
            found = true;
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count() && !found; ++i)
            found = needsOwnEscaping(attributes.item(i).nodeValue(), repertoire);
    });
    return found;
}

// QDomNode::save into text, with the stream set to UTF-8 as a file's would be;
// encoding becomes the one the serializer chose for the file.
void SaveToText(const QDomDocument &document, QString &text, QStringConverter::Encoding &encoding)
{
    text.clear();
    QTextStream stream(&text);
    stream.setEncoding(QStringConverter::Utf8);
    document.save(stream, 4);
    stream.flush();
    encoding = stream.encoding();
}

QString markerText(qsizetype index)
{
    return QChar(MarkerStart) + QString::number(index) + QChar(MarkerEnd);
}

// Replaces every marker in text by its escaped value, in one pass. False when
// the markers are not exactly the ones put in (the document itself held the
// marker character).
bool splice(const QString &text, const QStringList &values, QString &out)
{
    if (text.count(QChar(MarkerStart)) != values.size())
        return false;
    std::vector<bool> used(size_t(values.size()), false);
    out.clear();
    out.reserve(text.size() + values.size() * LongValue);
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(QChar(MarkerStart), from);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(QChar(MarkerEnd), start);
        bool ok = false;
        const qsizetype index = end < 0 ? -1 : text.mid(start + 1, end - start - 1).toLongLong(&ok);
        if (!ok || index < 0 || index >= values.size() || used[size_t(index)])
            return false;
        used[size_t(index)] = true;
        out += QStringView(text).mid(from, start - from);
        out += values.at(index);
        from = end + 1;
    }
    out += QStringView(text).mid(from);
    return true;
}

// Serializes as QDomNode::save does, with some values escaped here (see
// needsOwnEscaping): they are replaced by markers in a copy of the document
// and spliced into its serialization. A repertoire: characters it lacks in
// element text and attribute values become character references; CDATA that
// holds such characters is written as text (it reads back the same).
void serializeToText(const QDomDocument &document, QString &text,
                     QStringConverter::Encoding &encoding, const Repertoire *repertoire)
{
    if (!hasOwnEscaping(document, repertoire)) {
        SaveToText(document, text, encoding);
        return;
    }
    QDomDocument copy = document.cloneNode(true).toDocument();
    QStringList escaped;
    QList<QDomNode> sectionsAsText;
    forEachNode(copy, [&](QDomNode node, int) {
        // Text directly inside an element.
        if (node.isText() && node.parentNode().isElement()
            && needsOwnEscaping(node.nodeValue(), repertoire)) {
            if (!node.isCDATASection()) {
                escaped << escapeValue(node.nodeValue(), false, repertoire);
                node.setNodeValue(markerText(escaped.size() - 1));
            } else if (repertoire && !repertoire->holdsAll(node.nodeValue())) {
                sectionsAsText << node; // replaced after the walk
            }
        }
        if (!node.isElement())
            return;
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            QDomAttr attribute = attributes.item(i).toAttr();
            if (needsOwnEscaping(attribute.value(), repertoire)) {
                escaped << escapeValue(attribute.value(), true, repertoire);
                attribute.setValue(markerText(escaped.size() - 1));
            }
        }
    });
    for (QDomNode &section : sectionsAsText) {
        escaped << escapeValue(section.nodeValue(), false, repertoire);
        section.parentNode().replaceChild(copy.createTextNode(markerText(escaped.size() - 1)),
                                          section);
    }
    QString withMarkers;
    SaveToText(copy, withMarkers, encoding);
    if (!splice(withMarkers, escaped, text))
        SaveToText(document, text, encoding); // the slow way, right but for references
}

// The encoding named by the document's XML declaration, found as the
// toolkit's serializer finds it; empty when there is none.
QByteArray declaredEncoding(const QDomDocument &document)
{
    const QDomNode first = document.firstChild();
    if (!first.isProcessingInstruction() || first.nodeName() != QLatin1String("xml")
        || !first.nodeValue().contains(QLatin1String("encoding")))
        return QByteArray();
    static const QRegularExpression encodingAttr(
            QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
    const QRegularExpressionMatch match = encodingAttr.match(first.nodeValue());
    QString name = match.captured(3);
    if (name.isEmpty())
        name = match.captured(5);
    return name.toLatin1();
}

} // namespace

bool serializeDocument(const QDomDocument &document, QByteArray &bytes, const QByteArray &replacing)
{
    if (deeperThanAllowed(document))
        return false; // the serializer would run out of stack

    // The file is written in the encoding that its declaration names (that is
    // what the parser will decode it with). The serializer switches its
    // stream to that encoding when it knows it and writes UTF-8 otherwise
    // ("windows-1252", "US-ASCII"): its text is encoded here in any case.
    QByteArray declared = declaredEncoding(document);
    if (declared.isEmpty())
        declared = "UTF-8";
    // A UTF-16 file without a byte-order mark is read as little-endian.
    const bool bigEndian = declared.compare("UTF-16", Qt::CaseInsensitive) == 0
            && replacing.startsWith("\xfe\xff");
    const auto makeEncoder = [&]() {
        return bigEndian
                ? QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)
                : QStringEncoder(declared.constData());
    };
    const auto makeDecoder = [&]() {
        return bigEndian ? QStringDecoder(QStringConverter::Utf16BE)
                         : QStringDecoder(declared.constData());
    };
    QStringEncoder encoder = makeEncoder();
    QStringDecoder decoder = makeDecoder();
    if (!encoder.isValid() || !decoder.isValid())
        return false;

    // First as the serializer writes it; when the encoding lacks some of its
    // characters, again with those in values written as references. Where XML
    // has no reference (a comment, an instruction, a name) the encoding still
    // fails, and nothing is written.
    QString text;
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    serializeToText(document, text, encoding, nullptr);
    QByteArray encoded = encoder.encode(text);
    QString readBack = decoder.decode(encoded);
    if (encoder.hasError() || decoder.hasError() || readBack != text) {
        const Repertoire repertoire(declared);
        serializeToText(document, text, encoding, &repertoire);
        QStringEncoder secondEncoder = makeEncoder();
        QStringDecoder secondDecoder = makeDecoder();
        encoded = secondEncoder.encode(text);
        readBack = secondDecoder.decode(encoded);
        if (secondEncoder.hasError() || secondDecoder.hasError() || readBack != text)
            return false;
    }

    // The serializer writes what it holds without checking it: a control
    // character, an attribute name that is no XML name, "]]>" inside CDATA.
    // Such a file would not load again, so it is not written.
    QDomDocument reparsed;
    if (!reparsed.setContent(encoded, false))
        return false;

    bytes = encoded;
    return true;
}

} // namespace XmlSettingsIo
