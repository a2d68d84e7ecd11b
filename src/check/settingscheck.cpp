#include "settingscheck.h"

#include "checkreport.h"
#include "productlayout.h"
#include "product.h"

namespace {

// One line of the value, short enough for the report.
QString shortened(const QString &value)
{
    const QString line = value.simplified();
    const int limit = 60;
    return line.size() <= limit ? line : line.left(limit - 3) + QLatin1String("...");
}

} // namespace

void SettingsCheck::run(const Product &product, CheckReport &report)
{
    report.beginSection(QStringLiteral("Settings"));
    for (const ProductLayout::Setting &setting : ProductLayout::settings()) {
        if (!setting.whenEmpty)
            continue; // optional
        const QString name = setting.nameText();
        const QString whenEmpty = QLatin1String(setting.whenEmpty);
        const QString value = product.value(setting.key);
        if (!product.isPresent(setting.key))
            report.problem(QStringLiteral("%1 is missing: %2").arg(name, whenEmpty));
        else if (value.trimmed().isEmpty())
            report.problem(QStringLiteral("%1 is empty: %2").arg(name, whenEmpty));
        else
            report.ok(QStringLiteral("%1: %2").arg(name, shortened(value)));
    }
}
