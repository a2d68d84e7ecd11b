#ifndef DEJAVUONLYFONTS_H
#define DEJAVUONLYFONTS_H

#include <QString>

// Writes a fontconfig configuration into directory that finds the DejaVu
// fonts only, with Debian's usual rules and a cache of its own, and returns
// its path for FONTCONFIG_FILE: a machine without Liberation or any other
// face with Helvetica's metrics. Empty when it cannot be written.
QString writeDejaVuOnlyFontConfig(const QString &directory);

// The same with the Liberation fonts too: the faces the window was measured
// in, and no face for Chinese or Japanese.
QString writeLatinOnlyFontConfig(const QString &directory);

#endif // DEJAVUONLYFONTS_H
