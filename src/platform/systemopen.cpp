#include "systemopen.h"

#include "programfolder.h"

#include <QCoreApplication>
#include <QProcess>

QString systemOpenProgram()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/usr/bin/open");
#else
    // Never "/suite-open": nothing is started from outside the program's folder.
    const QString folder = programFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/suite-open");
#endif
}

void runSystemOpen(const QString &target, const QProcessEnvironment &environment)
{
    const QString program = systemOpenProgram();
    if (program.isEmpty())
        return;
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments({ target });
    // Its reasons for failing stay visible on a terminal; nothing else is said.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    process.waitForFinished(-1);
}
