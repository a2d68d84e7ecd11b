#include "programfolder.h"

#include <QCoreApplication>
#include <QFile>

#ifdef Q_OS_LINUX
#    include <climits>
#    include <unistd.h>
#endif

bool isRepresentablePath(const QString &path)
{
    return !path.isEmpty() && !path.contains(QChar::ReplacementCharacter)
            && QFile::decodeName(QFile::encodeName(path)) == path;
}

QString programFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!isRepresentablePath(folder))
        return QString();
#ifdef Q_OS_LINUX
    // The system's own bytes for the program: the folder's must be exactly
    // those of the path the toolkit decoded.
    char link[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", link, sizeof link);
    if (size > 0 && size < ssize_t(sizeof link)) {
        const QByteArray program(link, qsizetype(size));
        if (program.left(program.lastIndexOf('/')) != QFile::encodeName(folder))
            return QString();
    }
#endif
    return folder;
}
