#include "xmlfilesave_p.h"

#include "xmlsavejournal_p.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#    include <cerrno>
#    include <dirent.h>
#    include <fcntl.h>
#    include <sys/file.h>
#    include <sys/stat.h>
#    include <time.h>
#    include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#    include <sys/xattr.h>
#endif

namespace XmlSettingsIo {

QString describeNotRegular(unsigned mode)
{
    const char *what = "a special file";
#ifdef Q_OS_UNIX
    if (S_ISDIR(mode))
        what = "a directory";
    else if (S_ISFIFO(mode))
        what = "a FIFO";
    else if (S_ISSOCK(mode))
        what = "a socket";
    else if (S_ISCHR(mode))
        what = "a character device";
    else if (S_ISBLK(mode))
        what = "a block device";
#else
    Q_UNUSED(mode);
#endif
    return QStringLiteral("is %1, not a regular file").arg(QLatin1String(what));
}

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

bool writeAllAt(int fd, const QByteArray &bytes, qint64 offset = 0)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done),
                                   off_t(offset + done));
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

// What the file that name and locked describe holds, read through a
// descriptor of its own: the lock's may be open for writing only.
bool readLockedFile(const QByteArray &name, const struct stat &locked, QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool read = ::fstat(fd, &st) == 0 && st.st_dev == locked.st_dev
            && st.st_ino == locked.st_ino && readAllAt(fd, st.st_size, bytes);
    ::close(fd);
    return read;
}

// The name of a temporary file beside target: "." + its name + "." + up to
// seven letters or digits + ".tmp". The name is cut to leave room for the
// suffix within the 255 bytes of a file name.
QByteArray temporaryPrefix(const QString &target)
{
    return "." + QFile::encodeName(QFileInfo(target).fileName()).left(200) + '.';
}

bool isTemporaryName(const QByteArray &name, const QByteArray &prefix)
{
    static const QByteArray suffix(".tmp");
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    const QByteArray middle = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (middle.isEmpty() || middle.size() > 7)
        return false;
    for (const char c : middle) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// The time stamp that our saves give their temporary files, and no other
// program gives a file: 1971-01-01 00:00:07 UTC. The access time has it from
// the file's creation; once the file is written, the modification time too,
// which a reader of a leftover (a backup) does not change. A file of a
// similar name that a user made has neither, and is left alone.
constexpr time_t temporaryMark = 31536007;

bool markTemporary(int fd, bool written)
{
    const struct timespec times[2] = {
        { temporaryMark, 0 }, { written ? temporaryMark : 0, written ? 0 : long(UTIME_OMIT) }
    };
    return ::futimens(fd, times) == 0;
}

bool hasTemporaryMark(const struct stat &st)
{
    return st.st_atim.tv_sec == temporaryMark || st.st_mtim.tv_sec == temporaryMark;
}

// Once the temporary file has the settings file's name: ordinary times
// again. A save killed just before this leaves the file whole, with an old
// time stamp.
void unmarkTemporary(int fd)
{
    const struct timespec times[2] = { { 0, UTIME_NOW }, { 0, UTIME_NOW } };
    ::futimens(fd, times);
}

QByteArray directoryOf(const QString &target)
{
    return QFile::encodeName(QFileInfo(target).absolutePath());
}

// The directory's entries reach the disk: a new name, a rename, a removal.
void syncDirectory(const QString &target)
{
    const int fd = ::open(directoryOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes what saves of target that were killed half-way left beside it: our
// temporary files, by their name and the mark that only our saves give them,
// made by this user or for the file's owner, and stale: a save still running
// holds a lock on its temporary file, which is left.
void removeLeftovers(const QString &target, uid_t owner)
{
    DIR *directory = ::opendir(directoryOf(target).constData());
    if (!directory)
        return;
    const QByteArray prefix = temporaryPrefix(target);
    const int directoryFd = ::dirfd(directory);
    while (const struct dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryName(name, prefix))
            continue;
        const int fd = ::openat(directoryFd, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && hasTemporaryMark(st)
            && (st.st_uid == ::geteuid() || st.st_uid == owner)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(directoryFd, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(directory);
}

// Creates a new file beside target, private (mode no more than 0600) from its
// first byte, locked for as long as it is open, so that another save's
// clean-up leaves it alone, and marked as ours. Where the file system can,
// it has no name at all until it is whole and marked (temporary stays
// empty): a save killed before then leaves nothing behind. Elsewhere it is
// made under a hidden name, in temporary. Returns its descriptor, or -1 with
// errno set.
int createTemporaryBeside(const QString &target, mode_t mode, QByteArray &temporary)
{
    temporary.clear();
#    ifdef O_TMPFILE
    const int unnamed =
            ::open(directoryOf(target).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode & 0600);
    if (unnamed >= 0) {
        ::flock(unnamed, LOCK_EX);
        markTemporary(unnamed, false);
        return unnamed;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return -1;
#    endif
    const QByteArray start = directoryOf(target) + '/' + temporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = start + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(temporary.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat st;
        // Removed by a clean-up between the creation and the lock: take another.
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        // Killed before this, the file stays unmarked, and is never removed.
        markTemporary(fd, false);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the file that fd holds open the name (which must not exist yet).
int linkDescriptor(int fd, const QByteArray &name)
{
#    ifdef AT_EMPTY_PATH
    if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    if (errno != ENOENT && errno != EPERM)
        return -1;
#    endif
    // Without the capability that the above needs: through /proc.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
}

// A hidden name beside target for an unnamed temporary file, which the
// rename then gives the settings file's name. Nothing to do for one that
// has a name.
bool nameTemporary(int fd, const QString &target, QByteArray &temporary)
{
    if (!temporary.isEmpty())
        return true;
    const QByteArray start = directoryOf(target) + '/' + temporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
                start + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        if (linkDescriptor(fd, name) == 0) {
            temporary = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The mode that a new file gets from the umask, read without changing it
// where the system tells it.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mode_t(0666 & ~mask);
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
    // No more readable than the old file at any moment.
    const int fd = createTemporaryBeside(target, old ? old->st_mode : 0600, temporary);
    if (fd < 0) {
        // A directory that this user may not write: the file itself may be
        // writable all the same.
        const bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
        return old && refused ? Replaced::NotWithoutLoss : Replaced::Failed;
    }
    const auto abandon = [&](Replaced outcome) {
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        ::close(fd);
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
    if (::fchmod(fd, old ? old->st_mode & 07777 : newFileMode()) != 0)
        return abandon(Replaced::Failed);
    if (::fsync(fd) != 0)
        return abandon(Replaced::Failed);
    markTemporary(fd, true);
    if (!nameTemporary(fd, target, temporary))
        return abandon(Replaced::Failed);
    if (::rename(temporary.constData(), encodedTarget.constData()) != 0) {
        // A bind-mounted file or one on another file system: the name cannot
        // be replaced, the file can be overwritten.
        const bool fixedName = errno == EBUSY || errno == EXDEV;
        return abandon(old && fixedName ? Replaced::NotWithoutLoss : Replaced::Failed);
    }
    unmarkTemporary(fd);
    ::close(fd);

    // The new name survives a power cut only once the directory is on disk.
    // The file under either name is whole by now, so an error here costs at
    // most the change, not the file: it is not reported.
    syncDirectory(target);
    return Replaced::Yes;
}

// A run of white space in the encoding of the document that bytes hold, as
// its start tells it; empty for an encoding whose white space is not known
// here.
QByteArray whiteSpaceOf(const QByteArray &bytes)
{
    // Sized: a string literal would end at its first zero byte, and every
    // UTF-16LE byte-order mark would pass for UTF-32's.
    if (bytes.startsWith(QByteArray("\xff\xfe\0\0", 4))
        || bytes.startsWith(QByteArray("\0\0\xfe\xff", 4)))
        return QByteArray(); // UTF-32
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith(QByteArray("<\0", 2)))
        return QByteArray(" \0", 2);
    if (bytes.startsWith("\xfe\xff") || bytes.startsWith(QByteArray("\0<", 2)))
        return QByteArray("\0 ", 2);
    return QByteArray(" ");
}

QByteArray whiteSpace(const QByteArray &unit, qint64 size)
{
    QByteArray run;
    run.reserve(qsizetype(size));
    while (run.size() < size)
        run += unit;
    return run;
}

// The in-place path: the inode, and with it the links, owner, group, mode,
// extended attributes and access control lists, stay as they were.
//
// In three steps, each flushed to disk before the next begins. First the old
// document is followed by white space up to the longer of the two lengths
// and by the journal, a comment holding the new document (which also takes
// the disk space, so that a full disk fails before anything is overwritten).
// Then the new document, followed by white space up to the journal, replaces
// the old one. Last the file is cut to the new document. A cut inside the
// first step leaves the old document whole before a journal cut short; a cut
// inside the second leaves a whole journal: either way loading recovers (see
// xmlsavejournal_p.h), and between the steps the file is the old or the new
// document followed by white space and a comment, which XML allows after the
// root element.
bool overwriteInPlace(const QString &target, const QByteArray &bytes, const struct stat &old)
{
    const QByteArray encodedTarget = QFile::encodeName(target);
    // The old bytes must be readable: without them nothing could be put back.
    const int fd = ::open(encodedTarget.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat now;
    QByteArray oldBytes;
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev
        || now.st_ino != old.st_ino || !readAllAt(fd, now.st_size, oldBytes)) {
        ::close(fd); // replaced meanwhile, or unreadable
        return false;
    }
    const qint64 oldSize = oldBytes.size();
    const qint64 newSize = bytes.size();
    const QByteArray unit = whiteSpaceOf(bytes);
    // The padding must be white space in both documents' encoding.
    if (bytes.isEmpty() || unit.isEmpty() || (oldSize > 0 && whiteSpaceOf(oldBytes) != unit)
        || (newSize - oldSize) % unit.size() != 0) {
        ::close(fd);
        return false;
    }
    const qint64 journalAt = qMax(oldSize, newSize);
    const QByteArray journal = saveJournal(bytes, unit);
    const auto cutBack = [&]() {
        ::ftruncate(fd, off_t(oldSize));
        ::fsync(fd);
        ::close(fd);
        return false;
    };
    const auto putBack = [&]() {
        writeAllAt(fd, oldBytes);
        return cutBack();
    };

#    ifdef Q_OS_LINUX
    // Takes the blocks without changing the length; where the file system
    // cannot, the write below takes them.
    ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(journalAt + journal.size()));
#    endif
    if (!writeAllAt(fd, whiteSpace(unit, journalAt - oldSize) + journal, oldSize)
        || ::fsync(fd) != 0)
        return cutBack();
    if (!writeAllAt(fd, bytes + whiteSpace(unit, journalAt - newSize)) || ::fsync(fd) != 0)
        return putBack();
    if (::ftruncate(fd, off_t(newSize)) != 0 || ::fsync(fd) != 0)
        return putBack();
    return ::close(fd) == 0;
}

} // namespace

bool canOpenForWriting(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    // Opening a FIFO or a device may block, or do something.
    if (::stat(encoded.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // No truncation, no creation; O_NONBLOCK in case it became a FIFO since.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool lockWithin(int fd, int operation, int milliseconds)
{
    // Polled rather than waited for: a blocking flock() could not be given up
    // at the deadline. Readers and other saves hold it for milliseconds.
    const QDeadlineTimer deadline(milliseconds);
    int pause = 1;
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired()) {
            errno = EWOULDBLOCK;
            return false;
        }
        ::usleep(useconds_t(pause * 1000));
        pause = qMin(pause * 2, 20);
    }
    return true;
}

bool saveFile(const QString &path, const SaveContent &content, QString *reason)
{
    if (path.isEmpty())
        return false;
    const QString target = finalTarget(path);
    if (target.isEmpty())
        return false;
    const QByteArray encodedTarget = QFile::encodeName(target);
    QByteArray bytes;

    // The whole save holds a lock on the file it replaces or overwrites, so
    // that two saves never interleave and a reader never sees one's half. A
    // save that took the name from the file this one waited on: again, on
    // the file that has the name now.
    for (int round = 0; round < 100; ++round) {
        struct stat old;
        if (::stat(encodedTarget.constData(), &old) != 0) {
            if (errno != ENOENT)
                return false;
            removeLeftovers(target, ::geteuid());
            return content(nullptr, bytes)
                    && replaceByRename(target, bytes, nullptr) == Replaced::Yes;
        }
        if (!S_ISREG(old.st_mode))
            return false; // a directory, device, FIFO or socket is never replaced
        if (!canOpenForWriting(target))
            return false;
        // Open for writing where it can be: an exclusive lock on a network
        // file system may need it. Neither open changes the file.
        int lock = -1;
        for (const int access : { O_RDWR, O_WRONLY }) {
            lock = ::open(encodedTarget.constData(),
                          access | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
            if (lock >= 0 || errno != EACCES)
                break;
        }
        if (lock < 0 && errno == ENOENT)
            continue; // gone meanwhile
        if (lock < 0)
            return false;
        const auto done = [lock](bool result) {
            ::close(lock); // and with it the lock
            return result;
        };
        struct stat locked;
        if (::fstat(lock, &locked) != 0 || !S_ISREG(locked.st_mode))
            return done(false);
        if (!lockWithin(lock, LOCK_EX, saveLockWaitMs)) {
            if (reason)
                *reason = errno == EWOULDBLOCK
                        ? QStringLiteral("another program has kept %1 locked for more than %2 s")
                                  .arg(target)
                                  .arg(saveLockWaitMs / 1000)
                        : QStringLiteral("%1 cannot be locked: %2")
                                  .arg(target, qt_error_string(errno));
            return done(false);
        }
        removeLeftovers(target, locked.st_uid);
        // Again: a leftover may have been a second link to the file, and
        // another save may have renamed its file over the name meanwhile.
        if (::stat(encodedTarget.constData(), &old) != 0 || old.st_dev != locked.st_dev
            || old.st_ino != locked.st_ino) {
            ::close(lock);
            continue;
        }
        QByteArray current;
        const bool readable = readLockedFile(encodedTarget, locked, current);
        if (!content(readable ? &current : nullptr, bytes))
            return done(false);
        if (old.st_nlink == 1) {
            const Replaced replaced = replaceByRename(target, bytes, &old);
            if (replaced != Replaced::NotWithoutLoss)
                return done(replaced == Replaced::Yes);
        }
        return done(overwriteInPlace(target, bytes, old));
    }
    if (reason)
        *reason = QStringLiteral("other programs keep replacing %1").arg(target);
    return false;
}

Creation createFile(const QString &path, const QByteArray &bytes, int &errorNumber)
{
    errorNumber = 0;
    const QString target = path.isEmpty() ? QString() : finalTarget(path);
    if (target.isEmpty()) {
        errorNumber = path.isEmpty() ? ENOENT : ELOOP;
        return Creation::Failed;
    }
    const QByteArray encodedTarget = QFile::encodeName(target);
    removeLeftovers(target, ::geteuid());

    // Written whole under a temporary name, then given the file's name with
    // link, which fails rather than replace a file that appeared meanwhile.
    QByteArray temporary;
    const int fd = createTemporaryBeside(target, 0600, temporary);
    if (fd < 0) {
        errorNumber = errno;
        return Creation::Failed;
    }
    const auto fail = [&]() {
        errorNumber = errno;
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        ::close(fd);
        return Creation::Failed;
    };
    if (!writeAllAt(fd, bytes) || ::fchmod(fd, newFileMode()) != 0 || ::fsync(fd) != 0)
        return fail();
    markTemporary(fd, true);
    if (temporary.isEmpty()) {
        // Unnamed until now: the file's name is its first.
        if (linkDescriptor(fd, encodedTarget) == 0) {
            unmarkTemporary(fd);
            ::close(fd);
            syncDirectory(target);
            return Creation::Created;
        }
        if (errno == EEXIST) {
            ::close(fd);
            return Creation::AlreadyThere;
        }
        if (!nameTemporary(fd, target, temporary))
            return fail();
    }
    if (::link(temporary.constData(), encodedTarget.constData()) != 0) {
        if (errno == EEXIST) {
            ::unlink(temporary.constData());
            ::close(fd);
            return Creation::AlreadyThere;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return fail();
        // A file system without hard links: renamed instead, after a last
        // look; the moment between the two is the only one left open.
        if (::access(encodedTarget.constData(), F_OK) == 0 || errno != ENOENT) {
            ::unlink(temporary.constData());
            ::close(fd);
            return Creation::AlreadyThere;
        }
        if (::rename(temporary.constData(), encodedTarget.constData()) != 0)
            return fail();
    } else {
        ::unlink(temporary.constData());
    }
    unmarkTemporary(fd);
    ::close(fd);
    syncDirectory(target);
    return Creation::Created;
}

#else

bool lockWithin(int, int, int)
{
    return true;
}

bool canOpenForWriting(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool saveFile(const QString &path, const SaveContent &content, QString *)
{
    if (path.isEmpty())
        return false;
    const QString target = finalTarget(path);
    if (target.isEmpty())
        return false;
    QByteArray current;
    QFile old(target);
    const bool readable = old.open(QIODevice::ReadOnly);
    if (readable)
        current = old.readAll();
    QByteArray bytes;
    if (!content(readable ? &current : nullptr, bytes))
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

Creation createFile(const QString &path, const QByteArray &bytes, int &errorNumber)
{
    errorNumber = 0;
    QFile file(finalTarget(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.exists() ? Creation::AlreadyThere : Creation::Failed;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return Creation::Failed;
    }
    return Creation::Created;
}

#endif

bool saveFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    return saveFile(
            path,
            [&bytes](const QByteArray *, QByteArray &content) {
                content = bytes;
                return true;
            },
            reason);
}

} // namespace XmlSettingsIo
