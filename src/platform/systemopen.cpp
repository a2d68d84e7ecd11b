#include "systemopen.h"

#include <QCoreApplication>
#include <QProcess>

QString systemOpenProgram()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/usr/bin/open");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/suite-open");
#endif
}

void runSystemOpen(const QString &target, const QProcessEnvironment &environment)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProgram(systemOpenProgram());
    process.setArguments({ target });
    // Its reasons for failing stay visible on a terminal; nothing else is said.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    process.waitForFinished(-1);
}
