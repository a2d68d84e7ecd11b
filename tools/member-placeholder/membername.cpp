/*
 * Derives the program's display name from its place on disk, trying the bundle's property list
 * first.
 */
#include "membername.h"

#include "infoplist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString memberName()
{
    QDir macOS(QCoreApplication::applicationDirPath());
    // cdUp() changes macOS itself, so the second dirName() and the Info.plist path refer to the
    // parent.
    if (macOS.dirName() == QLatin1String("MacOS") && macOS.cdUp()
        && macOS.dirName() == QLatin1String("Contents")) {
        const QString name = InfoPlist::fromFile(macOS.filePath(QStringLiteral("Info.plist")))
                                     .value(QStringLiteral("CFBundleName"));
        if (!name.isEmpty())
            return name;
    }
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
