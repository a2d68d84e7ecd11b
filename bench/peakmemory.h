#ifndef PEAKMEMORY_H
#define PEAKMEMORY_H

// The process's peak resident set size so far (VmHWM), in KiB; -1 when it
// cannot be read.
long peakResidentKiB();

// Prints "VmHWM <KiB>" on standard output, for bench/run.
void printPeakResident();

#endif // PEAKMEMORY_H
