#ifndef PRODUCTFOLDERWATCHER_H
#define PRODUCTFOLDERWATCHER_H

#include "fileidentity.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// The files of a product folder that the launcher reads, watched:
// ProductConfig.xml and its language files, the pictures in images/ and the
// member bundles (<Name>.app). Editors save in bursts (a file written
// beside, renamed over the old one, its rights set), so changes are
// reported once the folder has been quiet for a moment, as the list of the
// files that differ from the last report. A file replaced by rename, or
// removed and made again, is watched again.
class ProductFolderWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ProductFolderWatcher(const QString &productDirectory, QObject *parent = nullptr);

    // Takes the folder as it is now as the state the next change differs from.
    void start();

signals:
    // paths relative to the product folder, sorted; waitedMs since the
    // first event of the burst.
    void changed(const QStringList &paths, qint64 waitedMs);

private:
    void noticed();
    void settle();
    // The files watched now, each with its identity; adds what is new to the
    // watched paths.
    QHash<QString, FileIdentity> scan();
    void watch(const QString &path);

    QString directory;
    QFileSystemWatcher watcher;
    QTimer quiet;
    QElapsedTimer burst;
    QHash<QString, FileIdentity> known;
};

#endif // PRODUCTFOLDERWATCHER_H
