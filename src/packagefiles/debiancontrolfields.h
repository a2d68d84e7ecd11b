#ifndef DEBIANCONTROLFIELDS_H
#define DEBIANCONTROLFIELDS_H

#include <QString>
#include <QStringList>

class ProductPackage;

// The Debian package's control fields and install names of a product, as a
// CMake script that the install and CPack include: SUITE_PACKAGE_NAME,
// SUITE_COMMAND, SUITE_PRODUCT_ID and the CPACK_ variables. Every value is a
// bracket argument, and every field's value one line; the long description's
// lines are CPack's continuation lines, so that no value can add a field.
namespace DebianControlFields {

QString cmakeScript(const ProductPackage &package, const QStringList &scriptFaces);

// What the package depends on besides the libraries dpkg-shlibdeps finds.
QStringList depends(const ProductPackage &package, const QStringList &scriptFaces);

// The long description as it is shown: each paragraph in lines of at most
// 72 characters, an empty line between two.
QString description(const QStringList &paragraphs);

} // namespace DebianControlFields

#endif // DEBIANCONTROLFIELDS_H
