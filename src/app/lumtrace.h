#ifndef LUMTRACE_H
#define LUMTRACE_H

#include <QString>

// printf-style diagnostics to the C library's buffered standard output.
// The text is written as formatted, cut to 10239 bytes; no line end is added.
void LumTrace(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The same with a Unicode format, converted to UTF-8 before formatting.
// The variadic arguments are C values, as for the 8-bit overload.
void LumTrace(QString format, ...);

#endif // LUMTRACE_H
