// suite-launcher-check: reports on a product folder (ProductConfig.xml,
// images/, member application bundles) as the launcher would use it, so a
// product can be checked before it ships.

#include "checkreport.h"
#include "productcheck.h"
#include "windowpreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTextStream>

namespace {

const char usage[] = "usage: suite-launcher-check [--preview OUTDIR] [DIR]\n"
                     "Checks the product folder DIR (default: the folder of this program) the way\n"
                     "the launcher will use it and prints what is fine and what is wrong.\n"
                     "With --preview, also writes the window in each state (start, hover-*,\n"
                     "pressed-*), each also at scale factor 2 as NAME@2x.png, and a contact\n"
                     "sheet of them all as PNG files into OUTDIR.\n"
                     "Exit status: 0 nothing wrong, 1 problems found, 2 usage error.\n";

// The scale factor is fixed when the application starts, so the @2x pictures
// of the preview come from a second run of this program at scale 2, started
// with this option in place of --preview; it only draws.
const char doubleScaleOption[] = "--preview-states-at-2x";

int drawDoubleScaleStates(const QString &outputDirectory, const QString &productDirectory)
{
    QString error;
    if (!WindowPreview::write(WindowPreview::render(productDirectory), outputDirectory,
                              QStringLiteral("@2x"), &error)) {
        QTextStream(stderr) << "suite-launcher-check: " << error << '\n';
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts are measured and the preview drawn without showing anything: no
    // display needed, and pictures that do not depend on the desktop's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool doubleScale = argc == 4 && qstrcmp(argv[1], doubleScaleOption) == 0;
    // The plain preview at 1, whatever scale the desktop asks for.
    qputenv("QT_SCALE_FACTOR", doubleScale ? "2" : "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication app(argc, argv);
    if (doubleScale)
        return drawDoubleScaleStates(app.arguments().at(2), app.arguments().at(3));

    // XmlPartner's own parse messages repeat what the report says.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    QStringList folders;
    QString previewDirectory;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--preview")) {
            if (i + 1 >= arguments.size()) {
                err << "suite-launcher-check: --preview needs an output folder\n" << usage;
                return 2;
            }
            previewDirectory = arguments.at(++i);
            continue;
        }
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

    if (!previewDirectory.isEmpty()) {
        const QFileInfo output(previewDirectory);
        if (output.exists() && !output.isDir()) {
            err << "suite-launcher-check: " << previewDirectory << " is not a folder\n";
            return 2;
        }
        if (!QDir().mkpath(previewDirectory) || !QFileInfo(previewDirectory).isWritable()) {
            err << "suite-launcher-check: cannot write into " << previewDirectory << '\n';
            return 2;
        }
        const QList<WindowPreview::State> states = WindowPreview::render(productDirectory);
        QString error;
        QList<WindowPreview::State> all = states;
        all.append({ QStringLiteral("contact-sheet"), WindowPreview::contactSheet(states) });
        if (!WindowPreview::write(all, previewDirectory, QString(), &error)) {
            err << "suite-launcher-check: " << error << '\n';
            return 2;
        }
        QProcess doubleScaleRun;
        doubleScaleRun.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        doubleScaleRun.start(QCoreApplication::applicationFilePath(),
                             { QLatin1String(doubleScaleOption),
                               QFileInfo(previewDirectory).absoluteFilePath(), productDirectory });
        if (!doubleScaleRun.waitForFinished(-1)
            || doubleScaleRun.exitStatus() != QProcess::NormalExit
            || doubleScaleRun.exitCode() != 0) {
            err << "suite-launcher-check: the @2x preview could not be drawn\n";
            return 2;
        }
    }

    CheckReport report;
    ProductCheck::run(productDirectory, report);
    out << "Product folder: " << QDir::toNativeSeparators(productDirectory) << "\n\n"
        << report.text();
    return report.problemCount() == 0 ? 0 : 1;
}
