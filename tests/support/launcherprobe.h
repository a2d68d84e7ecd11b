#ifndef LAUNCHERPROBE_H
#define LAUNCHERPROBE_H

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

// What the launcher probe (launcherprobe.cpp) did: the window in a process
// of its own, for tests that limit its time and memory.
struct ProbeRun
{
    bool finished = false; // ended by itself within the time-out
    bool crashed = false;
    int exitCode = -1;
    // One per "report" action; each also gives "peakKiB", the most resident
    // memory the probe had had by then.
    QList<QJsonObject> reports;
    qint64 elapsedMs = 0; // from start to end
    QString standardError;
};

// Runs the probe on productDirectory with actions, on the offscreen platform,
// in process (which the caller may have given an environment or a child
// modifier); kills it after timeoutMs.
ProbeRun runLauncherProbe(QProcess &process, const QString &productDirectory,
                          const QStringList &actions, int timeoutMs);

#endif // LAUNCHERPROBE_H
