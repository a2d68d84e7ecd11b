/*
 * Reads each setting named by the layout table once, in the constructor, and keeps its text and
 * its position in two hashes keyed by name. Later lookups use only these hashes, not the file.
 */
#include "productsettings.h"
#include "productlayout.h"

#include "xmlpartner.h"

#include <QFileInfo>

ProductSettings::ProductSettings(const QString &configFile)
    : fileName(QFileInfo(configFile).fileName())
{
    XmlPartner partner;
    partner.Initialize(configFile, ProductLayout::configRootElement(), /*readOnly=*/true);
    for (const QString &name : names()) {
        QString value;
        if (!partner.ReadConfigString(name, value))
            continue;
        values.insert(name, value);
        CheckReport::Place where { fileName, 0, 0, name };
        partner.elementPosition(name, where.line, where.column);
        places.insert(name, where);
    }
}

CheckReport::Place ProductSettings::place(const QString &name) const
{
    return places.value(name, CheckReport::Place { fileName, 0, 0, name });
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
