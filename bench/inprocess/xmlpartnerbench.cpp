// Reading a settings file of 1,000 elements through XmlPartner, against the
// DOM parse of the same file alone.
#include "pairedtiming.h"
#include "xmlpartner.h"

#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

constexpr int elementCount = 1000;

// The names stand in the order in which their elements are written, so the benchmark looks them up
// in file order.
struct SettingsFile
{
    QTemporaryDir folder;
    // Empty when the file could not be written, which the benchmark tests before it starts.
    QString path;
    QStringList names;
};

// Built at the first call and kept for the whole process, so repeated runs of the benchmark read
// the same file and its writing is never timed.
const SettingsFile &settingsFile()
{
    static const SettingsFile *file = [] {
        auto *made = new SettingsFile;
        made->path = made->folder.filePath(QStringLiteral("Settings.xml"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n";
        for (int i = 0; i < elementCount; ++i) {
            // Padded to four digits, so that all names have the same length: 7 gives Setting0007.
            const QString name = QStringLiteral("Setting%1").arg(i, 4, 10, QLatin1Char('0'));
            made->names << name;
            xml += "    <" + name.toUtf8() + ">Value of setting " + QByteArray::number(i)
                    + ", with a little text around it</" + name.toUtf8() + ">\n";
        }
        xml += "</config_root>\n";
        QFile out(made->path);
        if (!out.open(QIODevice::WriteOnly) || out.write(xml) != xml.size())
            made->path.clear();
        return made;
    }();
    return *file;
}

// Initialize and read every setting, against the DOM parse of the same file.
void XmlPartnerAgainstDomParse(benchmark::State &state)
{
    const SettingsFile &file = settingsFile();
    if (file.path.isEmpty()) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    int missing = 0;
    bool parsed = true;
    // A new partner in each iteration, so the reading and parsing of the file are timed along with
    // the lookups.
    const auto partnerReads = [&] {
        XmlPartner partner;
        partner.Initialize(file.path, QStringLiteral("config_root"), /*readOnly=*/true);
        QString value;
        for (const QString &name : file.names) {
            if (!partner.ReadConfigString(name, value))
                ++missing;
            benchmark::DoNotOptimize(value.constData());
        }
    };
    const auto domParse = [&] {
        QFile in(file.path);
        in.open(QIODevice::ReadOnly);
        QDomDocument document;
        // setContent stands on the left of && so that the parse still runs after an earlier
        // failure; the other way round, later iterations would time no parse.
        parsed = document.setContent(&in) && parsed;
        benchmark::DoNotOptimize(document);
    };
    runPaired(state, partnerReads, domParse);
    if (missing > 0)
        state.SkipWithError("a setting was not found");
    if (!parsed)
        state.SkipWithError("the settings file does not parse");
}
BENCHMARK(XmlPartnerAgainstDomParse)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
