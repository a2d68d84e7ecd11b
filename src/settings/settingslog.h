#ifndef SETTINGSLOG_H
#define SETTINGSLOG_H

#include <QLoggingCategory>

// The settings documents' messages: the parse error of a document that is
// not well-formed.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

#endif // SETTINGSLOG_H
