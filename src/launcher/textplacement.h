#ifndef TEXTPLACEMENT_H
#define TEXTPLACEMENT_H

#include <QString>
#include <Qt>

class QWidget;

// The window is a fixed picture: every text starts at the left edge of its
// label or button, in a right-to-left language as in a left-to-right one,
// for the places were measured so and a label's rectangle runs on under its
// neighbours. Within its place a text is laid out in its own direction, so
// that the full stops, digits and Latin names of an Arabic or Hebrew text
// stand where its reader expects them.
namespace TextPlacement {

// The alignment of every text of the window: left, never mirrored.
constexpr Qt::Alignment horizontal = Qt::AlignLeft | Qt::AlignAbsolute;

// The direction a text is laid out in: that of its first strong character.
Qt::LayoutDirection direction(const QString &text);

// Lays out the text that widget shows in the text's own direction; the
// alignment above keeps it at the left edge.
void followText(QWidget *widget, const QString &text);

} // namespace TextPlacement

#endif // TEXTPLACEMENT_H
