#include "systemmenubar.h"

#include <QMenuBar>

void keepMenuBarOutOfWindow(QMenuBar *menuBar)
{
    menuBar->setNativeMenuBar(true);
    // True only where the platform took the menu bar into its own.
    if (!menuBar->isNativeMenuBar())
        menuBar->hide();
}
