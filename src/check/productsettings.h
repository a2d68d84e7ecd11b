#ifndef PRODUCTSETTINGS_H
#define PRODUCTSETTINGS_H

#include <QHash>
#include <QString>
#include <QStringList>

// The settings of a product's ProductConfig.xml as the launcher gets them:
// through XmlPartner, read-only, whatever Initialize reports (a file with
// another root element or a parse error part-way still supplies values).
class ProductSettings
{
public:
    explicit ProductSettings(const QString &configFile);

    // Every setting the launcher reads, in the file's usual order.
    static const QStringList &names();

    // False when the element is absent (or the file could not be read).
    bool isPresent(const QString &name) const { return values.contains(name); }
    // Empty when absent, empty or white space only.
    QString value(const QString &name) const { return values.value(name); }

private:
    QHash<QString, QString> values;
};

#endif // PRODUCTSETTINGS_H
