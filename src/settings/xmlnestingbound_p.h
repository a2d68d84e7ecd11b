#ifndef XMLNESTINGBOUND_P_H
#define XMLNESTINGBOUND_P_H

// Private helper of XmlSettingsIo::readNotTooDeep. Not part of the library's
// interface.

#include <QByteArray>

namespace XmlSettingsIo {

// A quick look at XML bytes, as they arrive, that bounds from above how deep
// the toolkit's stream reader would find elements nested in them: every
// start tag counts one level down, every end tag and "/>" one up, and
// comments, CDATA sections and processing instructions are skipped. On a
// well-formed document that is exactly the reader's count; where the bytes
// break the rules, the reader stops at the first error and this count can
// only be higher from there. Whatever it cannot follow that way - a document
// type declaration (its entities may hold elements), an encoding other than
// UTF-8, NUL bytes (UTF-16 and UTF-32) - makes the bound unknown, and then
// only the stream reader can tell.
class NestingBound
{
public:
    // Scans the bytes of `all` that were not scanned yet; `all` holds every
    // byte so far, the earlier ones unchanged. A few bytes at the end may wait
    // for the next call to be judged; they cannot hold a start tag.
    void scan(const QByteArray &all);
    // True when the nesting is known to be no deeper than depth.
    bool provesAtMost(int depth) const { return known && deepest <= depth; }

private:
    enum class State { Text, StartTag, EndTag, Comment, CData, Instruction };

    bool scanDeclaration(const QByteArray &all, qsizetype start, qsizetype end);

    State state = State::Text;
    char quote = 0; // inside a start tag: the open quote, if any
    bool previousWasSlash = false;
    qsizetype position = 0; // the first byte not scanned yet
    qsizetype instructionStart = -1;
    int level = 0;
    int deepest = 0;
    bool known = true;
};

} // namespace XmlSettingsIo

#endif // XMLNESTINGBOUND_P_H
