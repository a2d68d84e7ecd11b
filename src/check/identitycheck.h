#ifndef IDENTITYCHECK_H
#define IDENTITYCHECK_H

#include <QString>

class CheckReport;

// The product's identity, package/identity.xml: there, well-formed, with
// every name the package needs in a form Debian, AppStream and the desktop
// menu take, so that the package build does not stop at it, or make a
// package that software centres refuse. Each problem names the file, line
// and column.
class IdentityCheck
{
public:
    // Relative to the product folder.
    static QString fileName();

    static void run(const QString &productDirectory, CheckReport &report);
    // The same, and what else the package build stops at: no copyright
    // file, a HomePage that is no web address (a missing Title is the
    // settings' problem, a HomePage without a scheme the addresses').
    static void runPackage(const QString &productDirectory, CheckReport &report);
};

#endif // IDENTITYCHECK_H
