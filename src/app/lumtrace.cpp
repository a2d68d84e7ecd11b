#include "lumtrace.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int TraceBufferSize = 10240;

void traceV(const char *format, va_list args)
{
    char buffer[TraceBufferSize];
    // vsnprintf cuts an over-long text and always ends the buffer with a NUL.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::fputs(buffer, stdout);
}

} // namespace

void LumTrace(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    traceV(format, args);
    va_end(args);
}

void LumTrace(QString format, ...)
{
    const QByteArray utf8 = format.toUtf8();
    va_list args;
    va_start(args, format);
    traceV(utf8.constData(), args);
    va_end(args);
}
