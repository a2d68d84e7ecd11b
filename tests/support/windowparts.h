#ifndef WINDOWPARTS_H
#define WINDOWPARTS_H

#include "qimagebutton.h"

#include <QLabel>
#include <QWidget>

// A widget of the window found by its object name: for the labels and
// buttons that show the product the names the layout gives
// (ProductLayout::Place), for the rest the form's. A missing one ends the
// test program, naming it, rather than letting it fail further on.
QWidget *windowPart(const QWidget &window, const char *objectName);
QImageButton *windowButton(const QWidget &window, const char *objectName);
QLabel *windowLabel(const QWidget &window, const char *objectName);

#endif // WINDOWPARTS_H
