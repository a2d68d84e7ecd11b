#include "fuzzsupport.h"

#include <QApplication>

#include <cstdlib>

void CreateFuzzApplication(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Every broken input makes the image reader and the parser complain.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Lives as long as the process: every input is run inside it.
    static QApplication *application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
}
