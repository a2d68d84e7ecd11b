// suite-open: opens one application bundle, AppDir, web address or file the
// way a desktop user expects, and returns as soon as it has started what
// opens it, without waiting for that to finish.

#include "detachedstart.h"
#include "targetresolver.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: suite-open BUNDLE.app | APPDIR | ADDRESS | PATH\n"
                   "Starts an application bundle or AppDir, or hands a web address\n"
                   "or another existing path to xdg-open.\n",
                   stderr);
        return 2;
    }

    const char *path = std::getenv("PATH");
    char *here = ::getcwd(nullptr, 0);
    const OpenAction action = resolveOpenAction(argv[1], path ? QByteArray(path) : QByteArray(),
                                                here ? QByteArray(here) : QByteArray("."));
    std::free(here);
    QString error = action.failure;
    if (action.isFailure() || !startDetached(action, &error)) {
        std::fprintf(stderr, "suite-open: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
