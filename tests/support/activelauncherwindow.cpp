/*
 * Sets up a fresh product folder and then the window on it, dropping those of an earlier open
 * first.
 */
#include "activelauncherwindow.h"

#include <QTest>

bool ActiveLauncherWindow::open(const ProductFolder::Settings &settings)
{
    close();
    folder = std::make_unique<ProductFolder>(ProductFolder::Empty);
    if (!folder->isValid())
        return false;
    folder->writeSettings(settings);
    if (!folder->copyPictures(QStringLiteral(SAMPLE_PICTURES)))
        return false;
    folder->recordOpenerCalls();

    shown = std::make_unique<MainWindow>(folder->directory());
    shown->show();
    shown->activateWindow();
    return QTest::qWaitForWindowActive(shown.get());
}

void ActiveLauncherWindow::close()
{
    // The window goes before the folder it was built on, so it never outlives its files.
    shown.reset();
    folder.reset();
}
