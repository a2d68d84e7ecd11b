/*
 * Loads a product's settings from one file into a table by name and works out the values that
 * depend on several of them. Both ways of reading fill in the folder and file name, then the
 * settings, and call derive() last; later questions are answered from memory without opening the
 * file again. The link words are fixed at that moment, so a translation installed afterwards does
 * not change them in an existing Product.
 */
#include "product.h"

#include "productconfiguration.h"
#include "xmlpartner.h"

#include <QLocale>
#include <QRegularExpression>

Product::Product()
{
    derive();
}

void Product::readSettings(XmlPartner &document)
{
    QStringList names;
    for (const ProductLayout::Setting &setting : ProductLayout::settings())
        names.append(setting.nameText());
    names.append(ProductLayout::packageSettingNames());
    for (const QString &name : std::as_const(names)) {
        QString value;
        // An absent setting gets no entry at all, while an empty one that is read does.
        // isPresent() depends on this difference; value() gives an empty string for both.
        if (!document.ReadConfigString(name, value))
            continue;
        values.insert(name, value);
        Position where;
        document.elementPosition(name, where.line, where.column);
        positions.insert(name, where);
    }
}

Product Product::read(const QString &productDirectory, const QStringList &uiLanguages)
{
    const ProductConfiguration configuration =
            openProductConfiguration(productDirectory, uiLanguages);
    Product product;
    product.folder = productDirectory;
    product.fileName = configuration.fileName;
    // The document is never null: when no file could be opened, openProductConfiguration() still
    // returns an empty one.
    product.readSettings(*configuration.document);
    product.derive();
    return product;
}

Product Product::readFile(const QString &productDirectory, const QString &configFileName)
{
    XmlPartner document;
    // The result is not looked at: whatever settings the document holds are taken.
    document.Initialize(productDirectory + QLatin1Char('/') + configFileName,
                        ProductLayout::configRootElement(), /*readOnly=*/true);
    Product product;
    product.folder = productDirectory;
    product.fileName = configFileName;
    product.readSettings(document);
    product.derive();
    return product;
}

void Product::derive()
{
    using ProductLayout::Key;
    // The file's name wins over its Language setting, so fileName has to be set before derive()
    // runs.
    textLanguage = ProductLayout::configFileLanguage(fileName);
    if (textLanguage.isEmpty())
        textLanguage = value(Key::Language).trimmed();
    // A language name as files are named ("ar", "pt_BR"); anything else
    // names no language.
    static const QRegularExpression languageName(
            QStringLiteral("^[A-Za-z]{2,8}([_-][A-Za-z0-9]{2,8})*$"));
    if (!languageName.match(textLanguage).hasMatch())
        textLanguage.clear();
    const QString affiliateId = value(Key::AID);
    if (affiliateId.isEmpty()) {
        order = value(Key::Order);
    } else {
        order = value(Key::RegnowURL);
        order.replace(QLatin1String("%s"), affiliateId);
    }
    purchase = value(Key::PurchaseText);
    // An empty element counts like an absent one, so the button is not left without a word.
    if (purchase.isEmpty())
        purchase = defaultPurchaseText();
    homepage = value(Key::HomepageText);
    if (homepage.isEmpty())
        homepage = defaultHomepageText();
}

bool Product::isPresent(ProductLayout::Key key) const
{
    return values.contains(ProductLayout::setting(key).nameText());
}

QString Product::value(ProductLayout::Key key) const
{
    return values.value(ProductLayout::setting(key).nameText());
}

QString Product::copyright() const
{
    return copyrightLines(value(ProductLayout::Key::Copyright)).join(QLatin1Char('\n'));
}

Qt::LayoutDirection Product::textDirection() const
{
    // QLocale knows the direction of every language it knows; any other
    // name gives its C locale, left to right.
    return textLanguage.isEmpty() ? Qt::LeftToRight : QLocale(textLanguage).textDirection();
}

Qt::LayoutDirection Product::purchaseDirection() const
{
    // Asks the setting again, because purchase no longer shows where its word came from. The
    // translation's word may be in another language than the product, so its own letters decide
    // there.
    if (!value(ProductLayout::Key::PurchaseText).isEmpty())
        return textDirection();
    return purchase.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::LayoutDirection Product::homepageDirection() const
{
    if (!value(ProductLayout::Key::HomepageText).isEmpty())
        return textDirection();
    return homepage.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QStringList Product::copyrightLines(const QString &copyright)
{
    // Empty lines are kept: "A%%B" gives "A", an empty line and "B", and an empty setting gives
    // one empty line.
    return copyright.split(QLatin1Char('%'));
}

QString Product::defaultPurchaseText()
{
    return tr("Purchase");
}

QString Product::defaultHomepageText()
{
    return tr("Homepage");
}

QString Product::memberBundleName(const QString &applicationName)
{
    return applicationName + QLatin1String(".app");
}

QString Product::memberBundle(const QString &applicationName) const
{
    return folder + QLatin1Char('/') + memberBundleName(applicationName);
}
