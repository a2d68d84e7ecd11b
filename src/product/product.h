#ifndef PRODUCT_H
#define PRODUCT_H

#include "productlayout.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

class XmlPartner;

// A product folder's settings, read once through the layout table, with what
// the window makes of them: the order address, the copyright's lines and the
// link words. The window applies it; the check reports on it.
class Product
{
    Q_DECLARE_TR_FUNCTIONS(Product)

public:
    // No folder: every setting empty, the translation's link words.
    Product();

    // The product in productDirectory as a user with these interface
    // languages sees it: from the settings file chosen for them
    // (openProductConfiguration), with the link words of the translation
    // installed now where the product sets none.
    static Product read(const QString &productDirectory, const QStringList &uiLanguages);
    // One settings file of the product, by name, whatever a user would be
    // given; read even when its root element is another or it breaks off.
    static Product readFile(const QString &productDirectory, const QString &configFileName);

    const QString &directory() const { return folder; }
    // The settings file read, without the folder: "ProductConfig.de.xml".
    const QString &configFileName() const { return fileName; }
    // The language its texts are written in: a language file's own ("ar" for
    // ProductConfig.ar.xml), else the file's Language setting; empty when
    // neither says.
    const QString &language() const { return textLanguage; }
    // The base direction of its texts, from their language and never from
    // their first letter: an Arabic description that begins with a Latin
    // name is still a right-to-left paragraph.
    Qt::LayoutDirection textDirection() const;

    // False when the element is absent (or the file could not be read).
    bool isPresent(ProductLayout::Key key) const;
    // As the file has it; empty when absent. By name also the settings only
    // the package shows (ProductLayout::packageSettingNames).
    QString value(ProductLayout::Key key) const;
    QString value(const QString &name) const { return values.value(name); }

    // Where a setting's value starts in the settings file read, for a report
    // that points there: line and column from 1, or 0 and 0 when the file
    // has no such element.
    struct Position
    {
        qint64 line = 0;
        qint64 column = 0;
    };
    Position position(const QString &name) const { return positions.value(name); }

    // With a non-empty AID, RegnowURL with every "%s" replaced by the AID,
    // and no falling back to Order; otherwise Order.
    const QString &orderAddress() const { return order; }
    // Every "%" of the setting is a line break.
    QString copyright() const;
    static QStringList copyrightLines(const QString &copyright);
    // The product's own link words, or else the translation's.
    const QString &purchaseText() const { return purchase; }
    const QString &homepageText() const { return homepage; }
    // Their base direction: the product's where it gives them, else that of
    // the translation's word.
    Qt::LayoutDirection purchaseDirection() const;
    Qt::LayoutDirection homepageDirection() const;
    // The words on the two link buttons in the translation installed now.
    static QString defaultPurchaseText();
    static QString defaultHomepageText();
    // The bundle of the member application named applicationName:
    // "<name>.app", in the product folder.
    static QString memberBundleName(const QString &applicationName);
    QString memberBundle(const QString &applicationName) const;

private:
    void readSettings(XmlPartner &document);
    // The values' derived parts, once they are all read.
    void derive();

    QString folder;
    QString fileName;
    QString textLanguage;
    QHash<QString, QString> values;
    QHash<QString, Position> positions;
    QString order;
    QString purchase;
    QString homepage;
};

#endif // PRODUCT_H
