#include "peakmemory.h"

#include <cstdio>
#include <cstring>

long peakResidentKiB()
{
    // Read with stdio: this is called at the very end and should allocate
    // as little as possible.
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kib);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

void printPeakResident()
{
    std::printf("VmHWM %ld\n", peakResidentKiB());
}
