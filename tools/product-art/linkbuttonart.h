#pragma once

#include "buttonstate.h"

#include <QSize>

class QPainter;

// The small buttons in the header that open a web page: a rounded plate with
// a glyph at the left; the window writes the label from x 31, y 10.
class LinkButtonArt
{
public:
    enum class Glyph { Cart, House };

    LinkButtonArt(Glyph glyph, ButtonState state);

    QSize size() const;
    void paint(QPainter &painter) const;

private:
    void paintPlate(QPainter &painter) const;
    void paintCart(QPainter &painter) const;
    void paintHouse(QPainter &painter) const;

    Glyph shownGlyph;
    ButtonState buttonState;
};
