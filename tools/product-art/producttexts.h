#pragma once

#include <QHash>
#include <QString>

// The product's texts as the preview needs them: each child element of the
// configuration's root element by name, the first one winning.
class ProductTexts
{
public:
    bool load(const QString &fileName, QString &errorMessage);
    QString value(const QString &name) const { return m_values.value(name); }

private:
    QHash<QString, QString> m_values;
};
