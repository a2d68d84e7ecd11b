#ifndef DESCRIPTIONCHECK_H
#define DESCRIPTIONCHECK_H

#include <QString>

class CheckReport;
class Product;
class WindowTextMeasure;

// Wraps each application description as the window does and measures it in
// the description label of the real window built on the product folder, so
// a text that would be cut off at the label's bottom shows here. Needs a
// QApplication.
class DescriptionCheck
{
public:
    static void run(const WindowTextMeasure &measure, const Product &product, CheckReport &report);
};

#endif // DESCRIPTIONCHECK_H
