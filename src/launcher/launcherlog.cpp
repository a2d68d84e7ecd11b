#include "launcherlog.h"

Q_LOGGING_CATEGORY(lcLauncher, "suite.launcher")
