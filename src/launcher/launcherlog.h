#ifndef LAUNCHERLOG_H
#define LAUNCHERLOG_H

#include <QLoggingCategory>

// The window's messages: the faces it falls back to where the layout's own
// are missing, and the characters of its texts that no face draws.
Q_DECLARE_LOGGING_CATEGORY(lcLauncher)

#endif // LAUNCHERLOG_H
