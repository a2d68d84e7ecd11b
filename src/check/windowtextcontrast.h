#ifndef WINDOWTEXTCONTRAST_H
#define WINDOWTEXTCONTRAST_H

#include <QColor>
#include <QList>
#include <QString>

class Product;

// One text of the window against what the window draws under it, in one
// state.
struct TextContrast
{
    QString place; // object name of the label or button: "plblProductName"
    // The window's state, named as the preview names it: "start",
    // "hover-dvd", "pressed-video".
    QString state;
    // The object name of the button the state hovers or presses; empty at
    // start.
    QString button;
    QString text;
    QColor colour; // the text's, as the window draws it in that state
    // The pixel under the text's ink at the ratio below.
    QColor background;
    // The ratio that inkShare of the text's ink pixels reach against the
    // pixel under each.
    double ratio = 0;
    double minimum = 4.5; // 3 for large text
    bool large = false;

    bool readable() const { return ratio >= minimum; }
};

// The window built on a product, drawn in each state with each of its texts
// and without it, so that what lies under every pixel of a text's ink is
// known exactly. Needs a QApplication.
class WindowTextContrast
{
public:
    // The share of a text's ink that must reach the minimum: a stray dark
    // pixel of a photograph under one letter passes, a dark band under part
    // of the text does not.
    static constexpr double inkShare = 0.9;

    // Every text the window shows: the labels in every state, each button's
    // text in its own three looks (at start, hovered, pressed), which no
    // other button's state changes. Texts that draw nothing are left out.
    static QList<TextContrast> measure(const Product &product);
};

#endif // WINDOWTEXTCONTRAST_H
