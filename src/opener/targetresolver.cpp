/*
 * Turns a target into an OpenAction: a program with its arguments and working directory, or a
 * failure message. resolveOpenAction looks for an existing path first and considers a web address
 * only after that. A directory may be started itself, through startBundle when its name ends in
 * ".app" or through its AppRun; other existing paths go to xdg-open. Nothing is launched here and
 * no state is kept, but the answer rests on stat and access calls, so the same target can give
 * another answer later.
 */
#include "targetresolver.h"

#include "infoplist.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isDirectory(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0;
}

// Asks for a regular file besides X_OK, because on a directory that permission only means it may
// be searched: a folder named AppRun must not pass as a program.
bool isExecutableFile(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)
            && ::access(path.constData(), X_OK) == 0;
}

// "no AppRun" or "AppRun is not executable": a file that is there is never
// reported as missing.
QString absentOrNotExecutable(const QByteArray &folder, const QByteArray &name)
{
    return exists(folder + name)
            ? QStringLiteral("%1 is not executable").arg(QFile::decodeName(name))
            : QStringLiteral("no %1").arg(QFile::decodeName(name));
}

QString shown(const QByteArray &path)
{
    return QFile::decodeName(path);
}

OpenAction failure(const QString &message)
{
    OpenAction action;
    action.failure = message;
    return action;
}

OpenAction start(const QByteArray &program, const QByteArray &folder)
{
    OpenAction action;
    action.program = program;
    action.workingDirectory = folder;
    return action;
}

QByteArray findOnPath(const QByteArray &name, const QByteArray &searchPath)
{
    for (QByteArray folder : searchPath.split(':')) {
        // An empty entry in a PATH value stands for the current directory: "/usr/bin::/bin" splits
        // into "/usr/bin", "" and "/bin", and the middle one is searched as ".".
        if (folder.isEmpty())
            folder = ".";
        QByteArray candidate = folder + '/' + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

OpenAction handToXdgOpen(const QByteArray &argument, const QByteArray &searchPath)
{
    const QByteArray xdgOpen = findOnPath("xdg-open", searchPath);
    if (xdgOpen.isEmpty())
        return failure(QStringLiteral("cannot open %1: xdg-open was not found on PATH")
                               .arg(shown(argument)));
    // workingDirectory stays unset, unlike in start(): the argument may still be a relative path,
    // which xdg-open has to resolve.
    OpenAction action;
    action.program = xdgOpen;
    action.arguments = { argument };
    return action;
}

OpenAction startBundle(const QByteArray &bundle)
{
    const QByteArray contents = bundle + "/Contents";
    const QString named = InfoPlist::fromFile(QFile::decodeName(contents + "/Info.plist"))
                                  .value(QStringLiteral("CFBundleExecutable"));
    // A name in Info.plist is binding: if it is unusable, the bundle fails with a message about
    // that name. The fallbacks below are tried only when no name was found.
    if (!named.isEmpty()) {
        // The name must stay inside Contents/MacOS: no paths, no "..".
        if (named.contains(QLatin1Char('/')) || named == QLatin1String(".")
            || named == QLatin1String(".."))
            return failure(QStringLiteral("%1: Info.plist names CFBundleExecutable \"%2\", "
                                          "which is not a plain file name")
                                   .arg(shown(bundle), named));
        const QByteArray executable = contents + "/MacOS/" + QFile::encodeName(named);
        if (!isExecutableFile(executable))
            return failure(QStringLiteral("%1: Contents/MacOS/%2, named in Info.plist, %3")
                                   .arg(shown(bundle), named,
                                        exists(executable) ? QStringLiteral("is not executable")
                                                           : QStringLiteral("is missing")));
        return start(executable, bundle);
    }

    // For "/opt/Foo.app" folderName is "Foo.app" and ownName "Foo", so Contents/MacOS/Foo is
    // tried. chopped(4) relies on the caller having checked the ".app" ending.
    const QByteArray folderName = bundle.mid(bundle.lastIndexOf('/') + 1);
    const QByteArray ownName = folderName.chopped(4); // without ".app"
    if (!ownName.isEmpty() && isExecutableFile(contents + "/MacOS/" + ownName))
        return start(contents + "/MacOS/" + ownName, bundle);
    if (isExecutableFile(bundle + "/AppRun"))
        return start(bundle + "/AppRun", bundle);
    return failure(QStringLiteral("%1: nothing to start in this application bundle "
                                  "(%2, no CFBundleExecutable in Contents/Info.plist, %3)")
                           .arg(shown(bundle),
                                absentOrNotExecutable(bundle + '/', "Contents/MacOS/" + ownName),
                                absentOrNotExecutable(bundle + '/', "AppRun")));
}

} // namespace

// A web address or mail address: a scheme as URLs define it, then something.
bool hasUrlScheme(const QByteArray &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:."),
                                           QRegularExpression::DotMatchesEverythingOption);
    return scheme.match(QString::fromLatin1(target)).hasMatch();
}

OpenAction resolveOpenAction(const QByteArray &target, const QByteArray &searchPath,
                             const QByteArray &currentDirectory)
{
    if (target.isEmpty())
        return failure(QStringLiteral("nothing to open: the argument is empty"));

    // A relative target is tested from the process's working directory, but the folder below is
    // built from currentDirectory, so the two must agree.
    if (exists(target)) {
        QByteArray folder = target;
        // "Foo.app/" has to lose its slash or the ".app" test would miss it; the size check keeps
        // "/" from becoming empty.
        while (folder.size() > 1 && folder.endsWith('/'))
            folder.chop(1);
        if (!folder.startsWith('/'))
            folder = currentDirectory + '/' + folder;

        if (isDirectory(folder)) {
            // A ".app" folder is settled here, even by a failure. Another directory without an
            // executable AppRun falls through to xdg-open.
            if (folder.endsWith(".app"))
                return startBundle(folder);
            if (isExecutableFile(folder + "/AppRun"))
                return start(folder + "/AppRun", folder);
        }
        // A leading "-" would read as an option to xdg-open.
        return handToXdgOpen(target.startsWith('-') ? "./" + target : target, searchPath);
    }

    // Checked after paths, so a file whose name has a colon opens as that file.
    if (hasUrlScheme(target))
        return handToXdgOpen(target, searchPath);

    return failure(QStringLiteral("cannot open %1: no such file, folder or application "
                                  "bundle, and not a web address")
                           .arg(shown(target)));
}
