#ifndef INSTALLEDLAUNCHERWINDOW_H
#define INSTALLEDLAUNCHERWINDOW_H

#include <QString>

// Starts the installed program through `link` on a private X server and
// verifies, as a Qt Test check of the running test, that its window shows
// the product found beside the real program in `programDirectory`: the
// title from ProductConfig.xml (the sample's by default) and the background
// from images/. Then closes the window, which must end the program with
// status 0. The screenshot goes to `shotFile`.
void verifyInstalledLauncherWindow(
        const QString &link, const QString &programDirectory, const QString &shotFile,
        const QString &title = QStringLiteral("Brightwater Media Studio"));

#endif // INSTALLEDLAUNCHERWINDOW_H
