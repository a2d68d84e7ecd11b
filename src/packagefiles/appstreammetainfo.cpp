/*
 * Builds the metainfo XML as one string. A single pass over the translations collects the
 * translated names, summaries and paragraphs, and the releases and the home page are prepared
 * next, so that the document can then be put together from top to bottom. Text from the product
 * goes through FormatText::xml before it enters an element. The prepared pieces begin with their
 * own line break, so an empty one leaves no blank line behind.
 */
#include "appstreammetainfo.h"

#include "formattext.h"
#include "productpackage.h"

namespace {

// An empty name gives no attribute at all, which marks the untranslated text; "de" gives
// xml:lang="de" with a space before it.
QString language(const QString &name)
{
    return name.isEmpty() ? QString() : QStringLiteral(" xml:lang=\"%1\"").arg(name);
}

QString paragraphs(const QStringList &texts, const QString &lang)
{
    QString xml;
    for (const QString &paragraph : texts)
        xml += QStringLiteral("\n    <p%1>%2</p>").arg(language(lang), FormatText::xml(paragraph));
    return xml;
}

} // namespace

namespace AppStreamMetainfo {

QString text(const ProductPackage &package)
{
    using FormatText::xml;
    const ProductIdentity &identity = package.identity();
    QString names;
    QString summaries;
    // The untranslated paragraphs come first, and the loop adds the translated ones to the same
    // string, because all languages share one description element.
    QString description = paragraphs(package.descriptionParagraphs(), QString());
    for (const ProductPackage::Translation &translation : package.translations()) {
        // A missing title or summary writes no element, so a reader falls back to the untranslated
        // one instead of showing an empty text.
        if (!translation.title.isEmpty())
            names += QStringLiteral("\n  <name%1>%2</name>")
                             .arg(language(translation.language), xml(translation.title));
        if (!translation.summary.isEmpty())
            summaries += QStringLiteral("\n  <summary%1>%2</summary>")
                                 .arg(language(translation.language), xml(translation.summary));
        description += paragraphs(translation.description, translation.language);
    }
    QString releases;
    for (const ProductIdentity::Release &release : package.releases()) {
        releases += QStringLiteral("\n    <release version=\"%1\" date=\"%2\">\n      "
                                   "<description>\n        <ul>")
                            .arg(xml(release.version), xml(release.date));
        for (const QString &change : release.changes)
            releases += QStringLiteral("\n          <li>%1</li>").arg(xml(change));
        releases += QStringLiteral("\n        </ul>\n      </description>\n    </release>");
    }
    const QString url = package.homepage().isEmpty()
            ? QString()
            : QStringLiteral("\n  <url type=\"homepage\">%1</url>").arg(xml(package.homepage()));

    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<component type=\"desktop-application\">\n");
    text += QStringLiteral("  <id>%1</id>\n").arg(xml(identity.id()));
    text += QStringLiteral("  <metadata_license>FSFAP</metadata_license>\n");
    text += QStringLiteral("  <project_license>%1</project_license>\n")
                    .arg(xml(identity.license()));
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls, a title containing "%2" would have the translated names put inside it.
    text += QStringLiteral("  <name>%1</name>%2\n").arg(xml(package.title()), names);
    text += QStringLiteral("  <summary>%1</summary>%2\n").arg(xml(package.summary()), summaries);
    text += QStringLiteral("  <description>%1\n  </description>\n").arg(description);
    text += QStringLiteral("  <developer_name>%1</developer_name>\n")
                    .arg(xml(identity.developer()));
    // Must match the file name of the menu entry, which is written as the same id followed by
    // ".desktop".
    text += QStringLiteral("  <launchable type=\"desktop-id\">%1.desktop</launchable>%2\n")
                    .arg(xml(identity.id()), url);
    text += QStringLiteral("  <provides>\n    <binary>%1</binary>\n  </provides>\n")
                    .arg(xml(identity.command()));
    text += QStringLiteral("  <content_rating type=\"oars-1.1\"/>\n");
    text += QStringLiteral("  <releases>%1\n  </releases>\n</component>\n").arg(releases);
    return text;
}

} // namespace AppStreamMetainfo
