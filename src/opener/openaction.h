#ifndef OPENACTION_H
#define OPENACTION_H

#include <QByteArray>
#include <QList>
#include <QString>

// What suite-open does with its argument: start `program` with `arguments`
// in `workingDirectory` (kept as it is when empty), or fail with `failure`.
// Paths stay bytes, exactly as the kernel takes them.
struct OpenAction
{
    QByteArray program;
    QList<QByteArray> arguments;
    QByteArray workingDirectory;
    QString failure;

    bool isFailure() const { return !failure.isEmpty(); }
};

#endif // OPENACTION_H
