#include "productconfiguration.h"

#include "productfile.h"
#include "productlayout.h"
#include "userlanguages.h"
#include "xmlpartner.h"

namespace {

const bool readOnly = true; // the product file is never created or written back

// Whether the settings reader may be given the file: a FIFO, socket or
// device would keep it waiting or feed it without end, and a file larger
// than any settings file is not one. A missing or unreadable file is left to
// the reader, which reports it.
bool mayRead(const ProductFile &file)
{
    using Kind = ProductFile::Kind;
    switch (file.kind()) {
    case Kind::Regular:
    case Kind::Missing:
    case Kind::NotReadable:
    case Kind::Folder:
        return true;
    case Kind::Fifo:
    case Kind::Socket:
    case Kind::Device:
    case Kind::Link:
    case Kind::TooLarge:
        break;
    }
    return false;
}

} // namespace

ProductFile openProductConfigurationFile(const QString &path)
{
    return ProductFile::open(path, ProductLayout::configFileLimit);
}

ProductConfiguration openProductConfiguration(const QString &productDirectory,
                                              const QStringList &uiLanguages)
{
    const QString root = ProductLayout::configRootElement();
    ProductConfiguration configuration;
    for (const QString &language : userLanguageCandidates(uiLanguages)) {
        const QString name = ProductLayout::configFileName(language);
        const QString path = productDirectory + QLatin1Char('/') + name;
        if (!openProductConfigurationFile(path).isOpen())
            continue;
        // A fresh document each time: nothing of a file passed over remains.
        configuration.document = std::make_unique<XmlPartner>();
        if (configuration.document->Initialize(path, root, readOnly)) {
            configuration.fileName = name;
            return configuration;
        }
    }
    configuration.document = std::make_unique<XmlPartner>();
    configuration.fileName = ProductLayout::configFileName();
    const QString path = productDirectory + QLatin1Char('/') + configuration.fileName;
    if (mayRead(openProductConfigurationFile(path)))
        configuration.document->Initialize(path, root, readOnly);
    return configuration;
}
