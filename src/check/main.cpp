// suite-launcher-check: reports on a product folder (ProductConfig.xml,
// images/, member application bundles) as the launcher would use it, so a
// product can be checked before it ships.

#include "checkreport.h"
#include "languagecheck.h"
#include "previewenvironment.h"
#include "previewserver.h"
#include "previewwatch.h"
#include "productcheck.h"
#include "programfolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char usage[] =
        "usage: suite-launcher-check [--format text|json] [--preview OUTDIR [--language L]... "
        "[--watch]] [DIR]\n"
        "Checks the product folder DIR (default: the folder of this program) the way\n"
        "the launcher will use it and prints what is fine and what is wrong.\n"
        "With --preview, also writes the window in each state (start, hover-*,\n"
        "pressed-*, focus-dvd), each also at scale factor 2 as NAME@2x.png, and a\n"
        "contact sheet of them all as PNG files into OUTDIR, in the language the\n"
        "launcher would show here. --language L (repeatable) draws it in language L\n"
        "instead, into OUTDIR/L; --language all in every language the product ships.\n"
        "With --watch, it then watches DIR and draws again what a change of its\n"
        "settings, language files, pictures or bundles alters, one line each, until\n"
        "Ctrl+C or SIGTERM ends it (exit status 0).\n"
        "--format json prints all of it as one JSON document instead, each line of\n"
        "the report with a stable code (see the guide for product makers).\n"
        "Exit status: 0 nothing wrong, 1 problems found, 2 usage error.\n";

// The language and the scale factor are fixed when the application starts,
// so the preview is drawn by runs of this program started with this option,
// the scale factor, the output folder and the product folder, in the
// environment of the language: it only draws, and prints how many files it
// wrote. A watched preview keeps such runs going (PreviewServer::option).
const char statesOption[] = "--preview-states";

int drawStates(const QString &scale, const QString &outputDirectory,
               const QString &productDirectory)
{
    PreviewServer drawing(productDirectory, scale == QLatin1String("2"));
    QStringList written;
    QString error;
    if (!drawing.draw(QString(), outputDirectory, WindowPreview::stateNames(), &written, &error)) {
        QTextStream(stderr) << "suite-launcher-check: " << error << '\n';
        return 2;
    }
    QTextStream(stdout) << written.size() << '\n';
    return 0;
}

// One preview: into folder, in language ("" for the environment's).
struct PreviewRun
{
    QString language;
    QString folder;
};

// The preview's folder, made when missing, as an absolute path; empty with
// the reason on err when it cannot be written into.
QString previewFolder(const PreviewRun &run, QTextStream &err)
{
    const QFileInfo output(run.folder);
    if (output.exists() && !output.isDir()) {
        err << "suite-launcher-check: " << run.folder << " is not a folder\n";
        return QString();
    }
    if (!QDir().mkpath(run.folder) || !QFileInfo(run.folder).isWritable()) {
        err << "suite-launcher-check: cannot write into " << run.folder << '\n';
        return QString();
    }
    return QFileInfo(run.folder).absoluteFilePath();
}

// What one preview drew, and with which file and link words.
struct PreviewDrawn
{
    QString language;
    QString fileName;
    TextFitCheck::LinkWords words;
    int pictures = 0;
    QString folder;

    QString text() const
    {
        // In one pass: a maker's link words may hold a "%5".
        return QStringLiteral("Preview in %1 (%2, \"%3\" and \"%4\"): %5 pictures in %6\n")
                .arg(language, fileName, words.purchase, words.homepage, QString::number(pictures),
                     folder);
    }
    QJsonObject json() const
    {
        return { { QStringLiteral("language"), language },
                 { QStringLiteral("file"), fileName },
                 { QStringLiteral("purchase"), words.purchase },
                 { QStringLiteral("homepage"), words.homepage },
                 { QStringLiteral("pictures"), pictures },
                 { QStringLiteral("folder"), folder } };
    }
};

// What the preview of run drew: written pictures into folder, and the file
// and link words the window used.
PreviewDrawn previewDrawn(const PreviewRun &run, const QString &productDirectory, int written,
                          const QString &folder)
{
    PreviewDrawn drawn;
    const QStringList uiLanguages =
            run.language.isEmpty() ? QLocale::system().uiLanguages() : QStringList { run.language };
    drawn.words = LanguageCheck::userLinkWords(productDirectory, uiLanguages, &drawn.fileName);
    drawn.language = run.language.isEmpty() ? drawn.words.language : run.language;
    drawn.pictures = written;
    drawn.folder = QDir::toNativeSeparators(folder);
    return drawn;
}

// Draws one preview at scale 1 and 2 into drawn; false with the reason on
// err when it could not.
bool writePreview(const PreviewRun &run, const QString &productDirectory, PreviewDrawn &drawn,
                  QTextStream &err)
{
    const QString folder = previewFolder(run, err);
    if (folder.isEmpty())
        return false;
    const QProcessEnvironment environment = previewEnvironment(run.language);
    int written = 0;
    for (const char *scale : { "1", "2" }) {
        QProcess draw;
        draw.setProcessEnvironment(environment);
        draw.setProcessChannelMode(QProcess::SeparateChannels);
        draw.setReadChannel(QProcess::StandardOutput);
        draw.start(QCoreApplication::applicationFilePath(),
                   { QLatin1String(statesOption), QLatin1String(scale), folder, productDirectory });
        if (!draw.waitForFinished(-1) || draw.exitStatus() != QProcess::NormalExit
            || draw.exitCode() != 0) {
            err << QString::fromLocal8Bit(draw.readAllStandardError());
            err << "suite-launcher-check: the preview at scale " << scale
                << " could not be drawn\n";
            return false;
        }
        written += draw.readAllStandardOutput().trimmed().toInt();
    }
    drawn = previewDrawn(run, productDirectory, written, folder);
    return true;
}

// Draws every preview, says so, reports on the product, then draws again at
// every change until a signal ends it.
int watchPreviews(const QList<PreviewRun> &runs, const QString &productDirectory, QTextStream &out,
                  QTextStream &err)
{
    PreviewWatch watch(productDirectory, out, err);
    QStringList folders;
    for (const PreviewRun &run : runs) {
        folders.append(previewFolder(run, err));
        if (folders.last().isEmpty())
            return 2;
        watch.addPreview(run.language, folders.last());
    }
    if (!watch.drawEverything())
        return watch.interrupted() ? 0 : 2;
    for (qsizetype i = 0; i < runs.size(); ++i)
        out << previewDrawn(runs.at(i), productDirectory, watch.written(runs.at(i).language),
                            folders.at(i))
                        .text();
    out << '\n';

    CheckReport report;
    ProductCheck::run(productDirectory, report);
    out << "Product folder: " << QDir::toNativeSeparators(productDirectory) << "\n\n"
        << report.text() << "\nWatching " << QDir::toNativeSeparators(productDirectory)
        << " for changes; Ctrl+C ends.\n";
    out.flush();
    return watch.watch(report.problemCount());
}

// The toolkit's complaint on a machine without a desktop login (a CI
// machine): it then makes the folder itself, and the report is all this
// program has to say.
QtMessageHandler toolkitHandler = nullptr;

void withoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext &context,
                                const QString &message)
{
    if (type == QtWarningMsg
        && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    toolkitHandler(type, context, message);
}

// The exit status, once the report is out: a report that did not all reach
// standard output (a full disk, a closed pipe) says so and gives 2, so that
// no step that trusts the status passes without it.
int reported(QTextStream &out, QTextStream &err, int status)
{
    errno = 0;
    out.flush();
    const bool written =
            out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written)
        return status;
    const int error = errno;
    err << "suite-launcher-check: the report could not be written to standard output"
        << (error != 0 ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))
                       : QString())
        << '\n';
    err.flush();
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts are measured and the preview drawn without showing anything: no
    // display needed, and pictures that do not depend on the desktop's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool drawing = (argc == 5 && qstrcmp(argv[1], statesOption) == 0)
            || (argc == 4 && qstrcmp(argv[1], PreviewServer::option) == 0);
    // The plain preview at 1, whatever scale the desktop asks for.
    qputenv("QT_SCALE_FACTOR", drawing && qstrcmp(argv[2], "2") == 0 ? "2" : "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    // A closed standard output would be taken by the next file opened, and a
    // closed pipe would end the program without a word.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0) {
        std::fputs("suite-launcher-check: the report could not be written: standard output is "
                   "closed\n",
                   stderr);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    toolkitHandler = qInstallMessageHandler(withoutRuntimeFolderNotice);
    QApplication app(argc, argv);
    // XmlPartner's parse messages and the window's face fallback line repeat
    // what the report says.
    QLoggingCategory::setFilterRules(
            QStringLiteral("suite.settings.debug=false\nsuite.launcher.debug=false"));
    if (drawing) {
        // Each draws the product and the words as the launcher chooses them
        // for the language it is asked for.
        const QStringList arguments = app.arguments();
        if (arguments.at(1) == QLatin1String(statesOption))
            return drawStates(arguments.at(2), arguments.at(3), arguments.at(4));
        return PreviewServer(arguments.at(3), arguments.at(2) == QLatin1String("2")).serve();
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    QStringList folders;
    QString previewDirectory;
    QStringList languages;
    bool watching = false;
    bool json = false;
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
        if (argument == QLatin1String("--format")) {
            const QString format = arguments.value(++i);
            if (format != QLatin1String("text") && format != QLatin1String("json")) {
                err << "suite-launcher-check: --format needs text or json\n" << usage;
                return 2;
            }
            json = format == QLatin1String("json");
            continue;
        }
        if (argument == QLatin1String("--language")) {
            const QString language = arguments.value(i + 1);
            // A language name as the files spell it: "de", "pt_BR", "all".
            static const QRegularExpression name(
                    QStringLiteral("^[A-Za-z]{2,8}([_-][A-Za-z0-9]{2,8})*$"));
            if (!name.match(language).hasMatch()) {
                err << "suite-launcher-check: --language needs a language such as de, pt_BR "
                       "or all\n"
                    << usage;
                return 2;
            }
            languages.append(language);
            ++i;
            continue;
        }
        if (argument == QLatin1String("--watch")) {
            watching = true;
            continue;
        }
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            out << usage;
            return reported(out, err, 0);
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

    const QString folder = folders.isEmpty() ? programFolder() : folders.first();
    // Never read from a folder other than the one meant: a path that is not
    // UTF-8 is not the folder it names once decoded.
    if (!isRepresentablePath(folder)) {
        err << "suite-launcher-check: the path of "
            << (folders.isEmpty() ? "this program's folder" : "the product folder")
            << " is not valid UTF-8, so nothing in it can be named safely; rename the "
               "folder or move it\n";
        return 2;
    }
    if (!QFileInfo(folder).isDir()) {
        err << "suite-launcher-check: " << folder << " is not a folder\n";
        return 2;
    }
    const QString productDirectory = QDir(folder).absolutePath();

    if (!languages.isEmpty() && previewDirectory.isEmpty()) {
        err << "suite-launcher-check: --language chooses the language of --preview\n" << usage;
        return 2;
    }
    if (watching && previewDirectory.isEmpty()) {
        err << "suite-launcher-check: --watch keeps the pictures of --preview current; "
               "give --preview OUTDIR too\n"
            << usage;
        return 2;
    }
    if (watching && json) {
        err << "suite-launcher-check: --watch prints a line at each change, not one JSON "
               "document; leave out --format json\n"
            << usage;
        return 2;
    }
    QJsonArray previews;
    if (!previewDirectory.isEmpty()) {
        QList<PreviewRun> runs;
        if (languages.isEmpty())
            runs.append({ QString(), previewDirectory });
        QStringList chosen;
        for (const QString &language : languages) {
            if (language == QLatin1String("all"))
                chosen.append(LanguageCheck::shippedLanguages(productDirectory));
            else
                chosen.append(language);
        }
        chosen.removeDuplicates();
        for (const QString &language : chosen)
            runs.append({ language, previewDirectory + QLatin1Char('/') + language });
        if (watching)
            return reported(out, err, watchPreviews(runs, productDirectory, out, err));
        for (const PreviewRun &run : runs) {
            PreviewDrawn drawn;
            if (!writePreview(run, productDirectory, drawn, err))
                return 2;
            if (json)
                previews.append(drawn.json());
            else
                out << drawn.text();
        }
        if (!json)
            out << '\n';
    }

    CheckReport report;
    ProductCheck::run(productDirectory, report);
    const int status = report.problemCount() == 0 ? 0 : 1;
    if (!json) {
        out << "Product folder: " << QDir::toNativeSeparators(productDirectory) << "\n\n"
            << report.text();
        return reported(out, err, status);
    }
    QJsonObject document = report.json();
    // Raised only when a field changes its meaning or goes away.
    document.insert(QStringLiteral("version"), 1);
    document.insert(QStringLiteral("productFolder"), QDir::toNativeSeparators(productDirectory));
    if (!previewDirectory.isEmpty())
        document.insert(QStringLiteral("previews"), previews);
    out << QJsonDocument(document).toJson();
    return reported(out, err, status);
}
