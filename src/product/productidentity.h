#ifndef PRODUCTIDENTITY_H
#define PRODUCTIDENTITY_H

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The product's identity, package/identity.xml: what its package, command
// and software centre entry are named and what they say, read with the XML
// reader the rest of the product is read with, so that character references,
// CDATA and comments mean what they mean in XML everywhere. White space
// inside a one-line value counts as one space. Each value that Debian,
// AppStream or the desktop menu would refuse is a problem with its line and
// column; the check reports them and the package build stops at them.
class ProductIdentity
{
public:
    enum class Fault {
        Missing, // no readable file
        Malformed, // not well-formed, or another root element
        FieldMissing,
        FieldInvalid,
        IdRefused,
        IdDiscouraged, // advice only: the identity still reads
    };

    // Where a value starts: line and column from 1, or 0 when not known.
    struct Place
    {
        qint64 line = 0;
        qint64 column = 0;
    };

    struct Problem
    {
        Fault fault;
        QString text;
        Place place;

        bool counts() const { return fault != Fault::IdDiscouraged; }
    };

    struct Release
    {
        QString version;
        QString date; // YYYY-MM-DD
        QStringList changes;
    };

    // Relative to the product folder.
    static QString fileName();
    // The files larger than this are no identity.
    static constexpr qint64 sizeLimit = qint64(1) << 20;

    static ProductIdentity read(const QString &productDirectory);
    // The identity in bytes, as if read from a file.
    static ProductIdentity fromBytes(const QByteArray &bytes);

    // Every fault and advice found, in the file's order; a value with a fault
    // reads as given.
    const QList<Problem> &problems() const { return found; }
    bool isSound() const;
    // Where the root element starts, for a report on the whole file.
    Place rootPlace() const { return root; }

    QString id() const { return text(Field::Id); }
    QString packageName() const { return text(Field::Package); }
    // The package name where none is given.
    QString command() const;
    QString version() const { return text(Field::Version); }
    QString maintainerName() const { return maintainerValue.text; }
    QString maintainerEmail() const { return emailValue.text; }
    // "Name <address>", as Debian names a maintainer.
    QString maintainer() const;
    // The maintainer's name where none is given.
    QString developer() const;
    // LicenseRef-proprietary where none is given.
    QString license() const;
    // Empty where none is given: the product's HomePage then.
    QString homepage() const { return text(Field::Homepage); }
    // Empty where none is given.
    QString summary() const { return text(Field::Summary); }
    QStringList descriptionParagraphs() const { return description; }
    Place summaryPlace() const { return value(Field::Summary).place; }
    Place descriptionPlace() const { return descriptionAt; }
    QStringList depends() const { return texts(dependsValues); }
    QStringList replaces() const { return texts(replacesValues); }
    // Newest first, as the file gives them.
    const QList<Release> &releases() const { return releaseList; }
    // The desktop menu's categories, in the order given; AudioVideo and
    // Video where none is given.
    QStringList categories() const;
    // The Debian archive section; video where none is given.
    QString section() const;

    // One http or https address with a host and no white space.
    static bool isWebAddress(const QString &text);
    // Paragraphs of a text, an empty line between two; white space inside
    // each counts as one space.
    static QStringList paragraphs(const QString &text);

private:
    enum class Field {
        Id,
        Package,
        Command,
        Version,
        Developer,
        License,
        Homepage,
        Summary,
        Section,
        Count,
    };

    struct Value
    {
        QString text;
        Place place;
        bool present = false;
    };

    class Reader;

    const Value &value(Field field) const { return values[size_t(field)]; }
    Value &value(Field field) { return values[size_t(field)]; }
    QString text(Field field) const { return value(field).text; }
    static QStringList texts(const QList<Value> &list);
    void validate();
    void problem(Fault fault, const QString &text, Place place);
    void invalid(const Value &value, const QString &pattern, const QString &why,
                 bool evenEmpty = false);

    QList<Problem> found;
    Place root;
    std::array<Value, size_t(Field::Count)> values;
    Value maintainerValue;
    Value emailValue;
    QStringList description;
    Place descriptionAt;
    QList<Value> dependsValues;
    QList<Value> replacesValues;
    QList<Value> categoryValues;
    QList<Release> releaseList;
    QList<Value> releaseVersions;
    QList<Value> releaseDates;
};

#endif // PRODUCTIDENTITY_H
