#ifndef CONFIGFILECHECK_H
#define CONFIGFILECHECK_H

#include <QString>

class CheckReport;

// What the launcher's settings reader makes of ProductConfig.xml: there,
// readable, well-formed, not nested too deep, rooted at config_root. The
// launcher opens regardless; this says why texts would be missing.
class ConfigFileCheck
{
public:
    enum class Outcome {
        Unreadable, // missing, not openable or refused: every setting reads as empty
        Read, // the launcher gets some or all of its settings
    };

    static Outcome run(const QString &configFile, CheckReport &report);
};

#endif // CONFIGFILECHECK_H
