#ifndef SYSTEMTYPOGRAPHY_H
#define SYSTEMTYPOGRAPHY_H

class QWidget;

// Gives the fonts of window and its children the size and family they have on
// the desktop the window's layout was measured for. There a point is one
// pixel (72 points per inch) and the interface font is a Helvetica; at the 96
// dots per inch usual elsewhere the same point sizes are a third larger and
// texts overflow their fixed labels and buttons. Where the desktop already
// works that way, nothing changes.
void useSystemTypography(QWidget *window);

#endif // SYSTEMTYPOGRAPHY_H
