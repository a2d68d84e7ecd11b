#include "xmlfilesave_p.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#    include <cerrno>
#    include <fcntl.h>
#    include <sys/stat.h>
#    include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#    include <sys/xattr.h>
#endif

namespace XmlSettingsIo {

namespace {

// The file that a save to path writes: symbolic links followed to their
// final target. Empty for a loop of links.
QString finalTarget(const QString &path)
{
    QString target = path;
    for (int hops = 0;; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        if (hops == 40)
            return QString();
        target = info.symLinkTarget();
        if (target.isEmpty())
            return QString();
    }
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

bool writeAllAt(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
                ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool readAllAt(int fd, qint64 size, QByteArray &bytes)
{
    bytes.resize(qsizetype(size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
                ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Creates a new file beside target, hidden, with the mode and access control
// list that a new file in that directory gets. Returns its descriptor, or -1
// with errno set.
int createTemporaryBeside(const QString &target, QByteArray &temporary)
{
    const QFileInfo info(target);
    const QByteArray directory = QFile::encodeName(info.absolutePath());
    // Room for the suffix within the 255 bytes of a file name.
    const QByteArray base = QFile::encodeName(info.fileName()).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory + "/." + base + '.'
                + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

#    ifdef Q_OS_LINUX
// Every extended attribute name of the file (path) or descriptor (fd >= 0).
bool attributeNames(const char *path, int fd, QList<QByteArray> &names)
{
    names.clear();
    QByteArray list;
    for (;;) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP; // a file system without them
        if (size == 0)
            return true;
        list.resize(qsizetype(size));
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, list.data(), size_t(size))
                                    : ::listxattr(path, list.data(), size_t(size));
        if (got >= 0) {
            list.resize(qsizetype(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (const QByteArray &name : list.split('\0')) {
        if (!name.isEmpty())
            names << name;
    }
    return true;
}

// The attribute's value, from the file (path) or descriptor (fd >= 0).
bool attributeValue(const char *path, int fd, const QByteArray &name, QByteArray &value)
{
    for (;;) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name.constData(), nullptr, 0)
                                     : ::getxattr(path, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(qsizetype(size));
        const ssize_t got = fd >= 0
                ? ::fgetxattr(fd, name.constData(), value.data(), size_t(size))
                : ::getxattr(path, name.constData(), value.data(), size_t(size));
        if (got >= 0) {
            value.resize(qsizetype(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}
#    endif

// Gives the new file the extended attributes of the old one (access control
// lists among them), and only those. False when that cannot be done.
bool copyAttributes(const QByteArray &from, int to)
{
#    ifdef Q_OS_LINUX
    QList<QByteArray> oldNames;
    QList<QByteArray> newNames;
    if (!attributeNames(from.constData(), -1, oldNames) || !attributeNames(nullptr, to, newNames))
        return false;
    for (const QByteArray &name : newNames) {
        // Inherited from the directory (a default access control list), or
        // given by the system to every new file: kept where the old file has
        // the same, removed where it has none.
        if (!oldNames.contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    }
    for (const QByteArray &name : oldNames) {
        QByteArray value;
        if (!attributeValue(from.constData(), -1, name, value))
            return false;
        QByteArray present;
        if (newNames.contains(name) && attributeValue(nullptr, to, name, present)
            && present == value)
            continue;
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
#    else
    Q_UNUSED(from);
    Q_UNUSED(to);
#    endif
    return true;
}

enum class Replaced { Yes, Failed, NotWithoutLoss };

// The rename path. old is null for a file that does not exist yet.
Replaced replaceByRename(const QString &target, const QByteArray &bytes, const struct stat *old)
{
    const QByteArray encodedTarget = QFile::encodeName(target);
    QByteArray temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) {
        // A directory that this user may not write: the file itself may be
        // writable all the same.
        const bool refused = errno == EACCES || errno == EPERM;
        return old && refused ? Replaced::NotWithoutLoss : Replaced::Failed;
    }
    const auto abandon = [&](Replaced outcome) {
        ::close(fd);
        ::unlink(temporary.constData());
        return outcome;
    };

    if (old) {
        struct stat fresh;
        if (::fstat(fd, &fresh) != 0)
            return abandon(Replaced::Failed);
        // Another user's file, or a group this user is not in.
        if ((fresh.st_uid != old->st_uid || fresh.st_gid != old->st_gid)
            && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return abandon(Replaced::NotWithoutLoss);
        if (!copyAttributes(encodedTarget, fd))
            return abandon(Replaced::NotWithoutLoss);
    }
    if (!writeAllAt(fd, bytes))
        return abandon(Replaced::Failed);
    // After the write, which may clear the set-user and set-group bits.
    if (old && ::fchmod(fd, old->st_mode & 07777) != 0)
        return abandon(Replaced::Failed);
    if (::fsync(fd) != 0)
        return abandon(Replaced::Failed);
    if (::close(fd) != 0 || ::rename(temporary.constData(), encodedTarget.constData()) != 0) {
        ::unlink(temporary.constData());
        return Replaced::Failed;
    }

    // The new name survives a power cut only once the directory is on disk.
    // The file under either name is whole by now, so an error here costs at
    // most the change, not the file: it is not reported.
    const QByteArray directory = QFile::encodeName(QFileInfo(target).absolutePath());
    const int directoryFd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return Replaced::Yes;
}

// The in-place path: the inode, and with it the links, owner, group, mode,
// extended attributes and access control lists, stay as they were.
bool overwriteInPlace(const QString &target, const QByteArray &bytes, const struct stat &old)
{
    const QByteArray encodedTarget = QFile::encodeName(target);
    bool canRestore = true;
    int fd = ::open(encodedTarget.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        canRestore = false; // writable, not readable
        fd = ::open(encodedTarget.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    struct stat now;
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev
        || now.st_ino != old.st_ino) {
        ::close(fd); // replaced meanwhile
        return false;
    }

    // Kept to put back should a write fail half-way after all.
    QByteArray oldBytes;
    if (canRestore && !readAllAt(fd, now.st_size, oldBytes))
        canRestore = false;

    // Reserve every block first: on a full disk this fails, and nothing has
    // been written yet.
    if (bytes.isEmpty() || ::posix_fallocate(fd, 0, off_t(bytes.size())) != 0) {
        struct stat after;
        if (::fstat(fd, &after) == 0 && after.st_size != now.st_size)
            ::ftruncate(fd, now.st_size);
        ::close(fd);
        return false;
    }

    // The bytes reach the disk before the file is cut to their length, so
    // that a crash cannot leave it cut and unwritten.
    if (!writeAllAt(fd, bytes) || ::fsync(fd) != 0 || ::ftruncate(fd, off_t(bytes.size())) != 0
        || ::fsync(fd) != 0) {
        if (canRestore && writeAllAt(fd, oldBytes))
            ::ftruncate(fd, now.st_size);
        ::fsync(fd);
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0;
}

} // namespace

bool canOpenForWriting(const QString &path)
{
    // No truncation, no creation; O_NONBLOCK so that a FIFO without a reader
    // fails at once instead of blocking.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool saveFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    const QString target = finalTarget(path);
    if (target.isEmpty())
        return false;

    struct stat old;
    if (::stat(QFile::encodeName(target).constData(), &old) != 0) {
        if (errno != ENOENT)
            return false;
        return replaceByRename(target, bytes, nullptr) == Replaced::Yes;
    }
    if (!S_ISREG(old.st_mode))
        return false; // a directory, device, FIFO or socket is never replaced
    if (!canOpenForWriting(target))
        return false;
    if (old.st_nlink == 1) {
        const Replaced replaced = replaceByRename(target, bytes, &old);
        if (replaced != Replaced::NotWithoutLoss)
            return replaced == Replaced::Yes;
    }
    return overwriteInPlace(target, bytes, old);
}

#else

bool canOpenForWriting(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool saveFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    const QString target = finalTarget(path);
    if (target.isEmpty())
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

#endif

} // namespace XmlSettingsIo
