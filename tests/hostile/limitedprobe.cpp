/*
 * Runs a product folder's launcher probe in a child process under a memory and a time limit, and
 * hashes folders for comparison before and after a run. RunLimited prepares the environment,
 * starts the probe, kills it at the time-out and turns its output into one JSON object for each
 * line that is not blank. FolderSnapshot maps relative paths to hashes.
 */
#include "limitedprobe.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <sys/resource.h>

namespace {

constexpr rlim_t memoryLimit = rlim_t(4) << 30; // bytes
constexpr int timeLimitMs = 180 * 1000;

} // namespace

LimitedRun RunLimited(const ProductFixture &product, const QStringList &actions)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#ifdef __SANITIZE_ADDRESS__
    // Appended to what is already set, so those options stay; 4 GiB >> 20 gives 4096 MB.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
                               + QStringLiteral("hard_rss_limit_mb=%1").arg(memoryLimit >> 20));
#else
    // Runs in the child before the probe is executed, so the test itself keeps its own limits.
    probe.setChildProcessModifier([] {
        const rlimit limit { memoryLimit, memoryLimit };
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    probe.setProcessEnvironment(environment);
    probe.start(product.path(QStringLiteral("/launcher-probe")), actions);

    LimitedRun result;
    result.finished = probe.waitForFinished(timeLimitMs);
    if (!result.finished) {
        probe.kill();
        // Reaps the killed process, so that its exit status can be read below.
        probe.waitForFinished();
    }
    // A probe killed at the time-out counts as crashed too, so finished has to be looked at first.
    result.crashed = probe.exitStatus() != QProcess::NormalExit;
    result.exitCode = probe.exitCode();
    result.standardError = QString::fromUtf8(probe.readAllStandardError());
    const QList<QByteArray> lines = probe.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        // A line that is not a JSON object still adds an empty report.
        if (!line.trimmed().isEmpty())
            result.reports << QJsonDocument::fromJson(line).object();
    }
    return result;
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
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly) && hash.addData(&file))
            snapshot.insert(name, hash.result().toHex());
        else
            snapshot.insert(name, "unreadable");
    }
    return snapshot;
}
