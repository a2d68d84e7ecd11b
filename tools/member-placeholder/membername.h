#ifndef MEMBERNAME_H
#define MEMBERNAME_H

#include <QString>

// The member application this copy stands for: the CFBundleName of the
// bundle it runs in (Contents/MacOS/<program>), else its own file name.
// Needs the application object.
QString memberName();

#endif // MEMBERNAME_H
