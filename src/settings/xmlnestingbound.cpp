/*
 * Follows XML bytes with a small state machine that counts element levels and builds no document.
 * The scan is handed the whole buffer each time and resumes at the saved position, in the saved
 * state, so a tag or comment may be cut anywhere between two calls. Once the bound is unknown it
 * stays so, and no depth is proved any more.
 */
#include "xmlnestingbound_p.h"

namespace XmlSettingsIo {

namespace {

bool startsWith(const QByteArray &all, qsizetype at, const char *prefix, qsizetype length)
{
    return all.size() - at >= length && all.mid(at, length) == QByteArrayView(prefix, length);
}

} // namespace

void NestingBound::scan(const QByteArray &all)
{
    if (!known)
        return;
    // Searched before the state machine runs, so a NUL counts even inside a comment or a quoted
    // value.
    if (all.indexOf('\0', position) >= 0) {
        known = false;
        return;
    }
    const qsizetype size = all.size();
    // Each pass either moves position forward or returns, so the loop ends.
    while (position < size) {
        switch (state) {
        case State::Text: {
            const qsizetype open = all.indexOf('<', position);
            if (open < 0) {
                position = size;
                return;
            }
            position = open;
            if (size - open < 2)
                return; // wait for more bytes
            const char next = all.at(open + 1);
            if (next == '/') {
                --level;
                state = State::EndTag;
                position = open + 2;
            } else if (next == '?') {
                state = State::Instruction;
                instructionStart = open;
                position = open + 2;
            } else if (next == '!') {
                static const QByteArray comment("<!--");
                static const QByteArray cdata("<![CDATA[");
                // Nine bytes are the length of the longer opening. Near the end there may be
                // fewer: "<!-" can still become a comment and waits, while "<!D" fits neither
                // opening.
                const QByteArray begun = all.mid(open, 9);
                if (begun.startsWith(comment)) {
                    state = State::Comment;
                    position = open + 4;
                } else if (begun.startsWith(cdata)) {
                    state = State::CData;
                    position = open + 9;
                } else if (comment.startsWith(begun) || cdata.startsWith(begun)) {
                    return; // wait for more bytes
                } else {
                    known = false; // a document type declaration, or worse
                    return;
                }
            } else {
                // Counted at the "<", before the tag is complete, so an empty element counts too:
                // "<r><a/></r>" goes 1, 2, 1, 0 and leaves deepest at 2.
                if (++level > deepest)
                    deepest = level;
                state = State::StartTag;
                quote = 0;
                previousWasSlash = false;
                position = open + 1;
            }
            break;
        }
        case State::StartTag:
            // Quoted attribute values may hold ">" and "/".
            for (; position < size; ++position) {
                const char c = all.at(position);
                // Only the quote character that opened the value closes it. In <a b="x>/"> the
                // first ">" and the "/" are skipped, and the last ">" ends a tag that keeps its
                // level.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                    previousWasSlash = false;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                    previousWasSlash = false;
                } else if (c == '>') {
                    if (previousWasSlash)
                        --level;
                    state = State::Text;
                    ++position;
                    // Leaves only the for loop; when the bytes run out instead, the state stays
                    // StartTag and the next call goes on inside the tag.
                    break;
                } else {
                    previousWasSlash = c == '/';
                }
            }
            break;
        case State::EndTag: {
            const qsizetype close = all.indexOf('>', position);
            if (close < 0) {
                position = size;
                return;
            }
            state = State::Text;
            position = close + 1;
            break;
        }
        case State::Comment:
        case State::CData:
        case State::Instruction: {
            const char *end = state == State::Comment ? "-->"
                    : state == State::CData           ? "]]>"
                                                      : "?>";
            const qsizetype length = state == State::Instruction ? 2 : 3;
            // Without a match, all but the last length - 1 bytes are done with: for "-->" in 100
            // bytes the next search starts at 98. It never moves back, so the dashes of "<!--"
            // cannot serve as part of the end.
            const qsizetype found = all.indexOf(QByteArrayView(end, length), position);
            if (found < 0) {
                // The end may straddle this and the next bytes.
                position = size - (length - 1) > position ? size - (length - 1) : position;
                return;
            }
            // Judged only now, when the instruction is complete in the buffer; position has moved
            // on, hence the saved start.
            if (state == State::Instruction && !scanDeclaration(all, instructionStart, found))
                return;
            state = State::Text;
            position = found + length;
            break;
        }
        }
    }
}

// Returns true when scanning may go on, and false after making the bound unknown.
bool NestingBound::scanDeclaration(const QByteArray &all, qsizetype start, qsizetype end)
{
    // Only the XML declaration at the very start (after a UTF-8 byte order
    // mark) can change the encoding; the reader rejects one anywhere else.
    const bool atStart = start == 0 || (start == 3 && all.startsWith("\xEF\xBB\xBF"));
    if (!atStart || !startsWith(all, start, "<?xml", 5))
        return true;
    const QByteArray declaration = all.mid(start, end - start);
    const qsizetype name = declaration.indexOf("encoding");
    if (name < 0)
        return true; // UTF-8
    // Steps over the eight letters of "encoding", then blanks and "=", to the opening quote. In
    // <?xml version="1.0" encoding="UTF-8"?> the name is at 20, the quotes at 29 and 35, and the
    // five bytes between them match once in lower case.
    qsizetype at = name + 8;
    while (at < declaration.size()
           && (declaration.at(at) == ' ' || declaration.at(at) == '\t' || declaration.at(at) == '\r'
               || declaration.at(at) == '\n' || declaration.at(at) == '='))
        ++at;
    if (at < declaration.size() && (declaration.at(at) == '"' || declaration.at(at) == '\'')) {
        const qsizetype close = declaration.indexOf(declaration.at(at), at + 1);
        if (close > at && declaration.mid(at + 1, close - at - 1).toLower() == "utf-8")
            return true;
    }
    // Another encoding, or a value that is not quoted properly, ends here.
    known = false;
    return false;
}

} // namespace XmlSettingsIo
