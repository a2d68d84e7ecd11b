// suite-launcher-check: reports on a product folder (ProductConfig.xml,
// images/, member application bundles) as the launcher would use it, so a
// product can be checked before it ships.

#include "checkreport.h"
#include "productcheck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

namespace {

const char usage[] = "usage: suite-launcher-check [DIR]\n"
                     "Checks the product folder DIR (default: the folder of this program) the way\n"
                     "the launcher will use it and prints what is fine and what is wrong.\n"
                     "Exit status: 0 nothing wrong, 1 problems found, 2 usage error.\n";

} // namespace

int main(int argc, char **argv)
{
    // Fonts are measured, nothing is shown: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // XmlPartner's own parse messages repeat what the report says.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    QStringList folders;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            out << usage;
            return 0;
        }
        if (argument.startsWith(QLatin1Char('-'))) {
            err << "suite-launcher-check: unknown option " << argument << '\n' << usage;
            return 2;
        }
        folders.append(argument);
    }
    if (folders.size() > 1) {
        err << "suite-launcher-check: one product folder at most\n" << usage;
        return 2;
    }

    const QString folder =
            folders.isEmpty() ? QCoreApplication::applicationDirPath() : folders.first();
    if (!QFileInfo(folder).isDir()) {
        err << "suite-launcher-check: " << folder << " is not a folder\n";
        return 2;
    }
    const QString productDirectory = QDir(folder).absolutePath();

    CheckReport report;
    ProductCheck::run(productDirectory, report);
    out << "Product folder: " << QDir::toNativeSeparators(productDirectory) << "\n\n"
        << report.text();
    return report.problemCount() == 0 ? 0 : 1;
}
