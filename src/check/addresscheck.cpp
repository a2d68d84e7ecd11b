#include "addresscheck.h"

#include "checkreport.h"
#include "orderaddress.h"
#include "productsettings.h"
#include "targetresolver.h"

namespace {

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

QString absentOrEmpty(const ProductSettings &settings, const QString &name)
{
    return settings.isPresent(name) ? QStringLiteral("empty") : QStringLiteral("missing");
}

} // namespace

QString AddressCheck::orderAddress(const ProductSettings &settings)
{
    return ::orderAddress([&settings](const QString &name) { return settings.value(name); });
}

void AddressCheck::run(const ProductSettings &settings, CheckReport &report)
{
    report.beginSection(QStringLiteral("Addresses"));

    const QString affiliateId = settings.value(QStringLiteral("AID"));
    const QString order = orderAddress(settings);
    if (!affiliateId.isEmpty()) {
        report.note(CheckCode::AddressFromAffiliate,
                    QStringLiteral("AID is \"%1\": the order address is RegnowURL with each "
                                   "\"%s\" replaced by it; Order is not used")
                            .arg(affiliateId),
                    settings.place(QStringLiteral("AID")));
        const QString regnow = settings.value(QStringLiteral("RegnowURL"));
        if (order.isEmpty())
            report.problem(CheckCode::AddressOrderMissing,
                           QStringLiteral("RegnowURL is %1 while AID is set: the Purchase "
                                          "button opens nothing")
                                   .arg(absentOrEmpty(settings, QStringLiteral("RegnowURL"))),
                           settings.place(QStringLiteral("RegnowURL")));
        else if (!regnow.contains(QLatin1String("%s")))
            report.note(CheckCode::AddressAffiliateUnused,
                        QStringLiteral("RegnowURL has no \"%s\": the AID does not appear in "
                                       "the order address"),
                        settings.place(QStringLiteral("RegnowURL")));
    } else {
        report.note(CheckCode::AddressFromOrder,
                    QStringLiteral("AID is empty: the order address is Order"),
                    settings.place(QStringLiteral("AID")));
        if (order.isEmpty())
            report.problem(CheckCode::AddressOrderMissing,
                           QStringLiteral("Order is %1: the Purchase button opens nothing")
                                   .arg(absentOrEmpty(settings, QStringLiteral("Order"))),
                           settings.place(QStringLiteral("Order")));
    }
    // The address comes from the setting that the note above names.
    const CheckReport::Place orderPlace = settings.place(
            affiliateId.isEmpty() ? QStringLiteral("Order") : QStringLiteral("RegnowURL"));
    if (!order.isEmpty())
        checkScheme(QStringLiteral("Order address"), order, orderPlace, report);

    // An empty HomePage is already a missing setting.
    const QString homePage = settings.value(QStringLiteral("HomePage"));
    if (!homePage.isEmpty())
        checkScheme(QStringLiteral("HomePage"), homePage,
                    settings.place(QStringLiteral("HomePage")), report);
}
