#ifndef MEMBERBUNDLECHECK_H
#define MEMBERBUNDLECHECK_H

#include <QString>

class CheckReport;
class ProductSettings;

// The DVD and Video buttons start <DVDName>.app and <VideoName>.app in the
// product folder through suite-open; each bundle must be there and hold
// something suite-open can start, found by suite-open's own rules.
class MemberBundleCheck
{
public:
    static void run(const QString &productDirectory, const ProductSettings &settings,
                    CheckReport &report);
};

#endif // MEMBERBUNDLECHECK_H
