#ifndef MEMBERBUNDLECHECK_H
#define MEMBERBUNDLECHECK_H

#include <QString>

class CheckReport;
class Product;

// The DVD and Video buttons start <DVDName>.app and <VideoName>.app in the
// product folder through suite-open; each bundle must be there and hold
// something suite-open can start, found by suite-open's own rules.
class MemberBundleCheck
{
public:
    static void run(const Product &product, CheckReport &report);
};

#endif // MEMBERBUNDLECHECK_H
