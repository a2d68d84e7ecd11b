#include "productsettings.h"
#include "productlayout.h"

#include "xmlpartner.h"

ProductSettings::ProductSettings(const QString &configFile)
{
    XmlPartner partner;
    partner.Initialize(configFile, ProductLayout::configRootElement(), /*readOnly=*/true);
    for (const QString &name : names()) {
        QString value;
        if (partner.ReadConfigString(name, value))
            values.insert(name, value);
    }
}

const QStringList &ProductSettings::names()
{
    static const QStringList all = [] {
        QStringList names;
        for (const ProductLayout::Setting &setting : ProductLayout::settings())
            names.append(setting.nameText());
        return names;
    }();
    return all;
}
