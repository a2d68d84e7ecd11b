#ifndef DOUBLERESOLUTION_H
#define DOUBLERESOLUTION_H

#include <QString>

// The double-resolution file's name for a picture: "logo@2x.png" for
// "logo.png", "purchase_down@2x" for "purchase_down". Above scale factor 1
// the window prefers it to the plain picture.
QString doubleResolutionName(const QString &fileName);

#endif // DOUBLERESOLUTION_H
