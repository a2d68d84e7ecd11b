/*
 * Turns the result of one stat call, by path or by open descriptor, into a FileIdentity; a failed
 * call gives the default one, whose size of -1 makes it null.
 */
#include "fileidentity.h"

#include <QFile>

#include <sys/stat.h>

namespace {

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileIdentity fromStat(const struct stat &status)
{
    FileIdentity identity;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
    identity.modifiedNs = nanoseconds(status.st_mtim);
    identity.changedNs = nanoseconds(status.st_ctim);
    identity.regularFile = S_ISREG(status.st_mode);
    return identity;
}

} // namespace

FileIdentity FileIdentity::ofPath(const QString &path)
{
    struct stat status;
    // stat follows symbolic links, so the identity is the target's and moves when the target is
    // changed.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileIdentity();
    return fromStat(status);
}

FileIdentity FileIdentity::ofDescriptor(int descriptor)
{
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return FileIdentity();
    return fromStat(status);
}
