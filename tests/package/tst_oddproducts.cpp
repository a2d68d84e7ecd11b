// tools/package on odd but plausible product folders, with the package build
// the two makers' products left (twoproducts.cmake): each folder is either
// refused by the check, with its problem on standard error and no package,
// or clean, and then its package's control file has only the expected
// fields, its words are the decoded text on one line, and the menu entry,
// metainfo and package pass their validators.
#include "productfolder.h"
#include "toolrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ends inside the open identity element, which identity() closes. It names no command, and the
// Exec line expected in packaged() follows from that.
const QByteArray identityHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<identity>\n"
                                "    <id>com.example.lakeside</id>\n"
                                "    <package>lakeside-suite</package>\n"
                                "    <version>2.1</version>\n";

QByteArray identity(const QByteArray &maintainer, const QByteArray &rest = QByteArray())
{
    return identityHead + "    <maintainer email=\"deb@example.com\">" + maintainer
            + "</maintainer>\n" + rest + "</identity>\n";
}

// This is the repository's real build folder, not a temporary one. The rows share it, so init()
// has to clear it, and two runs of this test at once would disturb each other.
QString packageFolder()
{
    return QStringLiteral(REPOSITORY "/build/package");
}

// The control file's fields by name; a line that continues none is a fault.
QMap<QString, QString> controlFields(const QString &control, QString *fault)
{
    // A QMap keeps its keys sorted, so packaged() can compare them with an alphabetical list
    // whatever their order in the package.
    QMap<QString, QString> fields;
    QString last;
    for (const QString &line : control.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line that starts with a space continues the field before it. It is added with its line
        // break, so the first line of a Description can still be told from the rest.
        if (line.startsWith(QLatin1Char(' ')) && !last.isEmpty()) {
            fields[last] += QLatin1Char('\n') + line;
            continue;
        }
        const int colon = line.indexOf(QLatin1String(": "));
        // Covers both a line without ": " (-1) and one with nothing before it (0).
        if (colon <= 0) {
            *fault = QStringLiteral("no field: ") + line;
            continue;
        }
        last = line.left(colon);
        fields.insert(last, line.mid(colon + 2));
    }
    return fields;
}

} // namespace

class tst_OddProducts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void packaged_data();
    void packaged();
};

// QtTest calls this before each row, not just once. A build folder that does not exist yet gives
// an empty list and passes.
void tst_OddProducts::init()
{
    // Each case's package alone: a refused one must leave none.
    for (const QString &old :
         QDir(packageFolder()).entryList({ QStringLiteral("lakeside-suite_*") }))
        QVERIFY(QFile::remove(QDir(packageFolder()).filePath(old)));
}

// The rows are of two kinds. An empty refusal means a clean folder, and the last three columns
// hold the words its package must show. Otherwise refusal is a part of the expected message, and
// those columns stay empty, as packaged() returns before it uses them.
void tst_OddProducts::packaged_data()
{
    QTest::addColumn<QByteArray>("title"); // the Title element as the file has it
    QTest::addColumn<QByteArray>("homePage"); // the HomePage element
    QTest::addColumn<QByteArray>("identityFile");
    QTest::addColumn<bool>("copyright");
    QTest::addColumn<QString>("refusal"); // on standard error; empty for a clean folder
    QTest::addColumn<QString>("name"); // decoded, for a clean folder
    QTest::addColumn<QString>("maintainer");
    QTest::addColumn<QString>("summary");

    // Sound values for the parts a row does not put to the test, so that a refusal can only come
    // from the part that is odd.
    const QByteArray title = "<Title>Lakeside Test Suite</Title>";
    const QByteArray homePage = "<HomePage>https://www.example.com/lakeside/</HomePage>";
    const QByteArray plain = identity("Lakeside Test Makers");

    // A line break with its indentation must become one space: "Lakeside Media", a break, twelve
    // spaces and "Suite" give "Lakeside Media Suite".
    QTest::newRow("line breaks in one-line values")
            << QByteArray("<Title>Lakeside Media\n            Suite</Title>") << homePage
            << identity("Lakeside\n        Test Makers",
                        "    <summary>Reels\n        and frames</summary>\n")
            << true << QString() << QStringLiteral("Lakeside Media Suite")
            << QStringLiteral("Lakeside Test Makers <deb@example.com>")
            << QStringLiteral("Reels and frames");
    // The words are compared after decoding: &#233; is é and &#321; is Ł. The comment inside the
    // title vanishes and leaves the one space before it, giving "Café Lakeside". In the CDATA part
    // the '&' of the address stands unescaped.
    QTest::newRow("references, CDATA, a comment, an attribute and other letters")
            << QByteArray("<Title lang=\"fr\">Caf&#233; <!-- old name -->Lakeside</Title>")
            << homePage
            << identity("Ren&#233; &#321;ane",
                        "    <homepage><![CDATA[https://www.example.com/lake?a=1&b=2]]>"
                        "</homepage>\n    <summary>Caf&#233; &amp; more</summary>\n")
            << true << QString() << QStringLiteral(u"Café Lakeside")
            << QStringLiteral(u"René Łane <deb@example.com>") << QStringLiteral(u"Café & more");
    // On lines of their own, the second and third line of this title would read as a group in the
    // desktop entry and as a request in a manual page. Joined into one line they are plain words.
    // The '[' is allowed here because the identity brings its own description; compare the row on
    // a bracket below.
    QTest::newRow("lines like a group or a request, ';', '=' and quotes")
            << QByteArray("<Title>Lakeside\n[Desktop Action x]\n.SH A; B = C</Title>") << homePage
            << identity("Lake &quot;Bay&quot; (Makers): Co.",
                        "    <summary>Reels and frames; x = y</summary>\n"
                        "    <description>Lakeside cuts reels.</description>\n")
            << true << QString() << QStringLiteral("Lakeside [Desktop Action x] .SH A; B = C")
            << QStringLiteral("Lake \"Bay\" (Makers): Co. <deb@example.com>")
            << QStringLiteral("Reels and frames; x = y");

    // Copied as it stands, the second line would become a field of its own in the control file.
    QTest::newRow("HomePage adds a field after a line break")
            << title
            << QByteArray("<HomePage>https://www.example.com/lakeside/\n"
                          "Pre-Depends: other-package</HomePage>")
            << plain << true << QStringLiteral("Pre-Depends: other-package\" is no web address")
            << QString() << QString() << QString();
    // The reference &#10; turns into a line break only when the XML is read, so the problem shows
    // in the decoded value and not in the file's text.
    QTest::newRow("the identity's homepage adds a field through a reference")
            << title << homePage
            << identity("Lakeside Test Makers",
                        "    <homepage>https://www.example.com/&#10;Depends: other</homepage>\n")
            << true << QStringLiteral("Depends: other\" is no web address") << QString()
            << QString() << QString();
    QTest::newRow("a maintainer name that splits the field")
            << title << homePage << identity("Lake &lt;x@example.com&gt;") << true
            << QStringLiteral("cannot name the maintainer") << QString() << QString() << QString();
    // This identity has no description, so the package's description is made from the title, and
    // there a '[' is refused.
    QTest::newRow("a bracket in the words of the package's description")
            << QByteArray("<Title>Lakeside [Pro</Title>") << homePage << plain << true
            << QStringLiteral("Title, which the package's plain description names, holds '['")
            << QString() << QString() << QString();
    QTest::newRow("no copyright") << title << homePage << plain << false
                                  << QStringLiteral("package/copyright is missing") << QString()
                                  << QString() << QString();
}

void tst_OddProducts::packaged()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, homePage);
    QFETCH(QByteArray, identityFile);
    QFETCH(bool, copyright);
    QFETCH(QString, refusal);
    QFETCH(QString, name);
    QFETCH(QString, maintainer);
    QFETCH(QString, summary);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    // The replacement does nothing when the text is not found, so both literals must stay equal to
    // what ProductFolder writes, or a row would test the sound product instead.
    product.writeConfig(
            product.configText()
                    .replace("<Title>Lakeside Test Suite</Title>", title)
                    .replace("<HomePage>https://www.example.com/lakeside/</HomePage>", homePage));
    product.writeFile(QStringLiteral("package/identity.xml"), identityFile);
    if (!copyright)
        product.remove(QStringLiteral("package/copyright"));

    const ToolRun package =
            runTool(QStringLiteral(REPOSITORY "/tools/package"),
                    { QStringLiteral("-DSUITE_PRODUCT_DIR=") + product.directory() });
    // Listed before the branch because both outcomes need it: a refusal must leave nothing, a
    // clean folder exactly one package.
    const QStringList made =
            QDir(packageFolder()).entryList({ QStringLiteral("lakeside-suite_*") }, QDir::Files);
    if (!refusal.isEmpty()) {
        // The exit code alone would let a failure of another kind pass for a refusal, so the row's
        // own message and the check's closing words are asked for too.
        QVERIFY2(package.exitCode == 1 && package.output.contains(refusal)
                         && package.output.contains(QLatin1String("found problems")),
                 qPrintable(package.output));
        QVERIFY2(made.isEmpty(), qPrintable(made.join(QLatin1Char(' '))));
        return;
    }
    QVERIFY2(package.exitCode == 0, qPrintable(package.output));
    // The name is put together from the package and version in identityHead and the architecture.
    // This check also makes sure that the list has a first entry for the next line.
    QCOMPARE(made, QStringList { QStringLiteral("lakeside-suite_2.1_amd64.deb") });
    const QString deb = QDir(packageFolder()).filePath(made.first());

    // Only the fields the package has, its words as the maker meant them.
    QString fault;
    const QMap<QString, QString> fields = controlFields(
            runTool(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), deb }).output, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The whole list is compared, so a field slipped in through a product's words shows up as one
    // key too many.
    QCOMPARE(fields.keys(),
             QStringList({ QStringLiteral("Architecture"), QStringLiteral("Depends"),
                           QStringLiteral("Description"), QStringLiteral("Homepage"),
                           QStringLiteral("Installed-Size"), QStringLiteral("Maintainer"),
                           QStringLiteral("Package"), QStringLiteral("Priority"),
                           QStringLiteral("Recommends"), QStringLiteral("Section"),
                           QStringLiteral("Version") }));
    QCOMPARE(fields.value(QStringLiteral("Maintainer")), maintainer);
    // The first line of Description is the summary; the longer text follows in the continuation
    // lines.
    QCOMPARE(fields.value(QStringLiteral("Description")).section(QLatin1Char('\n'), 0, 0), summary);
    QVERIFY(fields.value(QStringLiteral("Homepage")).startsWith(QLatin1String("https://")));

    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    // Only unpacks the files, so nothing is installed and no special rights are needed.
    QCOMPARE(runTool(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), deb, unpacked.path() })
                     .exitCode,
             0);
    const QString entryPath = unpacked.filePath(
            QStringLiteral("usr/share/applications/com.example.lakeside.desktop"));
    QFile entry(entryPath);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    // Whole lines are compared, so a title cut at a line break would not match.
    QVERIFY2(lines.contains(QLatin1String("Name=") + name),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // Without a command in the identity, the package's name serves as the command.
    QVERIFY2(lines.contains(QLatin1String("Exec=lakeside-suite")),
             qPrintable(lines.join(QLatin1Char('\n'))));

    // With --fail-on error, lintian's exit code tells of errors alone. Its warnings are accepted,
    // which is why the check for warnings at the end of the loop leaves it out.
    for (const auto &[program, arguments] :
         { std::pair { QStringLiteral("desktop-file-validate"), QStringList { entryPath } },
           std::pair { QStringLiteral("appstreamcli"),
                       QStringList {
                               QStringLiteral("validate"), QStringLiteral("--no-net"),
                               unpacked.filePath(QStringLiteral(
                                       "usr/share/metainfo/com.example.lakeside.metainfo.xml")) } },
           std::pair {
                   QStringLiteral("lintian"),
                   QStringList { QStringLiteral("--fail-on"), QStringLiteral("error"), deb } } }) {
        const ToolRun validation = runTool(program, arguments);
        QVERIFY2(validation.exitCode == 0,
                 qPrintable(program + QLatin1Char('\n') + validation.output));
        if (program != QLatin1String("lintian"))
            QVERIFY2(!validation.output.contains(QLatin1String("warning"), Qt::CaseInsensitive),
                     qPrintable(validation.output));
    }
}

QTEST_GUILESS_MAIN(tst_OddProducts)
#include "tst_oddproducts.moc"
