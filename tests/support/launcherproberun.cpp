/*
 * Starts the probe executable as a child process, waits for it within the limit, and turns its
 * exit state and the JSON lines on its standard output into a ProbeRun.
 */
#include "launcherprobe.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>

ProbeRun runLauncherProbe(QProcess &process, const QString &productDirectory,
                          const QStringList &actions, int timeoutMs)
{
    QProcessEnvironment environment = process.processEnvironment();
    // An empty environment makes QProcess inherit the parent's. One inserted variable would end
    // that and leave the probe with nothing else, so the system's is copied first.
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(LAUNCHER_PROBE), QStringList { productDirectory } + actions);

    ProbeRun run;
    run.finished = process.waitForFinished(timeoutMs);
    run.elapsedMs = clock.elapsed();
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    // A killed process counts as crashed, so a run that timed out also has crashed set and
    // exitCode -1.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = run.crashed ? -1 : process.exitCode();
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty())
            run.reports << QJsonDocument::fromJson(line).object();
    }
    return run;
}
