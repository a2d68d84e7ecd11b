#include "missingglyphs.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <string>

namespace {

// Glyph 0 is the face's box: the layout keeps it where it falls back to
// other faces as the painter does and none of them has the character.
bool drawsAll(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) { }
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::none_of(runs.cbegin(), runs.cend(), [](const QGlyphRun &run) {
        const QList<quint32> indexes = run.glyphIndexes();
        return indexes.contains(0u);
    });
}

} // namespace

QString missingCharacters(const QFont &font, const QString &text)
{
    // Line breaks and other controls are no characters to draw.
    QString drawn;
    drawn.reserve(text.size());
    for (const QChar c : text)
        drawn.append(c.category() == QChar::Other_Control ? QChar(u' ') : c);
    // Most texts are drawn whole: one layout says so.
    if (drawsAll(font, drawn))
        return QString();
    QString missing;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, drawn);
    qsizetype from = 0;
    for (qsizetype to = graphemes.toNextBoundary(); to != -1; to = graphemes.toNextBoundary()) {
        const QString character = drawn.mid(from, to - from);
        from = to;
        if (character.trimmed().isEmpty() || missing.contains(character))
            continue;
        if (!drawsAll(font, character))
            missing += character;
    }
    return missing;
}

QString firstCharacters(const QString &characters)
{
    const std::size_t shown = 24;
    const std::u32string all = characters.toStdU32String();
    if (all.size() <= shown)
        return characters;
    return QString::fromStdU32String(all.substr(0, shown)) + QStringLiteral("…");
}
