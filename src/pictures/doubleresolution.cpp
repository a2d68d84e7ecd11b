#include "doubleresolution.h"

#include <QFileInfo>

QString doubleResolutionName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // A name given without its suffix ("purchase_down") keeps working: the
    // image reader appends the format's suffix after "@2x" as it would after
    // the plain name.
    if (suffix.isEmpty())
        return fileName + QLatin1String("@2x");
    return fileName.chopped(suffix.size() + 1) + QLatin1String("@2x.") + suffix;
}
