/*
 * Swaps a temporary file in for descriptor 1 and back again; savedStdout holds the original
 * meanwhile and is -1 when nothing is being captured.
 */
#include "stdoutcapture.h"

#include <cstdio>
#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    if (!file.open())
        return;
    // Whatever was buffered before belongs to the old descriptor.
    std::fflush(stdout);
    savedStdout = ::dup(STDOUT_FILENO);
    if (savedStdout >= 0 && ::dup2(file.handle(), STDOUT_FILENO) < 0) {
        ::close(savedStdout);
        savedStdout = -1;
    }
}

StdoutCapture::~StdoutCapture()
{
    finish();
}

QByteArray StdoutCapture::finish()
{
    // Lets the destructor run after an explicit finish().
    if (savedStdout < 0)
        return {};
    // Text still buffered must reach the file before the descriptor changes back.
    std::fflush(stdout);
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);
    savedStdout = -1;
    file.seek(0);
    return file.readAll();
}
