#include "detachedstart.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the grandchild reports through the pipe when it cannot exec.
struct StartFailure
{
    enum Step { Fork = 1, NullDevice, WorkingDirectory, Exec };
    int step;
    int error;
};

[[noreturn]] void reportAndExit(int pipe, StartFailure::Step step)
{
    const StartFailure failure { step, errno };
    while (::write(pipe, &failure, sizeof failure) < 0 && errno == EINTR) { }
    ::_exit(127);
}

// Keeps pipe ends off 0, 1 and 2, which the grandchild replaces.
int aboveStandardDescriptors(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

[[noreturn]] void becomeProgram(const OpenAction &action, char *const argv[], int pipe)
{
    // Signal state is inherited through exec; the program gets a clean one.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal = 1; signal < NSIG; ++signal)
        std::signal(signal, SIG_DFL);

    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0)
        reportAndExit(pipe, StartFailure::NullDevice);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (null > STDERR_FILENO)
        ::close(null);

    // Nothing of the launcher's open files goes along but the report pipe,
    // which exec closes.
    if (pipe != STDERR_FILENO + 1) {
        ::dup2(pipe, STDERR_FILENO + 1);
        pipe = STDERR_FILENO + 1;
    }
    ::fcntl(pipe, F_SETFD, FD_CLOEXEC);
    ::closefrom(pipe + 1);

    if (!action.workingDirectory.isEmpty() && ::chdir(action.workingDirectory.constData()) != 0)
        reportAndExit(pipe, StartFailure::WorkingDirectory);
    // The environment goes along whole: the desktop's startup ID and
    // activation token that the launcher put there are the started
    // program's, to end the launcher's announcement and come up in front.
    ::execv(action.program.constData(), argv);
    reportAndExit(pipe, StartFailure::Exec);
}

// The program and its arguments as exec takes them, built before forking:
// the children only exec.
class ArgumentVector
{
public:
    explicit ArgumentVector(const OpenAction &action) : strings { action.program }
    {
        strings.insert(strings.end(), action.arguments.cbegin(), action.arguments.cend());
        pointers.reserve(strings.size() + 1);
        for (QByteArray &string : strings)
            pointers.push_back(string.data());
        pointers.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector &) = delete;
    ArgumentVector &operator=(const ArgumentVector &) = delete;

    char *const *data() const { return pointers.data(); }

private:
    std::vector<QByteArray> strings;
    std::vector<char *> pointers;
};

// The pipe through which the child reports a failed start, both ends above
// the standard descriptors. False with errno set when it cannot be made.
bool openReportPipe(int &readEnd, int &writeEnd)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd = aboveStandardDescriptors(ends[0]);
    writeEnd = aboveStandardDescriptors(ends[1]);
    return true;
}

QString describe(const OpenAction &action, const StartFailure &failure)
{
    const QString program = QFile::decodeName(action.program);
    const QString reason = QString::fromLocal8Bit(std::strerror(failure.error));
    switch (failure.step) {
    case StartFailure::Fork:
        return QStringLiteral("cannot start %1: %2").arg(program, reason);
    case StartFailure::NullDevice:
        return QStringLiteral("cannot start %1: /dev/null: %2").arg(program, reason);
    case StartFailure::WorkingDirectory:
        return QStringLiteral("cannot start %1 in %2: %3")
                .arg(program, QFile::decodeName(action.workingDirectory), reason);
    default:
        return QStringLiteral("cannot execute %1: %2").arg(program, reason);
    }
}

// A program handed an address or a file (xdg-open) is our own child, in a
// session of its own, and waited for a moment: it usually hands the target
// on and ends at once, or fails at once when nothing can open it, and is then
// reaped here. Left to the system's first process, as a detached one is, it
// would stay a zombie where that process reaps nothing (a container). One
// still running after the moment (a browser it waits for) goes on alone.
bool startAndReap(const OpenAction &action, QString *error)
{
    const ArgumentVector argv(action);
    int readEnd = -1;
    int writeEnd = -1;
    if (!openReportPipe(readEnd, writeEnd)) {
        *error = describe(action, { StartFailure::Fork, errno });
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(readEnd);
        ::setsid();
        becomeProgram(action, argv.data(), writeEnd);
    }
    StartFailure failure { StartFailure::Fork, errno };
    ::close(writeEnd);
    if (child < 0) {
        ::close(readEnd);
        *error = describe(action, failure);
        return false;
    }
    // The pipe closes without a word when exec succeeds.
    ssize_t got;
    while ((got = ::read(readEnd, &failure, sizeof failure)) < 0 && errno == EINTR) { }
    ::close(readEnd);
    int status = 0;
    if (got != 0) {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        *error = describe(action, failure);
        return false;
    }
    for (int waited = 0; waited < 300; waited += 10) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return true;
            *error =
                    QStringLiteral("%1 could not open %2 (%3)")
                            .arg(QFile::decodeName(action.program),
                                 QFile::decodeName(action.arguments.constFirst()),
                                 WIFEXITED(status)
                                         ? QStringLiteral("exit status %1").arg(WEXITSTATUS(status))
                                         : QStringLiteral("signal %1").arg(WTERMSIG(status)));
            return false;
        }
        if (ended < 0 && errno != EINTR)
            return true;
        ::usleep(10000);
    }
    return true;
}

} // namespace

bool startDetached(const OpenAction &action, QString *error)
{
    if (!action.arguments.isEmpty())
        return startAndReap(action, error);
    const ArgumentVector argv(action);
    int readEnd = -1;
    int writeEnd = -1;
    if (!openReportPipe(readEnd, writeEnd)) {
        *error = describe(action, { StartFailure::Fork, errno });
        return false;
    }

    const pid_t child = ::fork();
    if (child == 0) {
        ::close(readEnd);
        // A new session has no controlling terminal; forking once more leaves
        // a process that is not its leader and so can never acquire one.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0)
            reportAndExit(writeEnd, StartFailure::Fork);
        if (grandchild > 0)
            ::_exit(0);
        becomeProgram(action, argv.data(), writeEnd);
    }

    const int forkError = errno;
    ::close(writeEnd);
    StartFailure failure { StartFailure::Fork, forkError };
    bool started = false;
    if (child > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
        // The pipe closes without a word when exec succeeds.
        ssize_t got;
        while ((got = ::read(readEnd, &failure, sizeof failure)) < 0 && errno == EINTR) { }
        started = got == 0;
    }
    ::close(readEnd);
    if (!started)
        *error = describe(action, failure);
    return started;
}
