#include "settingscheck.h"

#include "checkreport.h"
#include "productsettings.h"

namespace {

struct Requirement
{
    const char *name;
    const char *emptyMeans;
};

const Requirement requirements[] = {
    { "ProductName", "no product name in the window" },
    { "Title", "the window has no title" },
    { "copyRight", "no copyright text in the window" },
    { "DVDName", "the DVD button has no text and starts nothing" },
    { "DVDFeatureName", "no title above the DVD description" },
    { "DVDDescription", "no description for the DVD application" },
    { "VideoName", "the Video button has no text and starts nothing" },
    { "VideoFeatureName", "no title above the Video description" },
    { "VideoDescription", "no description for the Video application" },
    { "HomePage", "the Homepage button opens nothing" },
};

// One line of the value, short enough for the report.
QString shortened(const QString &value)
{
    const QString line = value.simplified();
    const int limit = 60;
    return line.size() <= limit ? line : line.left(limit - 3) + QLatin1String("...");
}

} // namespace

void SettingsCheck::run(const ProductSettings &settings, CheckReport &report)
{
    report.beginSection(QStringLiteral("Settings"));
    for (const Requirement &requirement : requirements) {
        const QString name = QLatin1String(requirement.name);
        if (!settings.isPresent(name))
            report.problem(QStringLiteral("%1 is missing: %2")
                                   .arg(name, QLatin1String(requirement.emptyMeans)));
        else if (settings.value(name).trimmed().isEmpty())
            report.problem(QStringLiteral("%1 is empty: %2")
                                   .arg(name, QLatin1String(requirement.emptyMeans)));
        else
            report.ok(QStringLiteral("%1: %2").arg(name, shortened(settings.value(name))));
    }
}
