#ifndef PRODUCTPACKAGE_H
#define PRODUCTPACKAGE_H

#include "productidentity.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the product's package says about it, in every format it is written
// in: the identity's words, and where the maker gave none, plain ones that
// name the product from its ProductConfig.xml. Every value is decoded text;
// a one-line value is on one line. What keeps the product from being
// packaged is a problem with its file, line and column, so the check says
// it before the build stops at it.
class ProductPackage
{
public:
    enum class Fault {
        CopyrightMissing,
        TitleMissing,
        HomepageInvalid,
        DescriptionUnwritable,
    };

    struct Problem
    {
        Fault fault;
        QString text;
        QString file; // relative to the product folder
        ProductIdentity::Place place;
    };

    // A language file's words for the menu entry and the software centre.
    struct Translation
    {
        QString language; // as the menu names it: "de", "pt_BR", "sr@latin"
        QString title;
        QString summary;
        QStringList description;
    };

    static QString copyrightFileName();

    static ProductPackage read(const QString &productDirectory);

    const ProductIdentity &identity() const { return productIdentity; }
    // Problems of the identity and of the package beyond it.
    bool isSound() const;
    const QList<Problem> &problems() const { return found; }

    // Title of ProductConfig.xml.
    QString title() const { return productTitle; }
    QString summary() const;
    QStringList descriptionParagraphs() const;
    // Empty where neither the identity nor the product names one.
    QString homepage() const;
    // The identity's releases, newest first, below a plain one for the
    // version where the newest is another, dated the day of the build
    // (SOURCE_DATE_EPOCH where set); a release without changes names the
    // product and its version.
    QList<ProductIdentity::Release> releases() const;
    // The language files the menu can name, by language.
    const QList<Translation> &translations() const { return languageWords; }
    // The language files whose names are no language the menu knows.
    const QStringList &unnamedLanguageFiles() const { return unnamed; }
    // The language of every language file, as its name gives it.
    const QStringList &languages() const { return fileLanguages; }

private:
    ProductIdentity productIdentity;
    QList<Problem> found;
    QString productTitle;
    QString productHomepage;
    QString dvdName;
    QString videoName;
    QList<Translation> languageWords;
    QStringList unnamed;
    QStringList fileLanguages;
};

#endif // PRODUCTPACKAGE_H
