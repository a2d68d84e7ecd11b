#ifndef STDOUTCAPTURE_H
#define STDOUTCAPTURE_H

#include <QByteArray>
#include <QTemporaryFile>

// Puts a temporary file behind file descriptor 1 for its lifetime, so a test
// can read what the code under test wrote to the C library's standard output.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();

    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    bool isActive() const { return savedStdout >= 0; }

    // Flushes stdout, gives descriptor 1 back and returns what was written.
    QByteArray finish();

private:
    QTemporaryFile file;
    int savedStdout = -1;
};

#endif // STDOUTCAPTURE_H
