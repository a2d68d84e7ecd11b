#ifndef BENCHTEXT_H
#define BENCHTEXT_H

#include <QString>

class MainWindow;

// The product folder this program was copied into.
QString productFolder();

// The launcher window of that folder, built once, shown and painted.
MainWindow &benchWindow();

// The Video description of the folder's ProductConfig.xml.
QString configuredVideoDescription();

// `sample` repeated, one space between copies, cut to `length` characters:
// prose with spaces, full stops and numbered items, as descriptions are.
QString textOfLength(const QString &sample, int length);

#endif // BENCHTEXT_H
