#ifndef PRODUCTCONFIGURATION_H
#define PRODUCTCONFIGURATION_H

#include <QString>
#include <QStringList>

#include <memory>

class XmlPartner;

// The product's settings document for the user's interface languages: the
// first ProductConfig.<lang>.xml of userLanguageCandidates() that opens, or
// else ProductConfig.xml. A language file that is missing, unreadable or not
// well-formed is passed over; every setting then comes from the one file.
struct ProductConfiguration
{
    std::unique_ptr<XmlPartner> document;
    QString fileName; // without the folder: "ProductConfig.de.xml"
};

ProductConfiguration openProductConfiguration(const QString &productDirectory,
                                              const QStringList &uiLanguages);

#endif // PRODUCTCONFIGURATION_H
