#ifndef DETACHEDSTART_H
#define DETACHEDSTART_H

#include "openaction.h"

// Starts the action's program in a session of its own, with standard input
// and output on /dev/null, so that it outlives us and any terminal we have.
// Returns once the program has been executed; on failure, returns false and
// says why in `error`. A program handed a target (xdg-open) is waited for a
// moment and reaped when it ends in it; ending with a failure, it fails.
bool startDetached(const OpenAction &action, QString *error);

#endif // DETACHEDSTART_H
