#ifndef PRODUCTFOLDERWATCHER_H
#define PRODUCTFOLDERWATCHER_H

#include "fileidentity.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

// The files of a product folder that the launcher reads, watched:
// ProductConfig.xml and its language files, the pictures in images/ and the
// member bundles (<Name>.app). Editors save in bursts (a file written
// beside, renamed over the old one, its rights set), so changes are
// reported once the folder has been quiet for a moment, as the list of the
// files that differ from the last report. A file replaced by rename, or
// removed and made again, is watched again; so is the product folder
// itself, replaced by another of its name (a checkout of another branch, an
// archive unpacked over it) or removed and made again.
class ProductFolderWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ProductFolderWatcher(const QString &productDirectory, QObject *parent = nullptr);

    // A folder the preview writes into: its pictures are never a change of
    // the product, wherever it is.
    void ignoreFolder(const QString &folder);

    // Takes the folder as it is now as the state the next change differs from.
    void start();

signals:
    // paths relative to the product folder, sorted; waitedMs since the
    // first event of the burst.
    void changed(const QStringList &paths, qint64 waitedMs);
    // The product folder is gone; once it is back, changed() lists what
    // differs from before.
    void missing();

private:
    void noticed(const QString &path, bool isDirectory);
    void settle();
    // The files watched now, each with its identity; adds what is new to the
    // watched paths.
    QHash<QString, FileIdentity> scan();
    void watch(const QString &path);
    void unwatch(const QString &path);
    bool isPreviewOwn(const QString &absolute) const;

    QString directory;
    QString parentDirectory;
    QStringList previewFolders;
    QFileSystemWatcher watcher;
    QSet<QString> watched; // as given to watcher, which has no cheap lookup
    QTimer quiet;
    QElapsedTimer burst;
    bool onlyParentNoticed = true; // in this burst
    bool directoryNoticed = false; // in this burst, but the parent
    QSet<QString> filesNoticed; // in this burst
    FileIdentity rootIdentity;
    bool rootMissing = false;
    QHash<QString, FileIdentity> known;
};

#endif // PRODUCTFOLDERWATCHER_H
