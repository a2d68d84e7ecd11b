#ifndef DESKTOPENTRY_H
#define DESKTOPENTRY_H

#include <QString>

class ProductPackage;

// The desktop menu entry <id>.desktop: the product's Title and summary, in
// every language it has a file for, its command, icon and categories. Each
// key on one line, every value escaped as the format wants.
namespace DesktopEntry {

QString text(const ProductPackage &package);

} // namespace DesktopEntry

#endif // DESKTOPENTRY_H
