// Preloaded (LD_PRELOAD) into a program to cut one of its writes as a power
// cut does: the TORN_WRITE_AT-th write to a regular file (write, pwrite,
// counted from 1) puts only its first bytes on the disk, then the process is
// killed. TORN_WRITE_KEEP gives how many: a count of bytes ("1"), or a share
// of the write in per cent ("50%"). Without TORN_WRITE_AT it does nothing.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int writesSeen = 0;

// The count of bytes to keep of a write of count bytes, or -1 to write it
// whole: not the write chosen.
long long bytesToKeep(int fd, size_t count)
{
    const char *at = std::getenv("TORN_WRITE_AT");
    struct stat st;
    if (!at || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    if (++writesSeen != std::atoi(at))
        return -1;
    const char *keep = std::getenv("TORN_WRITE_KEEP");
    if (!keep)
        return 0;
    const size_t length = std::strlen(keep);
    long long bytes = std::atoll(keep);
    if (length > 0 && keep[length - 1] == '%')
        bytes = static_cast<long long>(count) * bytes / 100;
    return bytes < static_cast<long long>(count) ? bytes : static_cast<long long>(count);
}

[[noreturn]] void cutAfter(int fd, const void *buffer, long long keep, long long offset)
{
    if (keep > 0) {
        if (offset < 0)
            ::syscall(SYS_write, fd, buffer, static_cast<size_t>(keep));
        else
            ::syscall(SYS_pwrite64, fd, buffer, static_cast<size_t>(keep), offset);
    }
    ::syscall(SYS_fsync, fd);
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *buffer, size_t count)
{
    const long long keep = bytesToKeep(fd, count);
    if (keep >= 0)
        cutAfter(fd, buffer, keep, -1);
    return ::syscall(SYS_write, fd, buffer, count);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    const long long keep = bytesToKeep(fd, count);
    if (keep >= 0)
        cutAfter(fd, buffer, keep, offset);
    return ::syscall(SYS_pwrite64, fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset)
{
    return pwrite(fd, buffer, count, offset);
}

} // extern "C"
