/*
 * Runs one external program to its end, or kills it after two minutes, and gives back its exit
 * code and text; where it could not run or finish, the text says so.
 */
#include "toolrun.h"

#include <QProcess>
#include <QStandardPaths>

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    ToolRun result;
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        result.output = program + QStringLiteral(" is not installed");
        return result;
    }
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
        result.output = program + QStringLiteral(" did not finish");
        return result;
    }
    // After a crash the exit code means nothing, so -1 stays.
    if (tool.exitStatus() == QProcess::NormalExit)
        result.exitCode = tool.exitCode();
    result.output = QString::fromUtf8(tool.readAll());
    return result;
}
