#ifndef CONFIGFILECHECK_H
#define CONFIGFILECHECK_H

#include <QString>

class CheckReport;

// Whether ProductConfig.xml is there, readable, well-formed and rooted at
// config_root. The launcher opens regardless; this says why texts would be
// missing.
class ConfigFileCheck
{
public:
    enum class Outcome {
        Unreadable, // missing or not openable: every setting reads as empty
        Read, // the launcher gets some or all of its settings
    };

    static Outcome run(const QString &configFile, CheckReport &report);
};

#endif // CONFIGFILECHECK_H
