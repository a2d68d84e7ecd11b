#ifndef TEXTPLACESDRAWING_H
#define TEXTPLACESDRAWING_H

#include <QImage>

// A drawing of the window's text places for the guide: each label and button
// where the layout table and the form put it, its setting written in its
// font and colour as the window draws them, the painted pictures' places,
// and a legend of sizes, faces, colours and the contrast each text needs.
// Drawn from the window itself, so it shows what the window does now. Needs
// a QApplication.
class TextPlacesDrawing
{
public:
    static QImage draw();
};

#endif // TEXTPLACESDRAWING_H
