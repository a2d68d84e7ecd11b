// suite-launcher-check as product makers run it: arguments, exit status, the
// sample product, and agreement with the window it stands in for.
#include "checkreport.h"
#include "dejavuonlyfonts.h"
#include "hostileinputs.h"
#include "productcheck.h"
#include "mainwindow.h"
#include "productfolder.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Place = ProductLayout::Place;

namespace {

// What one run left behind. A run that could not start, was killed at the time limit or crashed
// keeps exitCode at -1, which no row or test expects, so such a run fails the comparison instead
// of passing for a real status.
struct Result
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs program to its end and gathers what it said. With a prefix, the prefix's first word becomes
// the process and the check moves into its arguments: { "setpriv", "--reuid=65534" } gives setpriv
// --reuid=65534 program arguments. Tests that need another shell or a copy of the program pass it
// as program and leave the prefix empty.
Result runCheck(const QStringList &arguments, const QStringList &prefix = {},
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                const QString &program = QStringLiteral(SUITE_LAUNCHER_CHECK))
{
    QProcess process;
    // Set before start(), since the child takes its environment when it is started. A changed
    // environment reaches the child alone; the test process keeps its own.
    process.setProcessEnvironment(environment);
    if (prefix.isEmpty())
        process.start(program, arguments);
    else
        process.start(prefix.first(), prefix.mid(1) + QStringList { program } + arguments);
    Result result;
    // False both for a run longer than 60 seconds and for one that did not start. The second wait
    // collects the killed process before the QProcess is destroyed. The returned Result has no
    // output then, so a failed comparison shows empty text.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // After a crash exitCode() means nothing, so -1 stays. The output is still read below, so the
    // failure message can show how far the program came.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    // The two channels are kept apart, as QProcess does by default: some tests ask for a message
    // on standard error, and the JSON tests need standard output to be one document. Decoding as
    // UTF-8 keeps translated words such as "Início" comparable.
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A product with a missing picture, an empty setting and a German file that
// is not well-formed.
void breakThreeWays(ProductFolder &product)
{
    // Written before the setting is emptied, so the German text is made from the settings while
    // they are still sound, and the stray element after the root is what is wrong with it. In the
    // other order the copy would be taken from a product with an empty ProductName.
    product.writeFile(QStringLiteral("ProductConfig.de.xml"), product.configText() + "<stray>");
    // An empty value, not a removed setting: the line stays in ProductConfig.xml, and the tests
    // look for the finding on that line.
    product.setSetting(QStringLiteral("ProductName"), QString());
    product.remove(QStringLiteral("images/logo.png"));
}

} // namespace

// Qt Test calls each private slot, and runs a slot ending in _data first to give the test of the
// same name its rows. Most tests start the program as a process of its own and judge it by exit
// status and output; wrapsAsTheWindowDoes instead calls the check inside this process, beside a
// real window.
class tst_CheckProgram : public QObject
{
    Q_OBJECT

private slots:
    void exitStatus_data();
    void exitStatus();
    void samplePasses();
    void jsonFindsEachFault_data();
    void jsonFindsEachFault();
    void jsonSaysWhatTheTextSays();
    void jsonListsPreviews();
    void languagesPerLocale();
    void unreadableLanguageFilePassedOver();
    void previewWritesEveryState();
    void previewIntoUnwritableFolder();
    void unreadableConfigForAnotherUser();
    void hostileFilesEndTheCheck();
    void wrapsAsTheWindowDoes();
    void fontsThisMachineHas_data();
    void fontsThisMachineHas();
    void namesCharactersNoFaceDraws();
    void lostReportEndsWithStatus2_data();
    void lostReportEndsWithStatus2();
    void quietWithoutDesktopLogin();
    void folderNotUtf8Refused_data();
    void folderNotUtf8Refused();
};

// The statuses the rows tell apart: 0 when nothing is wrong with the product, 1 when the product
// has problems, 2 when the check could not be done as asked, for a bad argument, a folder that is
// none or a preview place that cannot be used.
void tst_CheckProgram::exitStatus_data()
{
    // The temporary folders do not exist yet when the rows are made, so the rows carry
    // placeholders which exitStatus() replaces.
    QTest::addColumn<QStringList>("arguments"); // "%sound" and "%empty" are folders
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in standard output or error

    QTest::newRow("sound folder") << QStringList { QStringLiteral("%sound") } << 0
                                  << QStringLiteral("No problems found.");
    // An existing folder without a product is a finding about the product, so 1. A folder that
    // does not exist, further down, is a mistake in the call, so 2.
    QTest::newRow("empty folder") << QStringList { QStringLiteral("%empty") } << 1
                                  << "ProductConfig.xml is missing";
    QTest::newRow("help")
            << QStringList { QStringLiteral("--help") } << 0
            << QStringLiteral("usage: suite-launcher-check [--format text|json] [--preview OUTDIR "
                              "[--language L]... [--watch]] [DIR]");
    QTest::newRow("language without preview")
            << QStringList { QStringLiteral("--language"), QStringLiteral("de") } << 2
            << QStringLiteral("--language chooses the language of --preview");
    // The product folder given is sound and would end with 0 by itself, so the 2 can come from the
    // options alone. The same holds for the other rows that pair a sound folder with a bad option.
    QTest::newRow("watch without preview")
            << QStringList { QStringLiteral("--watch"), QStringLiteral("%sound") } << 2
            << QStringLiteral("--watch keeps the pictures of --preview current");
    // Every option here is valid with its value, and --preview is there for --watch to work on:
    // what is refused is the combination with JSON.
    QTest::newRow("watch with the JSON format")
            << QStringList { QStringLiteral("--format"),  QStringLiteral("json"),
                             QStringLiteral("--preview"), QStringLiteral("%empty/preview"),
                             QStringLiteral("--watch"),   QStringLiteral("%sound") }
            << 2 << QStringLiteral("leave out --format json");
    // A language chosen for --preview also names a folder inside OUTDIR, as jsonListsPreviews
    // shows with "de". A name such as "../de" would lead out of OUTDIR.
    QTest::newRow("language that is no language name")
            << QStringList { QStringLiteral("--preview"), QStringLiteral("/tmp/unused"),
                             QStringLiteral("--language"), QStringLiteral("../de") }
            << 2 << QStringLiteral("--language needs a language");
    QTest::newRow("two folders") << QStringList { QStringLiteral("%sound"),
                                                  QStringLiteral("%empty") }
                                 << 2 << QStringLiteral("one product folder");
    QTest::newRow("unknown option")
            << QStringList { QStringLiteral("--quiet"), QStringLiteral("%sound") } << 2
            << QStringLiteral("unknown option --quiet");
    QTest::newRow("sound folder, as JSON")
            << QStringList { QStringLiteral("--format"), QStringLiteral("json"),
                             QStringLiteral("%sound") }
            << 0 << QStringLiteral("\"problems\": 0");
    // The options stand after the folder here and before it in the row above, so both orders are
    // covered.
    QTest::newRow("empty folder, as JSON")
            << QStringList { QStringLiteral("%empty"), QStringLiteral("--format"),
                             QStringLiteral("json") }
            << 1 << QStringLiteral("\"code\": \"config.missing\"");
    QTest::newRow("unknown format")
            << QStringList { QStringLiteral("--format"), QStringLiteral("xml"),
                             QStringLiteral("%sound") }
            << 2 << QStringLiteral("--format needs text or json");
    // With --format as the last argument there is no value to read. The message is the same as for
    // a value that is no format.
    QTest::newRow("format without its name")
            << QStringList { QStringLiteral("%sound"), QStringLiteral("--format") } << 2
            << QStringLiteral("--format needs text or json");
    // The parent exists and "none" in it does not, so the path itself is well formed and simply
    // leads nowhere.
    QTest::newRow("no such folder") << QStringList { QStringLiteral("%empty/none") } << 2
                                    << QStringLiteral("is not a folder");
    // The product is sound and the message is about OUTDIR, which names an existing file. The row
    // after next expects the same words for a file given as the product folder.
    QTest::newRow("preview into a file")
            << QStringList { QStringLiteral("--preview"),
                             QStringLiteral("%sound/ProductConfig.xml"), QStringLiteral("%sound") }
            << 2 << QStringLiteral("is not a folder");
    // Neither "new" nor "preview" exists in the empty folder, so the check has to make both levels
    // before it can write.
    QTest::newRow("preview into a new folder")
            << QStringList { QStringLiteral("--preview"), QStringLiteral("%empty/new/preview"),
                             QStringLiteral("%sound") }
            << 0 << QStringLiteral("No problems found.");
    QTest::newRow("a file for the folder")
            << QStringList { QStringLiteral("%sound/ProductConfig.xml") } << 2
            << QStringLiteral("is not a folder");
}

// Runs one row. Both folders are made for each row, used or not, so that no row sees what another
// left in them.
void tst_CheckProgram::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);

    ProductFolder sound(ProductFolder::SoundProduct);
    QTemporaryDir empty;
    QVERIFY(sound.isValid() && empty.isValid());
    // Changes the fetched copy in place. The placeholder may be a part of the argument:
    // "%empty/new/preview" becomes the temporary folder's path followed by "/new/preview".
    for (QString &argument : arguments) {
        argument.replace(QLatin1String("%sound"), sound.directory());
        argument.replace(QLatin1String("%empty"), empty.path());
    }

    const Result result = runCheck(arguments);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output + result.errors));
    // Both streams are searched together, so a row does not say on which one its text appears.
    // That errors go to standard error is left to other tests, such as
    // previewIntoUnwritableFolder.
    QVERIFY2((result.output + result.errors).contains(expected),
             qPrintable(result.output + result.errors));
}

void tst_CheckProgram::samplePasses()
{
    // Without an argument it checks its own folder: the build tree's
    // application directory with the sample product and its member bundles.
    const Result result = runCheck({});
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    // Worked out from the program's own path, because the check was given no folder. The text's
    // first line and the JSON's productFolder must both give exactly this absolute path.
    const QString folder = QFileInfo(QStringLiteral(SUITE_LAUNCHER_CHECK)).absolutePath();
    QVERIFY(result.output.startsWith(QLatin1String("Product folder: ") + folder
                                     + QLatin1Char('\n')));
    QVERIFY(!result.output.contains(QLatin1String("PROBLEM")));
    QVERIFY(result.output.contains(QLatin1String("ok       DiscForge.app starts ")));
    QVERIFY(result.output.contains(QLatin1String("ok       ClipCraft.app starts ")));
    // One passing line for each of the product's fifteen pictures. An exact count also notices a
    // picture that is reported twice or left out, which the missing "PROBLEM" above would not
    // show.
    QCOMPARE(result.output.count(QRegularExpression(QStringLiteral("ok       images/"))), 15);

    const Result json = runCheck({ QStringLiteral("--format"), QStringLiteral("json") });
    QVERIFY2(json.exitCode == 0, qPrintable(json.output + json.errors));
    const QJsonObject report = QJsonDocument::fromJson(json.output.toUtf8()).object();
    QCOMPARE(report.value(QLatin1String("productFolder")).toString(), folder);
    // The default of -1 matters: if the summary or its count were absent, toInt() alone would give
    // 0 and the comparison would pass.
    QCOMPARE(report.value(QLatin1String("summary"))[QLatin1String("problems")].toInt(-1), 0);
    // Both formats must report the same number of passed checks. The two spaces in front of "ok"
    // tie the text count to the start of a report line, so an "ok" within a sentence is not
    // counted.
    QCOMPARE(json.output.count(QLatin1String("\"severity\": \"ok\"")),
             result.output.count(QLatin1String("  ok       ")));
}

// Rows for what breakThreeWays() leaves behind. The column of the empty setting counts from 1:
// four spaces and the thirteen characters of "<ProductName>" make 17, so the missing value would
// begin at 18.
void tst_CheckProgram::jsonFindsEachFault_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line"); // 0: not given
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("setting"); // empty: not given

    QTest::newRow("missing picture") << "picture.missing"
                                     << "problem"
                                     << "images/logo.png" << 0 << 0 << QString();
    // The third setting line, just past "    <ProductName>".
    QTest::newRow("empty setting") << "setting.empty"
                                   << "problem"
                                   << "ProductConfig.xml" << 3 << 18 << "ProductName";
    // Thirteen settings on lines 3 to 15, the root closed on 16: the stray
    // element on 17, where the parser stops after its seven characters.
    QTest::newRow("language file not well-formed")
            << "config.parse-error"
            << "problem"
            << "ProductConfig.de.xml" << 17 << 7 << QString();
    // A second finding on the German file, which follows from the first: a file that does not
    // parse is not used for German. It is a note, so it does not add to the problems, and it
    // concerns the whole file, so it has no line.
    QTest::newRow("language file passed over") << "language.file-passed-over"
                                               << "note"
                                               << "ProductConfig.de.xml" << 0 << 0 << QString();
}

// Each row runs the check anew on a product with all the faults at once, and picks its own finding
// out of the full report. A fault that hid another would therefore show.
void tst_CheckProgram::jsonFindsEachFault()
{
    QFETCH(QString, code);
    QFETCH(QString, severity);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, setting);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    breakThreeWays(product);

    const Result result =
            runCheck({ QStringLiteral("--format"), QStringLiteral("json"), product.directory() });
    QCOMPARE(result.exitCode, 1);
    // Qt's parser also objects to anything after the end of the document, so this proves that
    // standard output holds one JSON document and no stray lines.
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(result.output.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));

    QJsonObject found;
    for (const QJsonValue &finding : report.value(QLatin1String("findings")).toArray()) {
        // The code or the file alone would not do: ProductConfig.de.xml has two findings, told
        // apart by their codes. The loop goes on after a match so that a duplicate is noticed.
        if (finding[QLatin1String("code")] == code && finding[QLatin1String("file")] == file) {
            QVERIFY2(found.isEmpty(), "found twice");
            found = finding.toObject();
        }
    }
    QVERIFY2(!found.isEmpty(), qPrintable(result.output));
    QCOMPARE(found.value(QLatin1String("severity")).toString(), severity);
    // What is not known is not there at all.
    QCOMPARE(found.contains(QLatin1String("line")), line > 0);
    QCOMPARE(found.contains(QLatin1String("column")), column > 0);
    // For an absent key toInt() gives 0, just as for a stored 0. This compares the value, and the
    // contains() tests above decide whether the key may be there.
    QCOMPARE(found.value(QLatin1String("line")).toInt(), line);
    QCOMPARE(found.value(QLatin1String("column")).toInt(), column);
    QCOMPARE(found.contains(QLatin1String("setting")), !setting.isEmpty());
    QCOMPARE(found.value(QLatin1String("setting")).toString(), setting);
}

// Rebuilds the body of the text report from the JSON findings and looks for it in the real text.
// Wording, order, sections and marks are compared in one go, so a change to the layout of the text
// has to be made here as well.
void tst_CheckProgram::jsonSaysWhatTheTextSays()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    breakThreeWays(product);

    const Result text = runCheck({ product.directory() });
    // Asking for text must give exactly what the check prints without --format.
    const Result plain =
            runCheck({ QStringLiteral("--format"), QStringLiteral("text"), product.directory() });
    const Result json =
            runCheck({ product.directory(), QStringLiteral("--format"), QStringLiteral("json") });
    QCOMPARE(text.exitCode, 1);
    QCOMPARE(plain.exitCode, 1);
    QCOMPARE(json.exitCode, 1);
    QCOMPARE(plain.output, text.output);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.output.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(report.value(QLatin1String("version")).toInt(), 1);
    QCOMPARE(report.value(QLatin1String("productFolder")).toString(), product.directory());
    // The key is absent, not an empty list, when no preview was asked for.
    QVERIFY(!report.contains(QLatin1String("previews")));

    // Every line of the text, in its order and section, with the same words.
    const QJsonArray findings = report.value(QLatin1String("findings")).toArray();
    QString rebuilt;
    QString section;
    QMap<QString, int> counts;
    for (const QJsonValue &finding : findings) {
        // A heading is written whenever the section changes. The section starts out empty, so the
        // first finding opens one. Findings of a section must stand together in the JSON: a
        // section taken up again would get a second heading here.
        if (finding[QLatin1String("section")].toString() != section) {
            section = finding[QLatin1String("section")].toString();
            rebuilt += QLatin1Char('\n') + section + QLatin1Char('\n');
        }
        const QString severity = finding[QLatin1String("severity")].toString();
        // The severity names serve as marks as they are, except that the text sets "problem" in
        // capitals so that it stands out.
        const QString mark =
                severity == QLatin1String("problem") ? QStringLiteral("PROBLEM") : severity;
        // The width of -9 pads the mark on the right to nine characters: "ok" gets seven spaces,
        // "PROBLEM" two. The finding's text is put in last, so a percent sign followed by a digit
        // in it is not taken for a placeholder.
        rebuilt += QStringLiteral("  %1%2\n")
                           .arg(mark, -9)
                           .arg(finding[QLatin1String("text")].toString());
        ++counts[severity];
    }
    // The findings must appear as one unbroken piece that ends in the closing count, so a line
    // that the text has and the JSON lacks fails here too. Three are the faults of
    // breakThreeWays(); the passed-over file is a note and is not counted.
    QVERIFY2(text.output.contains(rebuilt + QLatin1String("\n3 problems found.\n")),
             qPrintable(rebuilt));
    const QJsonObject summary = report.value(QLatin1String("summary")).toObject();
    QCOMPARE(summary.value(QLatin1String("problems")).toInt(), 3);
    QCOMPARE(counts.value(QStringLiteral("problem")), 3);
    QCOMPARE(summary.value(QLatin1String("notes")).toInt(), counts.value(QStringLiteral("note")));
    QCOMPARE(summary.value(QLatin1String("ok")).toInt(), counts.value(QStringLiteral("ok")));
    // Without this, the comparison above would also pass with no "ok" findings on either side, 0
    // against 0.
    QVERIFY(counts.value(QStringLiteral("ok")) > 0);
}

// Asks for one language, so there must be exactly one entry in the list. Its values are compared
// with the files really written.
void tst_CheckProgram::jsonListsPreviews()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QTemporaryDir output;
    QVERIFY(product.isValid() && output.isValid());
    const Result result =
            runCheck({ QStringLiteral("--format"), QStringLiteral("json"),
                       QStringLiteral("--preview"), output.path(), QStringLiteral("--language"),
                       QStringLiteral("de"), product.directory() });
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    // One document and nothing else: no preview lines around it.
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(result.output.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(result.output));

    const QJsonArray previews = report.value(QLatin1String("previews")).toArray();
    QCOMPARE(previews.size(), 1);
    const QJsonObject german = previews.first().toObject();
    // Where a language is asked for, its pictures go into a folder of that name inside OUTDIR.
    const QString folder = output.filePath(QStringLiteral("de"));
    QCOMPARE(german.value(QLatin1String("language")).toString(), QStringLiteral("de"));
    // The product has no German file, so the settings come from the general one, while the two
    // link words below are still German: they belong to the program's translations, not to the
    // product.
    QCOMPARE(german.value(QLatin1String("file")).toString(), QStringLiteral("ProductConfig.xml"));
    QCOMPARE(german.value(QLatin1String("purchase")).toString(), QStringLiteral("Kaufen"));
    QCOMPARE(german.value(QLatin1String("homepage")).toString(), QStringLiteral("Startseite"));
    QCOMPARE(german.value(QLatin1String("folder")).toString(), folder);
    // The number reported must be the number of PNG files in the folder. The line below rules out
    // 0 on both sides.
    QCOMPARE(german.value(QLatin1String("pictures")).toInt(),
             QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files).size());
    QVERIFY(german.value(QLatin1String("pictures")).toInt() > 0);
}

// The product has a good German file and a broken Brazilian one. The report must tell for each
// language which file the launcher would take and which link words it would show.
void tst_CheckProgram::languagesPerLocale()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.writeFile(QStringLiteral("ProductConfig.de.xml"), product.configText());
    // The root element is opened and not closed, so the file is there and readable but does not
    // parse. It accounts for the exit status of 1 and for the passed-over remark below.
    product.writeFile(QStringLiteral("ProductConfig.pt_BR.xml"), "<config_root>");

    const Result result = runCheck({ product.directory() });
    QVERIFY2(result.exitCode == 1, qPrintable(result.output + result.errors));
    // The link words of every translation beside the program are measured.
    for (const char *language : { "de", "es", "fr", "it", "ja", "pt_BR", "zh_CN" }) {
        for (const char *word : { "Purchase", "Homepage" }) {
            const QString measured = QStringLiteral("ok       %1 (%2) ")
                                             .arg(QLatin1String(word), QLatin1String(language));
            // Matches up to the language alone, for instance "ok       Purchase (de) ". The
            // measured widths after it depend on the fonts of the machine and are left out.
            QVERIFY2(result.output.contains(measured), qPrintable(measured + result.output));
        }
    }
    // The four lines cover a language file that is used, one that is passed over with its reason,
    // a language without a file of its own, and the problem reported for the broken file itself.
    for (const char *line : { "note     de: ProductConfig.de.xml, \"Kaufen\" and \"Startseite\"",
                              "note     pt_BR: ProductConfig.xml, \"Comprar\" and \"Início\" "
                              "(ProductConfig.pt_BR.xml does not open and is passed over)",
                              "note     en: ProductConfig.xml, \"Purchase\" and \"Homepage\"",
                              "PROBLEM  ProductConfig.pt_BR.xml is not well-formed XML" }) {
        // The expected lines hold "Início", so they are decoded as UTF-8; as Latin-1 they would
        // not match the output.
        QVERIFY2(result.output.contains(QString::fromUtf8(line)),
                 qPrintable(QString::fromUtf8(line) + QLatin1Char('\n') + result.output));
    }
}

void tst_CheckProgram::unreadableLanguageFilePassedOver()
{
    // The launcher's own choice of file, for a user who cannot read the
    // German one (root reads every file).
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv is not available");
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    // A temporary folder is made for its owner alone. Others get the right to read and enter it,
    // so that the one file closed below is what the other user fails on, and not the folder.
    QVERIFY(QFile::setPermissions(product.directory(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    product.writeFile(QStringLiteral("ProductConfig.de.xml"), product.configText());
    // Closed to everyone but the owner. ProductConfig.xml stays as it was, since the launcher is
    // expected to fall back to it.
    QVERIFY(QFile::setPermissions(product.path(QStringLiteral("ProductConfig.de.xml")),
                                  QFile::ReadOwner | QFile::WriteOwner));

    // The other user must reach the program's translations, which a build
    // tree in a private home folder does not let it: a copy of the program
    // with its translations, in a folder everyone may read.
    QTemporaryDir programFolder;
    QVERIFY(programFolder.isValid());
    const QFile::Permissions everyoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(programFolder.path(), everyoneReads));
    const QString program = programFolder.filePath(QStringLiteral("suite-launcher-check"));
    QVERIFY(QFile::copy(QStringLiteral(SUITE_LAUNCHER_CHECK), program));
    const QDir translations(QFileInfo(QStringLiteral(SUITE_LAUNCHER_CHECK)).absolutePath()
                            + QLatin1String("/translations"));
    QVERIFY(QDir(programFolder.path()).mkdir(QStringLiteral("translations")));
    // Set explicitly, because the rights of a new folder depend on the umask of whoever runs the
    // test.
    QVERIFY(QFile::setPermissions(programFolder.filePath(QStringLiteral("translations")),
                                  everyoneReads));
    for (const QString &file : translations.entryList({ QStringLiteral("*.qm") }, QDir::Files)) {
        const QString copy = programFolder.filePath(QLatin1String("translations/") + file);
        QVERIFY(QFile::copy(translations.filePath(file), copy));
        // The copy's rights are set and not left to those of the build tree, whose files may be
        // closed to others. Without readable translations the words "Kaufen" and "Startseite"
        // expected below would not appear.
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadOther));
    }

    // Changes user and group, and drops the supplementary groups, which would otherwise still be
    // those of the caller and could grant access. The program is the readable copy, not the one in
    // the build tree.
    const Result result =
            runCheck({ product.directory() },
                     { QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                       QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups") },
                     QProcessEnvironment::systemEnvironment(), program);
    QVERIFY2(result.exitCode == 1, qPrintable(result.output + result.errors));
    // The file gives two findings: a problem because it cannot be read, and a note that German
    // falls back to ProductConfig.xml. The link words stay German in spite of the fallback.
    QVERIFY2(result.output.contains(QLatin1String("PROBLEM  ProductConfig.de.xml cannot be read")),
             qPrintable(result.output));
    QVERIFY2(result.output.contains(
                     QLatin1String("note     de: ProductConfig.xml, \"Kaufen\" and \"Startseite\" "
                                   "(ProductConfig.de.xml does not open and is passed over)")),
             qPrintable(result.output));
}

void tst_CheckProgram::previewWritesEveryState()
{
    QTemporaryDir output;
    QVERIFY(output.isValid());
    // None of these four levels exists yet, so the check has to make the whole path. No product is
    // named below, so the pictures are of the sample in the build tree.
    const QString folder = output.filePath(QStringLiteral("made/by/the/check"));
    const Result result = runCheck({ QStringLiteral("--preview"), folder });
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    QVERIFY(result.output.contains(QLatin1String("No problems found.")));

    // The names of the states: "start", then two states for each of four buttons, and "focus-dvd",
    // ten in all. Each is expected at two sizes, which with the contact sheet makes 21 files. A
    // new state or button in the preview has to be added here.
    QStringList expected = { QStringLiteral("start") };
    for (const char *state : { "hover", "pressed" }) {
        for (const char *button : { "dvd", "video", "purchase", "homepage" })
            expected.append(
                    QStringLiteral("%1-%2").arg(QLatin1String(state), QLatin1String(button)));
    }
    expected.append(QStringLiteral("focus-dvd"));
    QStringList files;
    for (const QString &name : expected) {
        // An image that is missing or damaged loads as a null image of size 0 by 0, so comparing
        // the size also proves that the file is there and readable.
        QCOMPARE(QImage(folder + QLatin1Char('/') + name + QLatin1String(".png")).size(),
                 QSize(688, 419));
        // Twice the window in each direction: 2 x 688 = 1376 and 2 x 419 = 838.
        QCOMPARE(QImage(folder + QLatin1Char('/') + name + QLatin1String("@2x.png")).size(),
                 QSize(1376, 838));
        files << name + QLatin1String(".png") << name + QLatin1String("@2x.png");
    }
    const QImage sheet(folder + QLatin1String("/contact-sheet.png"));
    // Room for at least three windows side by side and four above one another, 2064 by 1676
    // pixels. That makes twelve places for the ten states; margins and captions may add to it.
    QVERIFY(sheet.width() >= 3 * 688 && sheet.height() >= 4 * 419);
    files << QStringLiteral("contact-sheet.png");
    QDir written(folder);
    // Compares the whole folder, so a file too many fails as well as one too few. The directory is
    // listed by name, which is why the expected names are sorted before the comparison.
    QCOMPARE(written.entryList(QDir::Files, QDir::Name), [&files] {
        files.sort();
        return files;
    }());
}

void tst_CheckProgram::previewIntoUnwritableFolder()
{
    // Root writes everywhere; a dropped user cannot write into root's folder.
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv is not available");
    ProductFolder product(ProductFolder::SoundProduct);
    QTemporaryDir output;
    QVERIFY(product.isValid() && output.isValid());
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadOther | QFile::ExeOther;
    // Others may read and enter both folders but not write to them. The product can thus be
    // checked in full, and the output folder is what fails.
    QVERIFY(QFile::setPermissions(product.directory(), open));
    QVERIFY(QFile::setPermissions(output.path(), open));

    const Result result =
            runCheck({ QStringLiteral("--preview"), output.path(), product.directory() },
                     { QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                       QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups") });
    // The product is sound; the status is 2 because the pictures asked for could not be delivered.
    QVERIFY2(result.exitCode == 2, qPrintable(result.output + result.errors));
    QVERIFY2(result.errors.contains(QLatin1String("cannot write into")), qPrintable(result.errors));
    // The failed run leaves nothing behind in the output folder, and does not put its pictures in
    // the product folder instead.
    QVERIFY(QDir(output.path()).isEmpty());
    QVERIFY(!QFileInfo::exists(product.path(QStringLiteral("start.png"))));
}

void tst_CheckProgram::unreadableConfigForAnotherUser()
{
    // Root reads every file; a dropped user cannot read one kept to root.
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv is not available");
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    QVERIFY(QFile::setPermissions(product.directory(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    // The folder stays open to the other user and its main settings file does not, so the check
    // can see that the file is there and must say that it cannot be read, not that it is missing.
    QVERIFY(QFile::setPermissions(product.path(QStringLiteral("ProductConfig.xml")),
                                  QFile::ReadOwner | QFile::WriteOwner));

    const Result result =
            runCheck({ product.directory() },
                     { QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                       QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups") });
    // A file that cannot be read is a finding about the product and gives 1, not the 2 of a check
    // that could not be carried out.
    QVERIFY2(result.exitCode == 1, qPrintable(result.output + result.errors));
    QVERIFY2(result.output.contains(QLatin1String("PROBLEM  ProductConfig.xml cannot be read")),
             qPrintable(result.output));
}

// Files in a product folder that once kept the check waiting, reading or
// inflating for ever: it ends, and says what each is.
void tst_CheckProgram::hostileFilesEndTheCheck()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    // Puts a FIFO in the place of a product file. Opening one for reading waits until somebody
    // writes to it, and here nobody does. mkfifo() fails on a name already taken, so the picture
    // is removed first; for the German file there is nothing to remove, and that result is
    // ignored.
    const auto fifo = [&product](const char *name) {
        const QString path = product.path(QLatin1String(name));
        QFile::remove(path);
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    };
    QVERIFY(fifo("ProductConfig.de.xml"));
    QVERIFY(fifo("images/dvd_button.png"));
    // Reading /dev/zero does not come to an end, so a check that read the whole file before
    // judging it would not finish.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"),
                        product.path(QStringLiteral("TestClip.app/Contents/Info.plist"))));
    // Ten compressed text chunks of 7.9 MB each once inflated, in a picture
    // of the right size: it passes, at the cost of its pixels.
    QImage logo(103, 27, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is saved.
    logo.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // Takes the place of the product's own logo. The pixels and the size are those of a proper
    // picture, and only the text chunks added to it are large.
    product.writeFile(QStringLiteral("images/logo.png"), Hostile::WithTextBomb(png, 10));

    const Result result = runCheck({ product.directory() });
    // A check that hung would be killed by runCheck() and show as -1. The status 1 comes from the
    // FIFOs and the device, which are reported as problems of the product.
    QVERIFY2(result.exitCode == 1, qPrintable(result.output + result.errors));
    for (const char *line :
         { "ProductConfig.de.xml is a FIFO, not a file: the launcher reads none of it",
           "images/dvd_button.png is a FIFO, not a file: the launcher will not show it",
           "TestClip.app/Contents/Info.plist is a device, not a file" })
        QVERIFY2(result.output.contains(QLatin1String(line)), qPrintable(result.output));
    QVERIFY2(result.output.contains(QLatin1String("images/logo.png (103x27)")),
             qPrintable(result.output));
}

void tst_CheckProgram::wrapsAsTheWindowDoes()
{
    // The window itself, built on a product folder, shows the description;
    // the check must count the same lines for it.
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    QString description;
    // Six sentences of 45 characters each, their closing space included, make 270 characters,
    // enough to wrap several times. The text has no line breaks of its own, so those found in the
    // label come from wrapping.
    for (int i = 0; i < 6; ++i)
        description += QStringLiteral("A sentence of moderate length for the label. ");
    product.writeSettings({ { QStringLiteral("DVDName"), QStringLiteral("TestDisc") },
                            { QStringLiteral("DVDDescription"), description } });

    // The window is built but not shown; its label already holds the wrapped text with line breaks
    // in it, which is what gets counted.
    const MainWindow window(product.directory());
    const QString shown = windowLabel(window, Place::description)->text();
    // Lines are one more than the breaks between them: four breaks are five lines, and the check
    // must then say "wraps to 5 lines".
    const int windowLines = int(shown.count(QLatin1Char('\n'))) + 1;
    // Makes sure that the description really wraps, so that the agreement below is not that of a
    // text with hardly any breaks.
    QVERIFY(windowLines > 3);

    CheckReport report;
    // Called in this process and not through runCheck(), so window and check measure with the same
    // fonts under the same application object.
    ProductCheck::run(product.directory(), report);
    QVERIFY(report.text().contains(
            QStringLiteral("DVDDescription wraps to %1 lines").arg(windowLines)));
}

// The same product under two sets of fonts. The patterns leave open what varies between machines,
// such as the substitute face and the exact pixel count, and fix the severity and the reason.
// "[0-2] of 3" stands for a word that still fits but has less room than wanted, hence a note; a
// word wider than its button is a problem.
void tst_CheckProgram::fontsThisMachineHas_data()
{
    QTest::addColumn<bool>("dejaVuOnly");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("expected"); // patterns, each on a line of its own

    QTest::newRow("this machine's fonts")
            << false << 0
            << QStringList {
                   QStringLiteral(
                           "^  ok       Helvetica \\(.*the Purchase button.*\\) is drawn in "),
                   QStringLiteral("^  ok       Arial \\(the feature name label\\) is drawn in "),
                   QStringLiteral("^  ok       Verdana \\(.*\\) is drawn in ")
               };
    // Helvetica and Arial fall back to DejaVu Sans, which is wider: the
    // English link words lose their room, "Homepage" its last letter.
    QTest::newRow("DejaVu only")
            << true << 1
            << QStringList {
                   // The package is installed, only hidden from fontconfig here:
                   // installing it again would change nothing.
                   QStringLiteral("^  PROBLEM  Helvetica \\(.*the Purchase button.*\\) "
                                  "is drawn in DejaVu Sans: this machine has no face with the "
                                  "metrics the window was laid out in, so"),
                   QStringLiteral("^  PROBLEM  Arial \\(the feature name label\\) is "
                                  "drawn in DejaVu Sans: "),
                   QStringLiteral("^  ok       Verdana \\(.*\\) is drawn in DejaVu Sans, "),
                   QStringLiteral("^  note     Purchase \\(en\\) \"Purchase\" has [0-2] of 3 "
                                  "pixels to spare in the Purchase button"),
                   QStringLiteral("^  PROBLEM  Homepage \\(en\\) \"Homepage\" needs \\d+ "
                                  "pixels, the Homepage "
                                  "button has 64: ")
               };
}

void tst_CheckProgram::fontsThisMachineHas()
{
    QFETCH(bool, dejaVuOnly);
    QFETCH(int, exitCode);
    QFETCH(QStringList, expected);

    // The sample product in the build tree, which fits with the usual fonts.
    QTemporaryDir fontConfig;
    QVERIFY(fontConfig.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (dejaVuOnly) {
        // An empty name means that the configuration could not be written. It is tested here,
        // since the run would otherwise use the machine's usual fonts and fail for a misleading
        // reason.
        const QString file = writeDejaVuOnlyFontConfig(fontConfig.path());
        QVERIFY(!file.isEmpty());
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), file);
    }
    const Result result = runCheck({}, {}, environment);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output + result.errors));
    for (const QString &pattern : expected) {
        // With this option "^" matches at the start of each line; without it, at the start of the
        // whole report alone. The dot does not match a line break, so a pattern cannot run on into
        // the next line.
        const QRegularExpression line(pattern, QRegularExpression::MultilineOption);
        QVERIFY2(line.match(result.output).hasMatch(),
                 qPrintable(pattern + QStringLiteral("\nnot in:\n") + result.output));
    }
    if (!dejaVuOnly)
        QVERIFY(!result.output.contains(QLatin1String("PROBLEM")));
}

// Without a face for Japanese, every Japanese text is named with its file,
// its setting and its characters: the descriptions as well.
void tst_CheckProgram::namesCharactersNoFaceDraws()
{
    // The product's own settings stay as they are and the Japanese file is added beside them, so
    // the findings can be told apart by the file they name.
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    QFile japanese(QStringLiteral(SUITE_TEST_LANGUAGES "/ProductConfig.ja.xml"));
    QVERIFY(japanese.open(QIODevice::ReadOnly));
    product.writeFile(QStringLiteral("ProductConfig.ja.xml"), japanese.readAll());
    QTemporaryDir fontConfig;
    QVERIFY(fontConfig.isValid());
    // Hides the machine's Japanese faces from the check, so the result does not depend on which
    // fonts are installed.
    const QString file = writeLatinOnlyFontConfig(fontConfig.path());
    QVERIFY(!file.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), file);

    const Result result =
            runCheck({ QStringLiteral("--format"), QStringLiteral("json"), product.directory() },
                     {}, environment);
    QVERIFY2(result.exitCode == 1, qPrintable(result.output + result.errors));
    // Collects the setting of each finding about missing characters. JSON is read here because it
    // gives the file and the setting as fields of their own, which need not be picked out of a
    // sentence.
    QStringList settings;
    const QJsonArray findings = QJsonDocument::fromJson(result.output.toUtf8())
                                        .object()
                                        .value(QLatin1String("findings"))
                                        .toArray();
    for (const QJsonValue &finding : findings) {
        const QJsonObject line = finding.toObject();
        // The program's own link words (ja, zh_CN) come from no file of the
        // product.
        if (line.value(QLatin1String("code")).toString() != QLatin1String("text.missing-glyphs")
            || !line.contains(QLatin1String("setting")))
            continue;
        // Only the Japanese file lacks faces here; its own characters named.
        QCOMPARE(line.value(QLatin1String("file")).toString(),
                 QStringLiteral("ProductConfig.ja.xml"));
        settings.append(line.value(QLatin1String("setting")).toString());
        // For one setting the text itself is examined: it must quote the characters that cannot be
        // drawn, in their order and unharmed by any change of encoding.
        if (settings.last() == QLatin1String("DVDFeatureName"))
            QVERIFY2(line.value(QLatin1String("text"))
                             .toString()
                             .contains(QStringLiteral(u"\"数分でディスクを作成\"")),
                     qPrintable(line.value(QLatin1String("text")).toString()));
    }
    // All six must be among those collected; others may be there too. Names and long descriptions
    // are drawn in different places of the window, and the check has to cover both.
    for (const char *setting : { "ProductName", "DVDFeatureName", "DVDDescription",
                                 "VideoFeatureName", "VideoDescription", "copyRight" })
        QVERIFY2(settings.contains(QLatin1String(setting)),
                 qPrintable(settings.join(u',') + result.output));
}

// A report that does not reach its reader must not pass for one: a full disk,
// a closed standard output, a reader gone. Started through a shell that sets
// up the output; "$@" is the check and its arguments.
void tst_CheckProgram::lostReportEndsWithStatus2_data()
{
    // The value is a shell command line, not the name of a shell. lostReportEndsWithStatus2()
    // hands it to bash with -c.
    QTest::addColumn<QString>("shell");
    QTest::addColumn<bool>("json");

    // Every write to /dev/full fails as on a full disk. With ">&-" below, the check starts without
    // any descriptor 1 at all.
    const QString full = QStringLiteral("\"$@\" >/dev/full");
    const QString closed = QStringLiteral("\"$@\" >&-");
    // A tmpfs of one page in a mount namespace of the check's own: the report
    // is cut at 4 KiB. Where no namespace can be made (a chroot, whose root
    // is no mount point), 77: skipped.
    const QString nearlyFull =
            QStringLiteral("unshare -m true 2>/dev/null || exit 77; "
                           "d=$(mktemp -d) && unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs "
                           "\"$0\" || exit 77; "
                           "\"$@\" >\"$0\"/report' \"$d\" \"$@\"; s=$?; rmdir \"$d\"; exit $s");
    // The reader is gone before the report is written.
    const QString brokenPipe = QStringLiteral("\"$@\" | true; exit ${PIPESTATUS[0]}");
    // Four ways of losing the report in each of the two formats, eight rows, since both formats
    // have to notice a failed write.
    for (const bool json : { false, true }) {
        const char *format = json ? "JSON" : "text";
        QTest::addRow("/dev/full, %s", format) << full << json;
        QTest::addRow("standard output closed, %s", format) << closed << json;
        // In this command the inner shell gets the folder as $0, so "$@" is still the check and
        // its arguments. The status is kept in s before rmdir replaces it. The mount ends with its
        // namespace, which leaves the folder empty and lets rmdir remove it.
        QTest::addRow("a nearly full tmpfs, %s", format) << nearlyFull << json;
        // A pipeline's own status is that of its last command, here true, so the check's is taken
        // from PIPESTATUS, which bash has and plain sh need not. A check killed by SIGPIPE would
        // show as 128 + 13 = 141 and not as the 2 expected.
        QTest::addRow("a broken pipe, %s", format) << brokenPipe << json;
    }
}

void tst_CheckProgram::lostReportEndsWithStatus2()
{
    QFETCH(QString, shell);
    QFETCH(bool, json);

    ProductFolder sound(ProductFolder::SoundProduct);
    QVERIFY(sound.isValid());
    // After -c and the command line, bash takes the next word as $0 and the rest as "$@". The
    // check's own arguments therefore begin at index 4, and mid(4) below uses them for a plain run
    // without the shell.
    QStringList arguments { QStringLiteral("-c"), shell, QStringLiteral("bash"),
                            QStringLiteral(SUITE_LAUNCHER_CHECK), sound.directory() };
    if (json)
        arguments << QStringLiteral("--format") << QStringLiteral("json");
    // The whole report is longer than the cut.
    QVERIFY(runCheck(arguments.mid(4)).output.size() > 4096);

    const Result result = runCheck(arguments, {}, QProcessEnvironment::systemEnvironment(),
                                   QStringLiteral("bash"));
    // Of the command lines above, the one that mounts a tmpfs ends with 77, when the machine does
    // not allow it.
    if (result.exitCode == 77)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + result.errors));
    QVERIFY2(result.exitCode == 2, qPrintable(QString::number(result.exitCode) + result.errors));
    // Standard error is not redirected by any of the command lines, so the message still arrives.
    // It must be the first thing there.
    QVERIFY2(result.errors.startsWith(QLatin1String("suite-launcher-check: the report could not "
                                                    "be written")),
             qPrintable(result.errors));
}

// No desktop login (a CI machine): nothing on standard error but the
// check's own lines, here none at all.
void tst_CheckProgram::quietWithoutDesktopLogin()
{
    ProductFolder sound(ProductFolder::SoundProduct);
    QVERIFY(sound.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt itself can warn on standard error when this variable is missing, and such a warning would
    // be mistaken for a message of the check.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const Result result = runCheck({ sound.directory() }, {}, environment);
    QCOMPARE(result.exitCode, 0);
    // The whole of standard error is compared, so one line from Qt or another library fails the
    // test, even though the check itself succeeded.
    QCOMPARE(result.errors, QString());
}

// A folder whose name is not UTF-8 cannot be named by a decoded path: the
// check and the launcher refuse it, and open nothing outside it (the root's
// /ProductConfig.xml, /images, /translations), as a trace of every call that
// takes a path shows.
void tst_CheckProgram::folderNotUtf8Refused_data()
{
    QTest::addColumn<QString>("program"); // "check" or "launcher"
    QTest::addColumn<bool>("copied"); // run from the folder, or given it
    // The two programs refuse with different statuses: the check with the 2 it uses when it cannot
    // do its work, the launcher with 1.
    QTest::addColumn<int>("exitCode");

    QTest::newRow("the check, given the folder") << "check" << false << 2;
    QTest::newRow("the check, run from the folder") << "check" << true << 2;
    QTest::newRow("the launcher, run from the folder") << "launcher" << true << 1;
}

void tst_CheckProgram::folderNotUtf8Refused()
{
    QFETCH(QString, program);
    QFETCH(bool, copied);
    QFETCH(int, exitCode);

    QTemporaryDir top;
    QVERIFY(top.isValid());
    // The byte 0xff does not occur in UTF-8. The literal is in two pieces because a hexadecimal
    // escape takes in every hex digit that follows: in one piece, the "d" of "dir" would be read
    // as part of it.
    const QByteArray folder = QFile::encodeName(top.path())
            + "/prod\xff"
              "dir";
    // The system call takes the bytes as they are. QDir and QFile take a QString, and this name
    // would not survive being decoded into one.
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    QByteArray binary = program == QLatin1String("check") ? QByteArray(SUITE_LAUNCHER_CHECK)
                                                          : QByteArray(SUITE_LAUNCHER);
    const QByteArray name = binary.mid(binary.lastIndexOf('/') + 1);
    if (copied) {
        QFile from(QFile::decodeName(binary));
        QVERIFY(from.open(QIODevice::ReadOnly));
        // Written by system calls, again for the raw name, and created with the right to execute.
        // The descriptor is closed before the program is run, since Linux refuses to execute a
        // file that is open for writing.
        const int to = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT, 0755);
        QVERIFY(to >= 0);
        const QByteArray bytes = from.readAll();
        // Demands that a single call writes the whole program. A partial write fails here and not
        // later as a broken executable.
        QCOMPARE(::write(to, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(to);
    }

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    const QString log = top.filePath(QStringLiteral("trace"));
    // The raw bytes reach the program through the shell's printf (the folder
    // in $0 with its byte as an octal escape), never through a decoded string.
    QByteArray command = "d=$(printf \"$0\") && exec ";
    // With strace present, the program runs under it: -f follows child processes too, and %file
    // selects the calls that take a path. Without it the program runs directly, and the refusal is
    // still tested.
    if (!strace.isEmpty())
        command += QFile::encodeName(strace) + " -f -qq -s 4096 -o '" + QFile::encodeName(log)
                + "' -e trace=%file ";
    // Copied: $1 is the bare name of the program inside the folder. Not copied: $1 is the full
    // path in the build tree, and the folder is its argument.
    command += copied ? "\"$d/$1\"" : "\"$1\" \"$d\"";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A sanitized build's leak check cannot run under strace (ptrace): it
    // would end the program with an error of its own.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Keeps options that are already set and puts a colon between: "a=1" becomes
    // "a=1:detect_leaks=0", while an empty value gets no leading colon.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
                               + QStringLiteral("detect_leaks=0"));
    // The word after the command is $0, the folder with its byte written as \377, octal for 255 or
    // 0xff. Every string that passes through QProcess here is therefore plain text, and the byte
    // first arises in the shell.
    const Result result = runCheck({ QStringLiteral("-c"), QString::fromLatin1(command),
                                     top.path() + QStringLiteral("/prod\\377dir"),
                                     QString::fromLocal8Bit(copied ? name : binary) },
                                   {}, environment, QStringLiteral("sh"));
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output + result.errors));
    QVERIFY2(result.errors.contains(QLatin1String("is not valid UTF-8")),
             qPrintable(result.errors));
    // Comes after the status and the message have been tested, so a machine without strace skips
    // the part about opened paths alone.
    if (strace.isEmpty())
        QSKIP("strace is not installed: the paths opened were not traced");
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray trace = file.readAll();
    // Proves that the trace caught the program at work on the folder. With an empty trace, the
    // search for forbidden paths below would pass without having tested anything.
    QVERIFY(trace.contains("prod\\377dir")); // strace writes the byte so
    // strace prints each path in quotes, so the opening quote ties the match to the root:
    // "/images" is found, the same folder below the product is not. Such a path would result if
    // the undecodable folder name were lost and only the rest remained.
    for (const char *outside :
         { "\"/ProductConfig", "\"/images", "\"/translations", "\"/suite-open\"" })
        QVERIFY2(!trace.contains(outside), outside);
    // QTemporaryDir cannot name the folder to remove it.
    if (copied)
        QCOMPARE(::unlink((folder + '/' + name).constData()), 0);
    // rmdir() wants an empty folder, so the copied program is removed first. Its success also
    // shows that neither program left a file in the folder.
    QCOMPARE(::rmdir(folder.constData()), 0);
}

// Gives the tests a graphical application object, which wrapsAsTheWindowDoes needs for its
// MainWindow; a main without a GUI would not do here.
QTEST_MAIN(tst_CheckProgram)
#include "tst_checkprogram.moc"
