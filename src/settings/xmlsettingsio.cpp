#include "xmlsettingsio_p.h"

#include "xmlnestingbound_p.h"

#include <QDomNode>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>
#include <QXmlStreamReader>

#include <charconv>
#include <vector>

#ifdef Q_OS_UNIX
#    include <cerrno>
#    include <fcntl.h>
#    include <sys/stat.h>
#    include <unistd.h>
#endif

namespace XmlSettingsIo {

QString FormatDouble(double value)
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

bool IsXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Ask the parser that reads the files: a name is good when an empty
    // element of that name parses and comes back with exactly that name.
    QDomDocument probe;
    if (!probe.setContent(QLatin1Char('<') + name + QLatin1String("/>"), false))
        return false;
    return probe.documentElement().tagName() == name;
}

bool ReadNotTooDeep(QIODevice &device, QByteArray &bytes, qint64 &line, qint64 &column)
{
    bytes.clear();
    // A byte scan proves most files shallow at a fraction of the cost of the
    // stream reader, which is asked only when the scan cannot tell. Up to a
    // size only: past it, the reader goes on as below, so that a broken
    // endless device is not read on while its error goes unnoticed.
    constexpr qsizetype scanLimit = qsizetype(1) << 20;
    NestingBound bound;
    while (bytes.size() < scanLimit) {
        const QByteArray chunk = device.read(1 << 16);
        if (chunk.isEmpty()) {
            if (bound.provesAtMost(MaxNestingDepth))
                return true;
            break;
        }
        bytes += chunk;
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
        const QByteArray chunk = device.read(1 << 16);
        if (chunk.isEmpty())
            return true;
        bytes += chunk;
        reader.addData(chunk);
    }
}

int LevelOf(const QDomNode &node)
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
void ForEachNode(const QDomNode &top, Visit visit)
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

bool DeeperThanAllowed(const QDomDocument &document)
{
    bool deep = false;
    ForEachNode(document, [&deep](const QDomNode &node, int level) {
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

// The serializer's escaping of element text (attribute = false) and of
// attribute values, done in one pass.
QString EscapeValue(const QString &value, bool attribute)
{
    QString out;
    out.reserve(value.size() + value.size() / 4);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'>' && i >= 2 && value.at(i - 1) == u']' && value.at(i - 2) == u']')
            out += QLatin1String("&gt;");
        else if (c == u'\r')
            out += QLatin1String("&#xd;");
        else if (attribute && c == u'"')
            out += QLatin1String("&quot;");
        else if (attribute && c == u'\n')
            out += QLatin1String("&#xa;");
        else if (attribute && c == u'\t')
            out += QLatin1String("&#x9;");
        else
            out += c;
    }
    return out;
}

bool HasLongValue(const QDomDocument &document)
{
    bool found = false;
    ForEachNode(document, [&found](const QDomNode &node, int) {
        if (found)
            return;
        if (node.isText() && node.nodeValue().size() > LongValue)
            found = true;
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count() && !found; ++i)
            found = attributes.item(i).nodeValue().size() > LongValue;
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

QString Marker(qsizetype index)
{
    return QChar(MarkerStart) + QString::number(index) + QChar(MarkerEnd);
}

// Replaces every marker in text by its escaped value, in one pass. False when
// the markers are not exactly the ones put in (the document itself held the
// marker character).
bool Splice(const QString &text, const QStringList &values, QString &out)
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

// Serializes as QDomNode::save does, with long values escaped in one pass:
// they are replaced by markers in a copy of the document and spliced into its
// serialization.
void SerializeToText(const QDomDocument &document, QString &text,
                     QStringConverter::Encoding &encoding)
{
    if (!HasLongValue(document)) {
        SaveToText(document, text, encoding);
        return;
    }
    QDomDocument copy = document.cloneNode(true).toDocument();
    QStringList escaped;
    ForEachNode(copy, [&escaped](QDomNode node, int) {
        // Text directly inside an element; CDATA is written as it is.
        if (node.isText() && !node.isCDATASection() && node.parentNode().isElement()
            && node.nodeValue().size() > LongValue) {
            escaped << EscapeValue(node.nodeValue(), false);
            node.setNodeValue(Marker(escaped.size() - 1));
        }
        if (!node.isElement())
            return;
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            QDomAttr attribute = attributes.item(i).toAttr();
            if (attribute.value().size() > LongValue) {
                escaped << EscapeValue(attribute.value(), true);
                attribute.setValue(Marker(escaped.size() - 1));
            }
        }
    });
    QString withMarkers;
    SaveToText(copy, withMarkers, encoding);
    if (!Splice(withMarkers, escaped, text))
        SaveToText(document, text, encoding); // the slow way, still right
}

// The encoding named by the document's XML declaration, found as the
// toolkit's serializer finds it; empty when there is none.
QByteArray DeclaredEncoding(const QDomDocument &document)
{
    const QDomNode first = document.firstChild();
    if (!first.isProcessingInstruction() || first.nodeName() != QLatin1String("xml"))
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

bool SerializeDocument(const QDomDocument &document, QByteArray &bytes)
{
    if (DeeperThanAllowed(document))
        return false; // the serializer would run out of stack

    // Serialize once to text; the serializer sets the stream's encoding to the
    // one it would write the file in (UTF-8 unless the declaration names one
    // that it supports), and that encoder turns the text into the very bytes
    // that a QTextStream on the file would write.
    QString text;
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    SerializeToText(document, text, encoding);
    QStringEncoder encoder(encoding);
    QByteArray encoded = encoder.encode(text);
    if (encoder.hasError())
        return false; // a character became "?"

    // The file must read back as the same text in the encoding that its
    // declaration names (that is what the parser will decode it with).
    QByteArray declared = DeclaredEncoding(document);
    if (declared.isEmpty())
        declared = "UTF-8";
    QStringDecoder decoder(declared.constData());
    if (!decoder.isValid())
        return false;
    const QString readBack = decoder.decode(encoded);
    if (decoder.hasError() || readBack != text)
        return false;

    // The serializer writes what it holds without checking it: a control
    // character, an attribute name that is no XML name, "]]>" inside CDATA.
    // Such a file would not load again, so it is not written.
    QDomDocument reparsed;
    if (!reparsed.setContent(encoded, false))
        return false;

    bytes = encoded;
    return true;
}

bool CanOpenForWriting(const QString &path)
{
#ifdef Q_OS_UNIX
    // No truncation, no creation; O_NONBLOCK so that a FIFO without a reader
    // fails at once instead of blocking.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#else
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
#endif
}

bool SaveFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;

    // Write through symbolic links: the link stays, its final target is
    // replaced.
    QString target = path;
    for (int hops = 0;; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        if (hops == 40)
            return false; // a loop of links
        target = info.symLinkTarget();
        if (target.isEmpty())
            return false;
    }

#ifdef Q_OS_UNIX
    const QByteArray encodedTarget = QFile::encodeName(target);
    struct stat old;
    bool exists = true;
    if (::stat(encodedTarget.constData(), &old) != 0) {
        if (errno != ENOENT)
            return false;
        exists = false;
    } else if (!S_ISREG(old.st_mode)) {
        return false; // a directory, device, FIFO or socket is never replaced
    }
#endif

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    bool ok = true;
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    if (exists) {
        // QSaveFile copies the permission bits but not the owner and group;
        // the temporary file belongs to this process's user.
        struct stat fresh;
        if (::fstat(fd, &fresh) != 0)
            ok = false;
        else if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)
                 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            ok = false;
        if (ok && ::fchmod(fd, old.st_mode & 07777) != 0)
            ok = false;
    }
    // A new file keeps the mode the temporary file was created with: 0666
    // masked by the umask (QSaveFile creates new files so).
#endif

    if (ok && file.write(bytes) != bytes.size())
        ok = false;
    // On a full disk commit() alone may report success and leave an empty
    // file: push the buffer out and check for errors before committing.
    if (ok && !file.flush())
        ok = false;
    if (ok && file.error() != QFileDevice::NoError)
        ok = false;
#ifdef Q_OS_UNIX
    if (ok && ::fsync(fd) != 0)
        ok = false;
#endif
    if (!ok) {
        file.cancelWriting();
        file.commit(); // removes the temporary file; the old file stays
        return false;
    }
    return file.commit();
}

} // namespace XmlSettingsIo
