#ifndef DESCRIPTIONCHECK_H
#define DESCRIPTIONCHECK_H

#include <QString>

class CheckReport;
class ProductSettings;

// Builds the real window on the product folder and has it describe each
// application as it does when the pointer enters its button, then measures
// the description in the window's label, so a text that would be cut off at
// the label's bottom shows here. Needs a QApplication.
class DescriptionCheck
{
public:
    static void run(const QString &productDirectory, const ProductSettings &settings,
                    CheckReport &report);
};

#endif // DESCRIPTIONCHECK_H
