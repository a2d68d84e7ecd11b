// Calls runSystemOpen() with its one argument, from wherever it was copied,
// so the opener it runs is the "suite-open" placed beside it.

#include "systemopen.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    runSystemOpen(arguments.at(1));
    return 0;
}
