#ifndef PACKAGEVOCABULARY_H
#define PACKAGEVOCABULARY_H

#include <QString>
#include <QStringList>

// The words that the formats of a package allow in a product's identity: the
// sections of the Debian archive and the categories of the desktop menu.
namespace PackageVocabulary {

// A section lintian knows, with an archive area before it or not
// ("video", "non-free/graphics").
bool isDebianSection(const QString &section);

// Why the desktop menu does not take category among all the categories
// given, or empty: a registered name ("X-" names are the maker's own), and
// an additional category only beside the main category it belongs to.
QString menuCategoryProblem(const QString &category, const QStringList &all);

} // namespace PackageVocabulary

#endif // PACKAGEVOCABULARY_H
