#ifndef PRIVATEAPPDIR_H
#define PRIVATEAPPDIR_H

#include <QString>

// The window reads its product from the directory of the running program. To
// give every process a product folder of its own, the program puts a copy of
// itself (a hard link where it can) into a new temporary directory and runs
// that copy with the same arguments; the first process waits, removes the
// directory and ends with the copy's status. In the copy this returns the
// directory, to be filled with the product's files.
QString RunInPrivateApplicationDirectory(char **argv);

#endif // PRIVATEAPPDIR_H
