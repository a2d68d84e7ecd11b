#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// Shared by the fuzz targets, which build both as libFuzzer programs and, in
// the normal build, with corpusmain.cpp as programs that run corpus files.

#include <cstdio>
#include <cstdlib>

// Aborts with a message when an invariant does not hold, so that the fuzzer
// records the input (and a corpus run fails).
#define FUZZ_CHECK(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", message, __FILE__, __LINE__);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Creates the process's QApplication on the offscreen platform.
void CreateFuzzApplication(int *argc, char ***argv);

#endif // FUZZSUPPORT_H
