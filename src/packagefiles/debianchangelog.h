#ifndef DEBIANCHANGELOG_H
#define DEBIANCHANGELOG_H

#include <QDate>
#include <QString>

class ProductPackage;

// The package's Debian changelog: the product's releases, newest first,
// each change in lines of at most 80 characters.
namespace DebianChangelog {

QString text(const ProductPackage &package);

// "Mon, 02 Mar 2026 00:00:00 +0000", in English whatever the locale.
QString date(const QDate &day);

} // namespace DebianChangelog

#endif // DEBIANCHANGELOG_H
