#include "debiancontrolfields.h"

#include "formattext.h"
#include "productpackage.h"

namespace {

QString setting(const char *name, const QString &value)
{
    return QStringLiteral("set(%1 %2)\n")
            .arg(QLatin1String(name), FormatText::cmakeArgument(value));
}

} // namespace

namespace DebianControlFields {

QStringList depends(const ProductPackage &package, const QStringList &scriptFaces)
{
    // What the window needs at run time and no library names: a Qt platform
    // plugin, the desktop's opener for addresses, every face the window's
    // layout was measured in (Liberation Sans for Helvetica and Arial, whose
    // version 1 has the same metrics, and DejaVu Sans for Verdana: without
    // it the Verdana texts fall to whatever face comes first), a face for
    // the script of each language file, and what the maker adds.
    QStringList all { QStringLiteral("fonts-liberation2 | fonts-liberation"),
                      QStringLiteral("fonts-dejavu-core"), QStringLiteral("qt6-qpa-plugins"),
                      QStringLiteral("xdg-utils") };
    all += scriptFaces;
    all += package.identity().depends();
    return all;
}

QString description(const QStringList &paragraphs)
{
    QStringList text;
    for (const QString &paragraph : paragraphs) {
        QStringList lines = FormatText::wrapped(paragraph, 72);
        // A line of a lone "." would read as an empty line.
        for (int i = 1; i < lines.size(); ++i) {
            if (lines.at(i) == QLatin1String(".")) {
                lines[i - 1] += QLatin1String(" .");
                lines.removeAt(i--);
            }
        }
        text.append(lines.join(QLatin1Char('\n')));
    }
    return text.join(QLatin1String("\n\n"));
}

QString cmakeScript(const ProductPackage &package, const QStringList &scriptFaces)
{
    const ProductIdentity &identity = package.identity();
    QString script =
            QStringLiteral("# The product's package names and control fields, written by\n"
                           "# suite-package-files from the product folder on every build.\n");
    script += setting("SUITE_PACKAGE_NAME", identity.packageName());
    script += setting("SUITE_COMMAND", identity.command());
    script += setting("SUITE_PRODUCT_ID", identity.id());
    script += setting("CPACK_PACKAGE_NAME", identity.packageName());
    script += setting("CPACK_PACKAGE_VERSION", identity.version());
    script += setting("CPACK_PACKAGE_VENDOR", identity.developer());
    script += setting("CPACK_PACKAGE_CONTACT", identity.maintainer());
    script += setting("CPACK_DEBIAN_PACKAGE_MAINTAINER", identity.maintainer());
    script += setting("CPACK_PACKAGE_DESCRIPTION_SUMMARY", package.summary());
    script += setting("CPACK_PACKAGE_DESCRIPTION", description(package.descriptionParagraphs()));
    script += setting("CPACK_DEBIAN_PACKAGE_SECTION", identity.section());
    script += setting("CPACK_DEBIAN_PACKAGE_DEPENDS",
                      depends(package, scriptFaces).join(QLatin1String(", ")));
    if (!package.homepage().isEmpty())
        script += setting("CPACK_DEBIAN_PACKAGE_HOMEPAGE", package.homepage());
    // Only an earlier name of this same product's package is taken over:
    // products sit side by side.
    const QString replaces = identity.replaces().join(QLatin1String(", "));
    if (!replaces.isEmpty()) {
        script += setting("CPACK_DEBIAN_PACKAGE_REPLACES", replaces);
        script += setting("CPACK_DEBIAN_PACKAGE_BREAKS", replaces);
    }
    return script;
}

} // namespace DebianControlFields
