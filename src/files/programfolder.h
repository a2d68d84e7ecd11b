#ifndef PROGRAMFOLDER_H
#define PROGRAMFOLDER_H

#include <QString>

// True when path names a file or folder as the system spells it: not empty,
// and no byte of it lost in decoding. A name that is not UTF-8 decodes with
// U+FFFD in place of its bytes, and a path built from it names another file
// or none; an empty one, built on, names a file at the root of the system.
bool isRepresentablePath(const QString &path);

// The folder of the running program, from which its product and its helpers
// are found; empty when its path is not representable (see above), so that
// no path is ever built from a folder that is not the program's.
QString programFolder();

#endif // PROGRAMFOLDER_H
