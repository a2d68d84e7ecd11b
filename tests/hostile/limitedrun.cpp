/*
 * Starts the launcher probe under a memory and a time limit, with variables a test can set, and
 * captures a folder's state for comparison. RunLimited only prepares the process and leaves the
 * run to runLauncherProbe. FolderSnapshot maps each relative path to a hash, or to a word for
 * entries that have none.
 */
#include "limitedrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr rlim_t memoryLimit = rlim_t(4) << 30; // bytes
constexpr int timeLimitMs = 180 * 1000;

} // namespace

ProbeRun RunLimited(const QString &productDirectory, const QStringList &actions,
                    const QMap<QString, QString> &variables)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set before the sanitizer options below, which then extend a caller's ASAN_OPTIONS instead of
    // being overwritten by it.
    for (auto it = variables.begin(); it != variables.end(); ++it)
        environment.insert(it.key(), it.value());
#ifdef __SANITIZE_ADDRESS__
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
                               + QStringLiteral("hard_rss_limit_mb=%1").arg(memoryLimit >> 20));
    probe.setProcessEnvironment(environment);
#else
    probe.setProcessEnvironment(environment);
    // Runs in the child between fork and exec: the limit binds the probe, not the test.
    probe.setChildProcessModifier([] {
        const rlimit limit { memoryLimit, memoryLimit };
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    return runLauncherProbe(probe, productDirectory, actions, timeLimitMs);
}

QMap<QString, QByteArray> FolderSnapshot(const QString &directory)
{
    QMap<QString, QByteArray> snapshot;
    QDirIterator it(directory,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(directory).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            snapshot.insert(name, "folder");
            continue;
        }
        // A FIFO, socket or device (or a link to one) is never opened: it
        // would block or never end.
        struct stat status;
        // stat follows links, so a link to /dev/zero is judged by its target. A dangling link
        // makes stat fail and ends as unreadable.
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            // The octal mode holds type and permissions, so a change of either shows.
            snapshot.insert(name, "special " + QByteArray::number(quint64(status.st_mode), 8));
            continue;
        }
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly) && hash.addData(&file))
            snapshot.insert(name, hash.result().toHex());
        else
            snapshot.insert(name, "unreadable");
    }
    return snapshot;
}
