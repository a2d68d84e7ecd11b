#ifndef LIMITEDRUN_H
#define LIMITEDRUN_H

#include "launcherprobe.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Runs the launcher probe on a product folder with bounded time and memory:
// an address-space limit (under AddressSanitizer, which reserves terabytes
// of address space, its resident-memory limit instead) and a time-out.
// environment: variables set for this run, over the test's own.
ProbeRun RunLimited(const QString &productDirectory, const QStringList &actions,
                    const QMap<QString, QString> &environment = {});

// Every file and folder below directory with a hash of each file's bytes, to
// show that nothing was written.
QMap<QString, QByteArray> FolderSnapshot(const QString &directory);

#endif // LIMITEDRUN_H
