#include "productfolderwatcher.h"

#include "previewimpact.h"
#include "productlayout.h"
#include "windowpreview.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Long enough to take an editor's save as one change, short enough not to
// be noticed.
constexpr int quietMs = 30;

// More would not be a member bundle but a folder put there by mistake.
constexpr int bundleEntryLimit = 1000;

// Editors' backups and swap files beside a picture are not pictures.
bool isEditorsOwn(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('~'));
}

} // namespace

ProductFolderWatcher::ProductFolderWatcher(const QString &productDirectory, QObject *parent)
    : QObject(parent),
      directory(QDir::cleanPath(QFileInfo(productDirectory).absoluteFilePath())),
      parentDirectory(QFileInfo(directory).path())
{
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    connect(&quiet, &QTimer::timeout, this, &ProductFolderWatcher::settle);
    connect(&watcher, &QFileSystemWatcher::fileChanged, this,
            [this](const QString &path) { noticed(path, false); });
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString &path) { noticed(path, true); });
}

void ProductFolderWatcher::ignoreFolder(const QString &folder)
{
    previewFolders.append(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

void ProductFolderWatcher::start()
{
    // The folder holding the product says when the product folder is
    // replaced, removed or made again.
    watch(parentDirectory);
    watch(directory);
    rootIdentity = FileIdentity::ofPath(directory);
    rootMissing = rootIdentity.isNull();
    known = scan();
}

void ProductFolderWatcher::noticed(const QString &path, bool isDirectory)
{
    if (!quiet.isActive()) {
        burst.start();
        onlyParentNoticed = true;
        directoryNoticed = false;
        filesNoticed.clear();
    }
    onlyParentNoticed = onlyParentNoticed && path == parentDirectory;
    if (isDirectory)
        directoryNoticed = directoryNoticed || path != parentDirectory;
    else
        filesNoticed.insert(path);
    // Restarted by every event: a burst is over once it has been quiet.
    quiet.start();
}

void ProductFolderWatcher::settle()
{
    const FileIdentity root = FileIdentity::ofPath(directory);
    if (root.isNull() || root.regularFile) {
        if (!rootMissing) {
            rootMissing = true;
            emit missing();
        }
        return;
    }
    const bool replaced =
            rootMissing || root.device != rootIdentity.device || root.inode != rootIdentity.inode;
    // The folder beside the product changes with whatever else it holds.
    if (!replaced && onlyParentNoticed)
        return;
    if (replaced) {
        // Every watch followed the files of the folder that went away.
        const QSet<QString> before = watched;
        for (const QString &path : before)
            unwatch(path);
        watch(parentDirectory);
        watch(directory);
        rootMissing = false;
    }
    rootIdentity = root;

    QSet<QString> paths;
    if (!replaced && !directoryNoticed) {
        // Files written in place and no folder changed: only they can
        // differ, and the rest of the folder is not read again.
        for (const QString &absolute : std::as_const(filesNoticed)) {
            const QString path = absolute.mid(directory.size() + 1);
            const auto before = known.find(path);
            if (!absolute.startsWith(directory + QLatin1Char('/')) || before == known.end())
                continue;
            const FileIdentity identity = FileIdentity::ofPath(absolute);
            if (identity == before.value())
                continue;
            paths.insert(path);
            unwatch(absolute);
            if (identity.isNull()) {
                known.erase(before);
            } else {
                before.value() = identity;
                watch(absolute);
            }
        }
    } else {
        const QHash<QString, FileIdentity> now = scan();
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const auto before = known.constFind(it.key());
            if (before == known.cend() || before.value() != it.value())
                paths.insert(it.key());
        }
        for (auto it = known.cbegin(); it != known.cend(); ++it) {
            if (!now.contains(it.key()))
                paths.insert(it.key());
        }
        // A file replaced by another is watched by its new inode from now
        // on; the watch on the old one may stay while someone holds it open.
        for (const QString &path : std::as_const(paths)) {
            const QString absolute = directory + QLatin1Char('/') + path;
            unwatch(absolute);
            if (now.contains(path))
                watch(absolute);
        }
        known = now;
    }
    // A new or removed folder says itself through what it holds.
    QSet<QString> holding;
    for (const QString &path : std::as_const(paths)) {
        for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = path.lastIndexOf(QLatin1Char('/'), slash - 1))
            holding.insert(path.left(slash));
    }
    QStringList sorted;
    for (const QString &path : std::as_const(paths)) {
        if (!holding.contains(path))
            sorted.append(path);
    }
    if (sorted.isEmpty())
        return;
    sorted.sort();
    emit changed(sorted, burst.elapsed());
}

void ProductFolderWatcher::watch(const QString &path)
{
    if (!watched.contains(path)) {
        watched.insert(path);
        watcher.addPath(path);
    }
}

void ProductFolderWatcher::unwatch(const QString &path)
{
    if (watched.remove(path))
        watcher.removePath(path);
}

bool ProductFolderWatcher::isPreviewOwn(const QString &absolute) const
{
    for (const QString &folder : previewFolders) {
        // A folder holding the whole product holds no picture of its own.
        if ((folder != directory && !folder.startsWith(directory + QLatin1Char('/')))
            || (absolute != folder && !absolute.startsWith(folder + QLatin1Char('/'))))
            continue;
        // Where the product's own files lie beside the pictures (the
        // product folder, images/), only the pictures and their files
        // being written.
        if (folder != directory && folder != directory + QLatin1String("/images"))
            return true;
        const QString name = absolute.mid(folder.size() + 1);
        if (name.contains(QLatin1Char('/')))
            continue;
        const QStringList pictures = WindowPreview::stateNames() << QStringLiteral("contact-sheet");
        for (const QString &picture : pictures) {
            if (name.startsWith(picture + QLatin1String(".png"))
                || name.startsWith(picture + QLatin1String("@2x.png")))
                return true;
        }
    }
    return false;
}

QHash<QString, FileIdentity> ProductFolderWatcher::scan()
{
    QHash<QString, FileIdentity> files;
    const auto add = [this, &files](const QString &relative) {
        const QString absolute = directory + QLatin1Char('/') + relative;
        if (isPreviewOwn(absolute))
            return;
        FileIdentity identity = FileIdentity::ofPath(absolute);
        if (identity.isNull())
            return;
        // A folder changes with every file in it; it counts as changed only
        // when it is another folder.
        if (!identity.regularFile && QFileInfo(absolute).isDir())
            identity = FileIdentity { identity.device, identity.inode, 0, 0, 0, false };
        watch(absolute);
        files.insert(relative, identity);
    };

    const QDir root(directory);
    for (const QString &name : root.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name == ProductLayout::configFileName()
            || !PreviewImpact::configLanguage(name).isEmpty()) {
            add(name);
        } else if (name.endsWith(QLatin1String(".app"))) {
            add(name);
            QDirIterator entries(root.filePath(name),
                                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
                                 QDirIterator::Subdirectories);
            for (int count = 0; entries.hasNext() && count < bundleEntryLimit; ++count)
                add(root.relativeFilePath(entries.next()));
        }
    }

    // The pictures' folder, made or replaced at any time.
    const QString images = QStringLiteral("images");
    if (QFileInfo(root.filePath(images)).isDir()) {
        add(images);
        for (const QString &name : QDir(root.filePath(images)).entryList(QDir::Files)) {
            if (!isEditorsOwn(name))
                add(images + QLatin1Char('/') + name);
        }
    }
    return files;
}
