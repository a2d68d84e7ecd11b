#include "addresscheck.h"

#include "checkreport.h"
#include "product.h"
#include "targetresolver.h"

namespace {

void checkScheme(const QString &what, const QString &address, CheckReport &report)
{
    if (hasUrlScheme(address.toUtf8()))
        report.ok(QStringLiteral("%1: %2").arg(what, address));
    else
        report.problem(QStringLiteral("%1 \"%2\" has no scheme such as \"https://\": it would be "
                                      "looked for as a file and not opened")
                               .arg(what, address));
}

QString absentOrEmpty(const Product &product, ProductLayout::Key key)
{
    return product.isPresent(key) ? QStringLiteral("empty") : QStringLiteral("missing");
}

} // namespace

void AddressCheck::run(const Product &product, CheckReport &report)
{
    using ProductLayout::Key;
    report.beginSection(QStringLiteral("Addresses"));

    const QString affiliateId = product.value(Key::AID);
    const QString &order = product.orderAddress();
    if (!affiliateId.isEmpty()) {
        report.note(QStringLiteral("AID is \"%1\": the order address is RegnowURL with each "
                                   "\"%s\" replaced by it; Order is not used")
                            .arg(affiliateId));
        const QString regnow = product.value(Key::RegnowURL);
        if (order.isEmpty())
            report.problem(QStringLiteral("RegnowURL is %1 while AID is set: the Purchase "
                                          "button opens nothing")
                                   .arg(absentOrEmpty(product, Key::RegnowURL)));
        else if (!regnow.contains(QLatin1String("%s")))
            report.note(QStringLiteral("RegnowURL has no \"%s\": the AID does not appear in "
                                       "the order address"));
    } else {
        report.note(QStringLiteral("AID is empty: the order address is Order"));
        if (order.isEmpty())
            report.problem(QStringLiteral("Order is %1: the Purchase button opens nothing")
                                   .arg(absentOrEmpty(product, Key::Order)));
    }
    if (!order.isEmpty())
        checkScheme(QStringLiteral("Order address"), order, report);

    // An empty HomePage is already a missing setting.
    const QString homePage = product.value(Key::HomePage);
    if (!homePage.isEmpty())
        checkScheme(QStringLiteral("HomePage"), homePage, report);
}
