#ifndef PRODUCTSETTINGS_H
#define PRODUCTSETTINGS_H

#include "checkreport.h"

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
    // The file and, when present, where the setting's value starts in it.
    CheckReport::Place place(const QString &name) const;

private:
    QString fileName;
    QHash<QString, QString> values;
    QHash<QString, CheckReport::Place> places;
};

#endif // PRODUCTSETTINGS_H
