/*
 * Copies the built launcher into a test's folder and writes the test's own files beside it. Every
 * step reports failure through its result, and a copy stops at the first one, leaving what was
 * copied so far.
 */
#include "builtlauncher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Keeps the path below from: /b/images/x/a.png copied from /b/images ends in /x/a.png
        // under to.
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

QString builtApplicationDirectory()
{
    return QFileInfo(QStringLiteral(SUITE_LAUNCHER)).path();
}

bool copyBuiltLauncher(const QString &appDir)
{
    const QString built = builtApplicationDirectory();
    // QFile::copy does not overwrite, so a second copy into the same appDir fails.
    return QDir().mkpath(appDir)
            && QFile::copy(QStringLiteral(SUITE_LAUNCHER),
                           appDir + QStringLiteral("/suite-launcher"))
            && QFile::copy(QStringLiteral(SUITE_OPEN), appDir + QStringLiteral("/suite-open"))
            && copyFolder(built + QStringLiteral("/images"), appDir + QStringLiteral("/images"))
            && copyFolder(built + QStringLiteral("/translations"),
                          appDir + QStringLiteral("/translations"));
}

bool writeTestFile(const QString &path, const QByteArray &content, bool executable)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // Closed first, so the content is written out before the permissions change.
    file.close();
    return !executable
            || file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup
                                   | QFile::ExeOther);
}
