/*
 * Builds the order page's address from two settings at most; other percent escapes in RegnowURL,
 * such as %20, stay as they are.
 */
#include "orderaddress.h"

QString orderAddress(const std::function<QString(const QString &name)> &read)
{
    const QString affiliateId = read(QStringLiteral("AID"));
    if (affiliateId.isEmpty())
        return read(QStringLiteral("Order"));
    QString address = read(QStringLiteral("RegnowURL"));
    address.replace(QLatin1String("%s"), affiliateId);
    return address;
}
