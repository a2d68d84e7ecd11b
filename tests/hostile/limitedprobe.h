#ifndef LIMITEDPROBE_H
#define LIMITEDPROBE_H

#include "productfixture.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Runs the launcher probe of a product folder with bounded time and memory:
// an address-space limit (under AddressSanitizer, which reserves terabytes
// of address space, its resident-memory limit instead) and a time-out.
struct LimitedRun
{
    bool finished = false; // ended by itself within the time-out
    bool crashed = false;
    int exitCode = -1;
    QList<QJsonObject> reports;
    QString standardError;
};
LimitedRun RunLimited(const ProductFixture &product, const QStringList &actions);

// Every file and folder below directory with a hash of each file's bytes, to
// show that nothing was written.
QMap<QString, QByteArray> FolderSnapshot(const QString &directory);

#endif // LIMITEDPROBE_H
