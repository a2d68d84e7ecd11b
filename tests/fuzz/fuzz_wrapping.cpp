// Text and width into the description's line breaking.
//
// Input: two bytes of width (signed, pixels; 0x7fff and 0x8000 stand for the
// largest and smallest int), a byte of font pixel size, then the text as
// UTF-16 (so lone surrogates and NULs come too).
// Invariants: it ends (the fuzzer's time-out); it only adds line feeds, and
// none after the first NUL; every line it makes fits the width or holds a
// single measured character.
#include "fuzzsupport.h"
#include "linebreaks.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>

#include <climits>
#include <cstring>
#include <cstddef>
#include <cstdint>

namespace {

// Which characters of wrapped are the line feeds that were added to text, or
// false when wrapped is not text with line feeds added. Unambiguous only for
// a text without line feeds of its own.
bool FindAdded(const QString &text, const QString &wrapped, QList<bool> &added)
{
    added.fill(false, wrapped.size());
    qsizetype i = 0;
    for (qsizetype j = 0; j < wrapped.size(); ++j) {
        if (i < text.size() && wrapped.at(j) == text.at(i)) {
            ++i;
        } else if (wrapped.at(j) == u'\n') {
            added[j] = true;
        } else {
            return false;
        }
    }
    return i == text.size();
}

void CheckLinesFit(const QString &text, const QFont &font, int width)
{
    QString wrapped = text;
    insertLineBreaks(wrapped, font, width);
    QList<bool> added;
    FUZZ_CHECK(FindAdded(text, wrapped, added), "something other than line feeds was added");

    const QFontMetrics metrics(font);
    const qsizetype nul = wrapped.indexOf(QChar(0));
    qint64 running = 0;
    int measured = 0;
    bool skipDigit = false; // a numbered item's digit is not measured
    for (qsizetype j = 0; j < wrapped.size(); ++j) {
        if (nul >= 0 && j >= nul) {
            FUZZ_CHECK(j == nul || !added[j], "a line feed was added after the first NUL");
            continue;
        }
        if (added[j]) {
            skipDigit = j > 0 && added[j - 1];
            running = 0;
            measured = 0;
            continue;
        }
        if (skipDigit) {
            skipDigit = false;
            continue;
        }
        running += metrics.horizontalAdvance(wrapped.at(j));
        ++measured;
        FUZZ_CHECK(running <= width || measured == 1, "a line is wider than the width");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    CreateFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    int width = int16_t(uint16_t(data[0]) | uint16_t(data[1]) << 8);
    if (width == SHRT_MAX)
        width = INT_MAX;
    else if (width == SHRT_MIN)
        width = INT_MIN;
    QFont font;
    font.setPixelSize(1 + data[2] % 64);
    QString text((qsizetype(size) - 3) / 2, Qt::Uninitialized);
    std::memcpy(text.data(), data + 3, size_t(text.size()) * sizeof(QChar));

    // As given: it must end, and add nothing but line feeds.
    QString wrapped = text;
    insertLineBreaks(wrapped, font, width);
    QString withoutAdded = wrapped;
    FUZZ_CHECK(withoutAdded.remove(u'\n') == QString(text).remove(u'\n'),
               "something other than line feeds was added");

    // The text's own line feeds are measured like any character; one that
    // is not a line feed stands in for them, so the added ones can be told.
    QString plain = text;
    plain.replace(u'\n', QChar(0x0B));
    CheckLinesFit(plain, font, width);
    return 0;
}
