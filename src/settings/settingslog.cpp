/*
 * Defines the logging category that sources including the header share.
 */
#include "settingslog.h"

Q_LOGGING_CATEGORY(lcSettings, "suite.settings")
