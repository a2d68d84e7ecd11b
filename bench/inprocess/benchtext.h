#ifndef BENCHTEXT_H
#define BENCHTEXT_H

#include <QString>

class MainWindow;
class QImage;

// The product folder this program was copied into.
QString productFolder();

// The launcher window of that folder, built once, shown and painted.
MainWindow &benchWindow();

// The baseline of the picture figures: decodes the window's painted pictures
// from the product folder and draws them into target as the window places
// them, and nothing else.
void decodeAndDrawPictures(QImage &target);

// The Video description of the folder's ProductConfig.xml.
QString configuredVideoDescription();

// `sample` repeated, one space between copies, cut to `length` characters:
// prose with spaces, full stops and numbered items, as descriptions are.
QString textOfLength(const QString &sample, int length);

#endif // BENCHTEXT_H
