/*
 * Reports whether the order address and the home page are present and carry a scheme. The AID
 * setting decides first which setting the order address is reported against: RegnowURL when AID
 * has a value, Order when it is empty. That choice fixes both the wording of the lines and the
 * place they point to. An address that is empty gets no scheme check, so the absence of one is not
 * reported a second time as a missing scheme.
 */
#include "addresscheck.h"

#include "checkreport.h"
#include "product.h"
#include "targetresolver.h"

namespace {

// Adds exactly one line, ok or problem. The two-argument arg() fills both markers in one pass, so
// a percent sequence within the address, such as %20, is printed as it stands.
void checkScheme(const QString &what, const QString &address, const CheckReport::Place &place,
                 CheckReport &report)
{
    if (hasUrlScheme(address.toUtf8()))
        report.ok(CheckCode::AddressOk, QStringLiteral("%1: %2").arg(what, address), place);
    else
        report.problem(CheckCode::AddressNoScheme,
                       QStringLiteral("%1 \"%2\" has no scheme such as \"https://\": it would be "
                                      "looked for as a file and not opened")
                               .arg(what, address),
                       place);
}

// Chooses the word for a setting already known to have no usable value: "empty" if it is present
// in the product, "missing" if it is not.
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
        // arg() replaces only markers with digits, so %1 becomes the AID while the "%s" stays in
        // the message as literal text.
        report.note(CheckCode::AddressFromAffiliate,
                    QStringLiteral("AID is \"%1\": the order address is RegnowURL with each "
                                   "\"%s\" replaced by it; Order is not used")
                            .arg(affiliateId),
                    ReportPlace::ofSetting(product, Key::AID));
        const QString regnow = product.value(Key::RegnowURL);
        // The order address is tested before the "%s", so a RegnowURL that yields no address gets
        // the problem alone and not the note as well.
        if (order.isEmpty())
            report.problem(CheckCode::AddressOrderMissing,
                           QStringLiteral("RegnowURL is %1 while AID is set: the Purchase "
                                          "button opens nothing")
                                   .arg(absentOrEmpty(product, Key::RegnowURL)),
                           ReportPlace::ofSetting(product, Key::RegnowURL));
        else if (!regnow.contains(QLatin1String("%s")))
            report.note(CheckCode::AddressAffiliateUnused,
                        QStringLiteral("RegnowURL has no \"%s\": the AID does not appear in "
                                       "the order address"),
                        ReportPlace::ofSetting(product, Key::RegnowURL));
    } else {
        report.note(CheckCode::AddressFromOrder,
                    QStringLiteral("AID is empty: the order address is Order"),
                    ReportPlace::ofSetting(product, Key::AID));
        if (order.isEmpty())
            report.problem(CheckCode::AddressOrderMissing,
                           QStringLiteral("Order is %1: the Purchase button opens nothing")
                                   .arg(absentOrEmpty(product, Key::Order)),
                           ReportPlace::ofSetting(product, Key::Order));
    }
    // The address comes from the setting that the note above names.
    const CheckReport::Place orderPlace =
            ReportPlace::ofSetting(product, affiliateId.isEmpty() ? Key::Order : Key::RegnowURL);
    if (!order.isEmpty())
        checkScheme(QStringLiteral("Order address"), order, orderPlace, report);

    // An empty HomePage is already a missing setting.
    const QString homePage = product.value(Key::HomePage);
    if (!homePage.isEmpty())
        checkScheme(QStringLiteral("HomePage"), homePage,
                    ReportPlace::ofSetting(product, Key::HomePage), report);
}
