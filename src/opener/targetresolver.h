#ifndef TARGETRESOLVER_H
#define TARGETRESOLVER_H

#include "openaction.h"

// Decides how to open `target`: an application bundle or AppDir is started
// itself; a web address or any other existing path goes to xdg-open, found
// on `searchPath` (a PATH value). A relative target is taken relative to
// `currentDirectory`.
OpenAction resolveOpenAction(const QByteArray &target, const QByteArray &searchPath,
                             const QByteArray &currentDirectory);

// True when target begins with a URL scheme ("https:", "mailto:") followed by
// something: what makes a target that is no existing path a web address.
bool hasUrlScheme(const QByteArray &target);

#endif // TARGETRESOLVER_H
