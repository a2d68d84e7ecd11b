/*
 * Builds the menu entry line by line: the untranslated name and comment first, then those of each
 * translation, then the keys that are the same in every language. Titles and summaries pass
 * through desktopValue, so a line break in one cannot start a new key.
 */
#include "desktopentry.h"

#include "formattext.h"
#include "productpackage.h"

namespace DesktopEntry {

QString text(const ProductPackage &package)
{
    using FormatText::desktopValue;
    const ProductIdentity &identity = package.identity();
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\n");
    entry += QStringLiteral("Name=%1\n").arg(desktopValue(package.title()));
    entry += QStringLiteral("Comment=%1\n").arg(desktopValue(package.summary()));
    for (const ProductPackage::Translation &translation : package.translations()) {
        if (!translation.title.isEmpty())
            entry += QStringLiteral("Name[%1]=%2\n")
                             .arg(translation.language, desktopValue(translation.title));
        if (!translation.summary.isEmpty())
            entry += QStringLiteral("Comment[%1]=%2\n")
                             .arg(translation.language, desktopValue(translation.summary));
    }
    entry += QStringLiteral("Exec=%1\n").arg(identity.command());
    entry += QStringLiteral("Icon=%1\n").arg(identity.id());
    entry += QStringLiteral("Terminal=false\n");
    // The list is closed by a semicolon as well as separated by them: "Office" and "Finance" give
    // "Office;Finance;".
    entry += QStringLiteral("Categories=%1;\n").arg(identity.categories().join(QLatin1Char(';')));
    return entry;
}

} // namespace DesktopEntry
