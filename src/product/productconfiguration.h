#ifndef PRODUCTCONFIGURATION_H
#define PRODUCTCONFIGURATION_H

#include "productfile.h"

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

// A FIFO, socket or device in a file's place, or a file larger than any
// settings file (ProductLayout::configFileLimit), is never handed to the
// settings reader: a language file then is passed over, and without a main
// file every setting reads as empty.
ProductConfiguration openProductConfiguration(const QString &productDirectory,
                                              const QStringList &uiLanguages);

// A settings file of the product opened as the above opens it, to tell what
// keeps it from being read.
ProductFile openProductConfigurationFile(const QString &path);

#endif // PRODUCTCONFIGURATION_H
