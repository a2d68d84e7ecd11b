/*
 * Opens one settings document, trying the files for the user's languages in turn and the plain one
 * last. For de-AT the order is ProductConfig.de_AT.xml, ProductConfig.de.xml, ProductConfig.xml.
 * The caller gets a document object in every case.
 */
#include "productconfiguration.h"

#include "productlayout.h"
#include "userlanguages.h"
#include "xmlpartner.h"

#include <QFileInfo>

namespace {

const bool readOnly = true; // the product file is never created or written back

} // namespace

ProductConfiguration openProductConfiguration(const QString &productDirectory,
                                              const QStringList &uiLanguages)
{
    const QString root = ProductLayout::configRootElement();
    ProductConfiguration configuration;
    for (const QString &language : userLanguageCandidates(uiLanguages)) {
        const QString name = ProductLayout::configFileName(language);
        const QString path = productDirectory + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path))
            continue;
        // A fresh document each time: nothing of a file passed over remains.
        configuration.document = std::make_unique<XmlPartner>();
        if (configuration.document->Initialize(path, root, readOnly)) {
            // Set only after the file has opened, so the name belongs to the document returned
            // with it.
            configuration.fileName = name;
            return configuration;
        }
    }
    // Replaces what a failed candidate may have left. The result of this last Initialize is not
    // passed on: a non-null document does not prove that the file opened.
    configuration.document = std::make_unique<XmlPartner>();
    configuration.fileName = ProductLayout::configFileName();
    configuration.document->Initialize(productDirectory + QLatin1Char('/') + configuration.fileName,
                                       root, readOnly);
    return configuration;
}
