/*
 * Walks the settings table and writes one report line for each setting that carries a whenEmpty
 * text: missing, empty or set. That text both marks a setting as required and ends the problem
 * message.
 */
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
    // A line of 61 characters keeps its first 57 plus three dots, so the result stays within 60.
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
        // Presence is tested before the text: an absent setting with a blank value would otherwise
        // be reported as empty.
        if (!product.isPresent(setting.key))
            report.problem(CheckCode::SettingMissing,
                           QStringLiteral("%1 is missing: %2").arg(name, whenEmpty),
                           ReportPlace::ofSetting(product, name));
        else if (value.trimmed().isEmpty())
            report.problem(CheckCode::SettingEmpty,
                           QStringLiteral("%1 is empty: %2").arg(name, whenEmpty),
                           ReportPlace::ofSetting(product, name));
        else
            report.ok(CheckCode::SettingSet, QStringLiteral("%1: %2").arg(name, shortened(value)),
                      ReportPlace::ofSetting(product, name));
    }
}
