#ifndef PICTURECHECK_H
#define PICTURECHECK_H

#include <QString>

class CheckReport;

// Every picture of the product layout (productlayout.h), read as the window
// reads it: each must be there, decode, and have the size the window lays out
// for it. A double-resolution "@2x" file is optional, but where there is one
// it must decode and be exactly twice that size.
class PictureCheck
{
public:
    static void run(const QString &productDirectory, CheckReport &report);
};

#endif // PICTURECHECK_H
