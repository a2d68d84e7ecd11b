#include "xmlsavejournal_p.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace XmlSettingsIo {

namespace {

// "<!-- suite-launcher save journal BASE64 LENGTH SHA256 -->"
const QByteArray journalStart("<!-- suite-launcher save journal ");
const QByteArray journalEnd(" -->");

// The encodings a journal is written in, by their white space.
const QByteArray units[] = { QByteArray(" "), QByteArray(" \0", 2), QByteArray("\0 ", 2) };

QByteArray encoded(const QByteArray &ascii, const QByteArray &unit)
{
    if (unit.size() == 1)
        return ascii;
    const qsizetype at = unit.indexOf(' ');
    QByteArray out(ascii.size() * unit.size(), '\0');
    for (qsizetype i = 0; i < ascii.size(); ++i)
        out[i * unit.size() + at] = ascii.at(i);
    return out;
}

// The ASCII characters of bytes read in the encoding of unit, one per
// character; a character that is not ASCII becomes '\x01'.
QByteArray narrowed(const QByteArrayView bytes, const QByteArray &unit)
{
    if (unit.size() == 1)
        return bytes.toByteArray();
    const qsizetype at = unit.indexOf(' ');
    const qsizetype zero = 1 - at;
    QByteArray out(bytes.size() / 2, '\x01');
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char c = bytes.at(2 * i + at);
        if (bytes.at(2 * i + zero) == '\0' && uchar(c) < 0x80)
            out[i] = c;
    }
    return out;
}

QByteArray withoutTrailingSpace(QByteArray text)
{
    while (!text.isEmpty() && QByteArrayView(" \t\r\n").contains(text.back()))
        text.chop(1);
    return text;
}

// "BASE64 LENGTH SHA256 -->", the rest of a journal after its start, gives
// the document when every part is whole and agrees.
bool documentOfJournal(const QByteArray &rest, QByteArray &document)
{
    if (!rest.endsWith(journalEnd))
        return false;
    const QList<QByteArray> parts = rest.chopped(journalEnd.size()).split(' ');
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const qint64 length = parts.at(1).toLongLong(&ok);
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            parts.at(0), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!ok || !decoded || decoded.decoded.size() != length || length == 0)
        return false;
    if (QCryptographicHash::hash(decoded.decoded, QCryptographicHash::Sha256).toHex()
        != parts.at(2))
        return false;
    document = decoded.decoded;
    return true;
}

Recovered recover(const QByteArray &fileBytes, QByteArray &document, int depth)
{
    // Searched for in the file's own bytes, without a copy of the whole: a
    // file read may be large, and most hold no journal.
    for (const QByteArray &unit : units) {
        // A cut may leave half a character at the end.
        const qsizetype size = fileBytes.size() - fileBytes.size() % unit.size();
        const QByteArrayView bytes = QByteArrayView(fileBytes).first(size);
        qsizetype start = -1;
        for (qsizetype from = size; from > 0;) {
            const qsizetype found = bytes.lastIndexOf(encoded(journalStart, unit), from - 1);
            if (found < 0 || found % unit.size() == 0) {
                start = found;
                break;
            }
            from = found;
        }
        if (start >= 0
            && documentOfJournal(withoutTrailingSpace(narrowed(bytes.sliced(start), unit))
                                         .mid(journalStart.size()),
                                 document))
            return Recovered::NewDocument;
        // Cut inside its start: the file ends with the first characters of one.
        if (start < 0) {
            const qsizetype tailSize = qMin(size, journalStart.size() * unit.size());
            const QByteArray tail = narrowed(bytes.last(tailSize), unit);
            const qsizetype lt = tail.lastIndexOf('<');
            if (lt < 0 || !journalStart.startsWith(tail.mid(lt)))
                continue;
            start = size - (tail.size() - lt) * unit.size();
        }
        // Cut short: the start of the file was not yet touched. It may itself
        // be what an earlier save, cut short in its turn, left: once.
        const QByteArray before = fileBytes.left(start);
        QByteArray earlier;
        document = depth < 1 && recover(before, earlier, depth + 1) == Recovered::NewDocument
                ? earlier
                : before;
        return Recovered::OldDocument;
    }
    return Recovered::Nothing;
}

} // namespace

QByteArray saveJournal(const QByteArray &document, const QByteArray &unit)
{
    return encoded(journalStart + document.toBase64() + ' ' + QByteArray::number(document.size())
                           + ' '
                           + QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex()
                           + journalEnd,
                   unit);
}

bool endsLikeJournal(const QByteArray &tail)
{
    static const QRegularExpression end(QStringLiteral(" [0-9]+ [0-9a-f]{64} -->$"));
    for (const QByteArray &unit : units) {
        // Aligned on the encoding's characters from the end of the file.
        const QByteArrayView aligned = QByteArrayView(tail).sliced(tail.size() % unit.size());
        if (end.match(QString::fromLatin1(withoutTrailingSpace(narrowed(aligned, unit))))
                    .hasMatch())
            return true;
    }
    return false;
}

Recovered recoverInterruptedSave(const QByteArray &fileBytes, QByteArray &document)
{
    return recover(fileBytes, document, 0);
}

} // namespace XmlSettingsIo
