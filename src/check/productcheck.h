#ifndef PRODUCTCHECK_H
#define PRODUCTCHECK_H

#include <QString>

class CheckReport;

// Looks at a product folder the way the launcher will when it runs from
// there, and reports on each part. Needs a QApplication.
class ProductCheck
{
public:
    static void run(const QString &productDirectory, CheckReport &report);
};

#endif // PRODUCTCHECK_H
