#include "productsettings.h"

#include "xmlpartner.h"

ProductSettings::ProductSettings(const QString &configFile)
{
    XmlPartner partner;
    partner.Initialize(configFile, QStringLiteral("config_root"), true);
    for (const QString &name : names()) {
        QString value;
        if (partner.ReadConfigString(name, value))
            m_values.insert(name, value);
    }
}

const QStringList &ProductSettings::names()
{
    static const QStringList all = {
        QStringLiteral("ProductName"),
        QStringLiteral("Title"),
        QStringLiteral("copyRight"),
        QStringLiteral("DVDName"),
        QStringLiteral("DVDFeatureName"),
        QStringLiteral("DVDDescription"),
        QStringLiteral("VideoName"),
        QStringLiteral("VideoFeatureName"),
        QStringLiteral("VideoDescription"),
        QStringLiteral("HomePage"),
        QStringLiteral("AID"),
        QStringLiteral("RegnowURL"),
        QStringLiteral("Order"),
        QStringLiteral("PurchaseText"),
        QStringLiteral("HomepageText"),
    };
    return all;
}
