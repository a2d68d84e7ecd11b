/*
 * Carries a signal from the handler, which can interrupt any code, to ordinary code: the handler
 * writes the signal's number to one socket, the notifier wakes on the other, and readSignal()
 * emits it. Sockets and previous handlers are file-level because a C handler receives no object
 * pointer.
 */
#include "terminationsignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] read by the event loop, [1] written by the handler.
int signalSockets[2] = { -1, -1 };
struct sigaction previousInterrupt;
struct sigaction previousTerminate;

extern "C" void onTerminationSignal(int signalNumber)
{
    // The interrupted code may be about to look at errno, which write() can change.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // A full socket already holds a signal to be read: nothing lost.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // Non-blocking, so that the handler cannot stall on a full socket and the loop in readSignal()
    // ends at an empty one.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
    notifier = std::make_unique<QSocketNotifier>(signalSockets[0], QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier)
        return;
    // Handlers go back before the sockets close, or a late signal would write to a closed
    // descriptor.
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    notifier.reset();
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    // Signals waiting together give one emission, with the last number read.
    while (::read(signalSockets[0], &byte, 1) == 1)
        lastSignal = int(static_cast<unsigned char>(byte));
    if (lastSignal != 0)
        emit terminationRequested(lastSignal);
}
