#ifndef TOOLRUN_H
#define TOOLRUN_H

#include <QString>
#include <QStringList>

// One run of a command-line tool (a validator, a script), its output kept
// for the failure message.
struct ToolRun
{
    int exitCode = -1; // -1: not installed, not finished in two minutes, or crashed
    QString output; // standard output and error
};

ToolRun runTool(const QString &program, const QStringList &arguments);

#endif // TOOLRUN_H
