#ifndef ADDRESSCHECK_H
#define ADDRESSCHECK_H

#include <QString>

class CheckReport;
class ProductSettings;

// The two web addresses: the order address as the window forms it from AID,
// RegnowURL and Order, and the home page; each needs a scheme ("https:") or
// the opener takes it for a missing file.
class AddressCheck
{
public:
    // The window's rule: a non-empty AID selects RegnowURL with every "%s"
    // replaced by the AID, without falling back to Order; otherwise Order.
    static QString orderAddress(const ProductSettings &settings);

    static void run(const ProductSettings &settings, CheckReport &report);
};

#endif // ADDRESSCHECK_H
