#ifndef MANUALPAGE_H
#define MANUALPAGE_H

#include <QString>

class ProductPackage;

// The manual page of the product's command, <command>.1, in roff: the
// product's Title inside lines, never at their start as a request.
namespace ManualPage {

QString text(const ProductPackage &package);

} // namespace ManualPage

#endif // MANUALPAGE_H
