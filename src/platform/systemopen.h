#ifndef SYSTEMOPEN_H
#define SYSTEMOPEN_H

#include <QProcessEnvironment>
#include <QString>

// The program that opens an application bundle or a web address for the
// launcher: the system's own on macOS, our suite-open beside the running
// program elsewhere. Never looked up on PATH: on Linux "open" there is an
// unrelated console tool. Needs the application object.
QString systemOpenProgram();

// Runs systemOpenProgram() with `target` as its only argument, without a
// shell, and waits until it has exited. The outcome is not examined. It runs
// in `environment`, or in the launcher's own when that is empty.
void runSystemOpen(const QString &target,
                   const QProcessEnvironment &environment = QProcessEnvironment());

#endif // SYSTEMOPEN_H
