/*
 * Writes one changelog entry for each release, in the order the package lists them, without
 * sorting. An entry ends in a line break and the entries are joined with another, which leaves an
 * empty line between two.
 */
#include "debianchangelog.h"

#include "productpackage.h"

#include <QLocale>

namespace DebianChangelog {

QString date(const QDate &day)
{
    return QLocale::c().toString(day, QStringLiteral("ddd, dd MMM yyyy"))
            + QLatin1String(" 00:00:00 +0000");
}

QString text(const ProductPackage &package)
{
    const ProductIdentity &identity = package.identity();
    QStringList entries;
    for (const ProductIdentity::Release &release : package.releases()) {
        QString entry = QStringLiteral("%1 (%2) stable; urgency=medium\n\n")
                                .arg(identity.packageName(), release.version);
        for (const QString &change : release.changes) {
            // Continued four spaces in.
            QString item = QStringLiteral("  *");
            // Counts the "  *" already in item. At length 70 a word of 7 letters makes 78 and
            // stays; one of 8 makes 79 and starts a new line with length 12. A first word stays
            // beside the bullet however long it is.
            int length = 3;
            for (const QString &word : change.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                length += 1 + int(word.size());
                if (length > 78 && item != QLatin1String("  *")) {
                    item += QLatin1String("\n    ") + word;
                    length = 4 + int(word.size());
                } else {
                    item += QLatin1Char(' ') + word;
                }
            }
            entry += item + QLatin1Char('\n');
        }
        entry += QStringLiteral("\n -- %1  %2\n")
                         .arg(identity.maintainer(),
                              date(QDate::fromString(release.date, Qt::ISODate)));
        entries.append(entry);
    }
    return entries.join(QLatin1Char('\n'));
}

} // namespace DebianChangelog
