#ifndef ADDRESSCHECK_H
#define ADDRESSCHECK_H

#include <QString>

class CheckReport;
class Product;

// The two web addresses: the order address as the window forms it from AID,
// RegnowURL and Order, and the home page; each needs a scheme ("https:") or
// the opener takes it for a missing file.
class AddressCheck
{
public:
    static void run(const Product &product, CheckReport &report);
};

#endif // ADDRESSCHECK_H
