/*
 * Answers whether a character, or a whole string, survives being written in a named encoding. The
 * constructor sorts the name into a known family, which holds answers by range alone; other
 * encodings are tried by a round trip through Qt's converters. Those results are cached per code
 * point, so even const calls change the object.
 */
#include "xmlrepertoire_p.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace XmlSettingsIo {

namespace {

// Compares names as encoding names are compared: case and punctuation aside.
QByteArray foldedName(const QByteArray &name)
{
    // "ISO-8859-1" folds to "iso88591", so names compared with the result must be lower case
    // without punctuation.
    QByteArray folded;
    for (const char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            folded += c;
        else if (c >= 'A' && c <= 'Z')
            folded += char(c - 'A' + 'a');
    }
    return folded;
}

} // namespace

Repertoire::Repertoire(const QByteArray &encodingName) : name(encodingName)
{
    const QByteArray folded = foldedName(name);
    if (folded.startsWith("utf") || folded.startsWith("ucs"))
        known = Known::Unicode;
    else if (folded == "iso88591" || folded == "latin1" || folded == "l1")
        known = Known::Latin1;
    else if (folded == "usascii" || folded == "ascii")
        known = Known::Ascii;
}

bool Repertoire::holds(char32_t codePoint) const
{
    switch (known) {
    case Known::Unicode:
        return true;
    case Known::Latin1:
        return codePoint < 0x100;
    case Known::Ascii:
        return codePoint < 0x80;
    case Known::Other:
        break;
    }
    const auto found = asked.constFind(codePoint);
    if (found != asked.constEnd())
        return found.value();
    // A fresh encoder and decoder for each question: some encodings carry
    // state from one character to the next.
    const QString one = QString::fromUcs4(&codePoint, 1);
    QStringEncoder encoder(name.constData());
    QStringDecoder decoder(name.constData());
    bool held = false;
    // A name Qt has no converter for leaves held false, so every character counts as not held.
    if (encoder.isValid() && decoder.isValid()) {
        const QByteArray bytes = encoder.encode(one);
        const QString back = decoder.decode(bytes);
        held = !encoder.hasError() && !decoder.hasError() && back == one;
    }
    asked.insert(codePoint, held);
    return held;
}

bool Repertoire::holdsAll(const QString &text) const
{
    if (known == Known::Unicode)
        return true;
    // Surrogate pairs are joined and asked about once: D83D DE00 becomes 1F600. An unpaired
    // surrogate is passed on as its own value, which Latin1 and Ascii reject by range.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!holds(codePoint))
            return false;
    }
    return true;
}

} // namespace XmlSettingsIo
