#pragma once

#include "buttonstate.h"

#include <QColor>
#include <QSize>

class QPainter;
class QRectF;

// The large buttons that start a member application: a rounded plate with
// the application's glyph on the left and light, plain room on the right,
// where the window writes the application's name from x 65, y 24.
class AppButtonArt
{
public:
    enum class Glyph { Disc, Film };

    AppButtonArt(Glyph glyph, ButtonState state);

    static QSize size() { return QSize(141, 51); }
    void paint(QPainter &painter) const;

private:
    QColor accent() const;
    void paintPlate(QPainter &painter, const QRectF &plate) const;
    void paintDisc(QPainter &painter) const;
    void paintFilm(QPainter &painter) const;

    Glyph shownGlyph;
    ButtonState buttonState;
};
