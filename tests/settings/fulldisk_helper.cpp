// Helper of tst_xmlpartner_save: proves that Flush never leaves a short or
// empty file on a real full file system. It enters a mount namespace of its
// own (as root, or through a user namespace otherwise), mounts a 64 KiB tmpfs
// on the directory it is given, fills it and saves. The mount is private to
// this process and goes away with it, whatever happens; it is also unmounted
// at the end.
//
// The second argument says which way the save goes:
//   rename   a plain file: replaced through a temporary file;
//   hardlink the file has a second name: overwritten in place;
//   user     an ordinary user's file in a directory that user may not write
//            (the helper drops to user 65534 after the set-up): in place.
//
// Output: one "key=value" line per figure. Exit status 0 when it ran, 77 when
// the file system could not be mounted or the user not taken (the "skip="
// line says why).

#include "xmlpartner.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QByteArray kInitial(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cfg>\n    <name>old</name>\n</cfg>\n");

void Put(const char *key, const QByteArray &value)
{
    std::printf("%s=%s\n", key, value.constData());
    std::fflush(stdout);
}
void Put(const char *key, long long value)
{
    Put(key, QByteArray::number(value));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("(unreadable)");
    return file.readAll();
}

bool WriteProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// A mount namespace whose mounts do not propagate back to the caller's.
bool EnterPrivateMountNamespace(QByteArray &why)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const int rootErrno = errno;
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = QByteArray("unshare(CLONE_NEWNS): ") + std::strerror(rootErrno)
                    + "; unshare(CLONE_NEWUSER|CLONE_NEWNS): " + std::strerror(errno);
            return false;
        }
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !WriteProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")) {
            why = QByteArray("cannot map the user into a user namespace: ") + std::strerror(errno);
            return false;
        }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = QByteArray("cannot make mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Fills the file system: blocks first, then single bytes. Returns the bytes
// written.
long long Fill(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    static const char block[4096] = {};
    long long total = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block, sizeof block);
        if (n <= 0)
            break;
        total += n;
    }
    while (::write(fd, block, 1) == 1)
        ++total;
    ::fsync(fd);
    ::close(fd);
    return total;
}

long long FreeBytes(const QString &path)
{
    struct statvfs vfs;
    if (::statvfs(QFile::encodeName(path).constData(), &vfs) != 0)
        return -1;
    return (long long)vfs.f_bavail * (long long)vfs.f_frsize;
}

QByteArray Hex(const QString &path)
{
    return ReadAll(path).toHex();
}

// The ordinary user of the "user" way.
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;

bool DropToUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kGroup, kGroup, kGroup) == 0
            && ::setresuid(kUser, kUser, kUser) == 0 && ::geteuid() == kUser;
}

int Run(const QString &dir, const QByteArray &way)
{
    const QString settings = dir + QStringLiteral("/settings.xml");
    const QString secondName = dir + QStringLiteral("/second-name.xml");
    const QString inPlaceCopy = dir + QStringLiteral("/inplace.xml");
    const QString naiveCopy = dir + QStringLiteral("/naive.xml");
    const QString spare = dir + QStringLiteral("/spare");
    const bool rename = way == "rename";
    const bool asUser = way == "user";

    QStringList files { settings };
    if (rename)
        files << inPlaceCopy << naiveCopy;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kInitial) != kInitial.size())
            return 3;
    }
    if (way == "hardlink"
        && ::link(QFile::encodeName(settings).constData(),
                  QFile::encodeName(secondName).constData())
                != 0)
        return 3;
    // The filler goes where the user of the "user" way may remove it again.
    if (!QDir().mkdir(spare))
        return 3;
    if (asUser
        && (::chown(QFile::encodeName(settings).constData(), kUser, kGroup) != 0
            || ::chown(QFile::encodeName(spare).constData(), kUser, kGroup) != 0))
        return 3;

    const QString filler = spare + QStringLiteral("/fill");
    Put("filled", Fill(filler));
    Put("free", FreeBytes(dir));
    if (asUser) {
        if (::chown(QFile::encodeName(filler).constData(), kUser, kGroup) != 0)
            return 3;
        if (!DropToUser()) {
            Put("skip", QByteArray("cannot become user 65534: ") + std::strerror(errno));
            return 77;
        }
        Put("uid", QByteArray::number(::geteuid()));
    }

    struct stat before;
    if (::stat(QFile::encodeName(settings).constData(), &before) != 0)
        return 3;
    XmlPartner partner;
    Put("init", partner.Initialize(settings, QStringLiteral("cfg"), /*readOnly=*/false));
    Put("before.size", ReadAll(settings).size());
    Put("before", Hex(settings));

    // A small change: the new file fits in one page.
    partner.WriteConfig(QStringLiteral("name"), QStringLiteral("new value"));
    Put("small.flush", partner.Flush());
    Put("small.after.size", ReadAll(settings).size());
    Put("small.after", Hex(settings));

    // A large change: several pages.
    partner.WriteConfig(QStringLiteral("big"), QString(20000, QLatin1Char('x')));
    Put("big.flush", partner.Flush());
    Put("big.after.size", ReadAll(settings).size());
    Put("big.after", Hex(settings));

    // A new file cannot be given its skeleton: it is not left behind, empty.
    if (rename) {
        const QString created = dir + QStringLiteral("/created.xml");
        XmlPartner creator;
        Put("create.init", creator.Initialize(created, QStringLiteral("cfg"), /*readOnly=*/false));
        Put("create.exists", QFileInfo::exists(created));
    }

    QStringList leftovers =
            QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &known :
         { QStringLiteral("settings.xml"), QStringLiteral("second-name.xml"),
           QStringLiteral("inplace.xml"), QStringLiteral("naive.xml"), QStringLiteral("spare") })
        leftovers.removeAll(known);
    Put("leftovers", leftovers.join(QLatin1Char(',')).toUtf8());

    if (rename) {
        // The fault of saving in place without reserving first: truncate,
        // write, close, and report true whatever happened.
        QDomDocument document;
        document.setContent(kInitial, false);
        QDomElement big = document.createElement(QStringLiteral("big"));
        big.appendChild(document.createTextNode(QString(20000, QLatin1Char('x'))));
        document.documentElement().appendChild(big);
        {
            QFile file(inPlaceCopy);
            if (file.open(QIODevice::WriteOnly)) {
                QTextStream stream(&file);
                stream.setEncoding(QStringConverter::Utf8);
                document.save(stream, 4);
                stream.flush();
                file.close();
                Put("inplace.result", 1); // a save in place reports success here
            } else {
                Put("inplace.result", 0);
            }
        }
        Put("inplace.size.before", kInitial.size());
        Put("inplace.size.after", QFileInfo(inPlaceCopy).size());
        Put("inplace.size.wanted", document.toByteArray(4).size());

        // The fault of a bare QSaveFile: write and commit with no checks.
        {
            QSaveFile file(naiveCopy);
            bool opened = file.open(QIODevice::WriteOnly);
            file.write(QByteArray("<cfg><name>naive</name></cfg>\n"));
            Put("naive.open", opened);
            Put("naive.commit", file.commit());
        }
        Put("naive.size.before", kInitial.size());
        Put("naive.size.after", QFileInfo(naiveCopy).size());
    }

    // With room again, the same object saves.
    ::unlink(QFile::encodeName(filler).constData());
    Put("freed.flush", partner.Flush());
    Put("freed.size", ReadAll(settings).size());
    XmlPartner reader;
    QString value;
    Put("freed.reload",
        reader.Initialize(settings, QStringLiteral("cfg"), /*readOnly=*/true)
                && reader.ReadConfig(QStringLiteral("name"), value)
                && value == QLatin1String("new value")
                && reader.ReadConfig(QStringLiteral("big"), value) && value.size() == 20000);
    struct stat after;
    if (::stat(QFile::encodeName(settings).constData(), &after) != 0)
        return 3;
    Put("same.inode", after.st_ino == before.st_ino);
    Put("links", (long long)after.st_nlink);
    Put("owner", QByteArray::number(after.st_uid) + ':' + QByteArray::number(after.st_gid));
    if (way == "hardlink")
        Put("second.same", ReadAll(secondName) == ReadAll(settings));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MOUNT-DIRECTORY rename|hardlink|user\n", argv[0]);
        return 2;
    }
    const QByteArray way(argv[2]);
    if (way == "user" && ::geteuid() != 0) {
        Put("skip", "only root can give a file to user 65534");
        return 77;
    }
    QByteArray why;
    if (!EnterPrivateMountNamespace(why)) {
        Put("skip", why);
        return 77;
    }
    if (::mount("tmpfs", argv[1], "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
        Put("skip", QByteArray("mount -t tmpfs -o size=64k: ") + std::strerror(errno));
        return 77;
    }
    Put("mounted", QByteArray("tmpfs size=64k"));
    Put("capacity", FreeBytes(QString::fromLocal8Bit(argv[1])));
    const int status = Run(QString::fromLocal8Bit(argv[1]), way);
    ::umount2(argv[1], MNT_DETACH);
    return status;
}
