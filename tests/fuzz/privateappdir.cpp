/*
 * Restarts the running program from a new temporary directory. The first process links or copies
 * its executable there, names the directory in an environment variable, forks and executes the
 * copy, then cleans up and passes on how the child ended. The copy finds its own directory in that
 * variable and returns to its caller.
 */
#include "privateappdir.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char marker[] = "SUITE_FUZZ_APPLICATION_DIRECTORY";

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "private application directory: %s: %s\n", what, std::strerror(errno));
    std::exit(2);
}

QByteArray OwnPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        Fail("readlink /proc/self/exe");
    return QByteArray(path, int(length));
}

void CopyFile(const QByteArray &from, const QByteArray &to)
{
    // Fails across file systems, among other cases; then the bytes are copied.
    if (link(from.constData(), to.constData()) == 0)
        return;
    const int in = open(from.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (in < 0 || fstat(in, &info) != 0)
        Fail("open program");
    const int out = open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (out < 0)
        Fail("create copy");
    // sendfile may send less than asked and advances offset itself; a result of 0 fails too, so a
    // file that shrinks cannot loop for ever.
    off_t offset = 0;
    while (offset < info.st_size) {
        if (sendfile(out, in, &offset, size_t(info.st_size - offset)) <= 0)
            Fail("copy program");
    }
    close(in);
    close(out);
}

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return remove(path);
}

} // namespace

QString RunInPrivateApplicationDirectory(char **argv)
{
    const QByteArray own = OwnPath();
    const QByteArray ownDirectory = own.left(own.lastIndexOf('/'));
    const char *expected = getenv(marker);
    if (expected && ownDirectory == expected) {
        // The copy: its own children (fuzzer jobs) make directories of their own.
        unsetenv(marker);
        return QString::fromLocal8Bit(ownDirectory);
    }

    QByteArray directory =
            QByteArray(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/suite-fuzz-XXXXXX";
    // Replaces the X's in place, so directory holds the real name from here on.
    if (!mkdtemp(directory.data()))
        Fail("mkdtemp");
    const QByteArray copy = directory + own.mid(own.lastIndexOf('/'));
    CopyFile(own, copy);
    setenv(marker, directory.constData(), 1);

    const pid_t child = fork();
    if (child < 0)
        Fail("fork");
    if (child == 0) {
        execv(copy.constData(), argv);
        Fail("exec copy");
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // FTW_DEPTH visits a folder after its contents, when remove can delete it; FTW_PHYS keeps
    // links from being followed.
    nftw(directory.constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    if (WIFSIGNALED(status)) {
        // Dying of the same signal shows the caller a crash, which an exit status would hide.
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}
