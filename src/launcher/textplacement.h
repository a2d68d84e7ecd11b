#ifndef TEXTPLACEMENT_H
#define TEXTPLACEMENT_H

#include <QString>
#include <Qt>

class QWidget;

// The window is a fixed picture and never mirrors: every place stays where
// the art draws it. Within its place a text is laid out in the direction of
// its language, so that the full stops, digits and Latin names of an Arabic
// or Hebrew text stand where its reader expects them. The paragraphs (the
// feature name, the description, the copyright) end their lines at the
// place's right edge in a right-to-left language, as such text is set; the
// captions beside a picture (the product name beside the suite's icon, each
// button's name beside its symbol) start where the art leaves room for them,
// next to the picture they name, in either direction.
namespace TextPlacement {

// True for the places whose text is set as a paragraph (see above).
bool isParagraph(const QString &place);

// The horizontal alignment of the text in place, for a text whose language
// is written in direction; never mirrored by the widget's own direction.
Qt::Alignment horizontal(const QString &place, Qt::LayoutDirection direction);

// Pixels at the right of widget's place that a picture painted over the
// window covers, where a right-to-left paragraph's lines therefore end (the
// copyright's place runs on under the logo); 0 for every other place and
// direction.
int coveredAtRight(const QWidget *widget, Qt::LayoutDirection direction);

// Aligns widget's text as above for a text written in direction, within its
// place less what a picture covers; a label keeps its vertical alignment.
void apply(QWidget *widget, Qt::LayoutDirection direction);

// text as the window shows it for a language written in direction. The
// toolkit sets a paragraph's base direction by its first letter, so where
// that letter says otherwise ("DiscForge يحوّل…" in Arabic, a Hebrew name
// first in English) the text starts with an invisible mark of the
// language's direction. A right-aligned paragraph's lines lose the spaces
// at their ends, which would otherwise push them off the common edge.
// Every other text is shown as it is.
QString shownText(const QString &text, Qt::LayoutDirection direction);

} // namespace TextPlacement

#endif // TEXTPLACEMENT_H
