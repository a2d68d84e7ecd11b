// The menu entry and the metainfo of a product that is not the sample, made
// by the same program the build uses: named by the product's identity, in the
// maker's words, a name, a comment and a description in each language the
// product has a file for, plain words naming the product where the maker
// gave none, and both still pass their validators.
#include "productfolder.h"
#include "toolrun.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a ProductConfig file for one language. The texts go in as they are, so the caller must
// write markup characters as references, as the German title does with "&amp;". An empty summary
// or description leaves its element out rather than writing an empty one, which is how a test gets
// a language without a comment.
QByteArray languageFile(const QString &title, const QString &summary,
                        const QString &description = QString())
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n    <Title>"
            + title.toUtf8() + "</Title>\n";
    if (!summary.isEmpty())
        xml += "    <Summary>" + summary.toUtf8() + "</Summary>\n";
    if (!description.isEmpty())
        xml += "    <Description>" + description.toUtf8() + "</Description>\n";
    return xml + "</config_root>\n";
}

// The build's program on a product folder, writing into output.
ToolRun runScript(const QString &productDirectory, const QString &output)
{
    return runTool(QStringLiteral(SUITE_PACKAGE_FILES), { productDirectory, output });
}

// A file that cannot be opened gives a null string, so a missing file reads like an empty one.
// Checks that a text is absent mean something only after a check that some text is present.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// QtTest runs the slots in the order declared here, after initTestCase. The tests read the one
// output folder filled there, and none of them may change the product folder, as
// fullDiskFailsTheBuild runs the program on it again.
class tst_MenuEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namedInEveryLanguage();
    void inTheMakersWords();
    void plainWordsNameTheProduct();
    void passesItsValidators_data();
    void passesItsValidators();
    void guideShowsTheSamplesMenuEntry();
    void fullDiskFailsTheBuild();

private:
    ProductFolder product { ProductFolder::SoundProduct, QStringLiteral("Seeblick Produkt") };
    // Deleted with its contents when the test object goes, so the files made in initTestCase last
    // through all tests.
    QTemporaryDir output;
    // Both paths stay empty until initTestCase has seen the program succeed.
    QString desktopFile;
    QString metainfoFile;
};

// Writes a product with four language files and one stray file, then runs the program once for the
// tests that follow. QtTest skips them all if a check fails here.
void tst_MenuEntries::initTestCase()
{
    QVERIFY(product.isValid() && output.isValid());
    product.setSetting(QStringLiteral("Title"), QStringLiteral("Lakeside Test Suite"));
    product.writeFile(QStringLiteral("ProductConfig.de.xml"),
                      languageFile(QStringLiteral("Seeblick Teststudio &amp; Co"),
                                   QStringLiteral("Startfenster der Seeblick-Suite")));
    // A language with a territory and no summary: it must give Name[pt_BR] but no Comment[pt_BR].
    product.writeFile(QStringLiteral("ProductConfig.pt_BR.xml"),
                      languageFile(QStringLiteral(u"Estúdio de Testes"), QString()));
    product.writeFile(
            QStringLiteral("ProductConfig.ar.xml"),
            languageFile(QStringLiteral(u"استوديو الاختبار"), QStringLiteral(u"نافذة البدء")));
    // Not a locale name: left out, with a warning.
    product.writeFile(QStringLiteral("ProductConfig.backup.xml"),
                      languageFile(QStringLiteral("Old"), QString()));

    // The command "lakeside" differs from the package "lakeside-suite", so the Exec and binary
    // checks can tell which of the two was used. The blank line in the description must split it
    // into two paragraphs, and the indentation must not reach the metainfo.
    product.writeFile(
            QStringLiteral("package/identity.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<identity>\n"
            "    <id>com.example.lakeside</id>\n    <package>lakeside-suite</package>\n"
            "    <command>lakeside</command>\n    <version>2.1</version>\n"
            "    <maintainer email=\"deb@example.com\">Lakeside Test Makers</maintainer>\n"
            "    <summary>Reels and frames for the lake</summary>\n"
            "    <description>\n      Lakeside cuts reels; it grades frames &amp; more.\n\n"
            "      A second paragraph.\n    </description>\n</identity>\n");
    // A description without a summary, so the two are seen to be independent. Its blank line must
    // give two paragraphs, each marked as French.
    product.writeFile(QStringLiteral("ProductConfig.fr.xml"),
                      languageFile(QStringLiteral(u"Suite du Lac"), QString(),
                                   QStringLiteral(u"Lakeside coupe les bobines.\n\nEt plus.")));

    const ToolRun script = runScript(product.directory(), output.path());
    QVERIFY2(script.exitCode == 0, qPrintable(script.output));
    // The warning has to name the file left out, while the exit code above stays 0: a stray file
    // does not fail the build.
    QVERIFY2(script.output.contains(QLatin1String("ProductConfig.backup.xml")),
             qPrintable(script.output));
    // Both file names come from the id in identity.xml, not from the package or the command.
    desktopFile = output.filePath(QStringLiteral("com.example.lakeside.desktop"));
    metainfoFile = output.filePath(QStringLiteral("com.example.lakeside.metainfo.xml"));
}

void tst_MenuEntries::namedInEveryLanguage()
{
    // Key=value lines, as a desktop entry file holds them.
    QFile desktop(desktopFile);
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    QHash<QString, QString> entry;
    for (const QString &line : QString::fromUtf8(desktop.readAll()).split(QLatin1Char('\n'))) {
        // Group headers and blank lines hold no '=' and are passed over. The split is at the first
        // '=' only: "Name[de]=Seeblick Teststudio & Co" gives the key "Name[de]", and a value with
        // a further '=' would stay whole. Of two lines with the same key the later one wins.
        if (line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Lakeside Test Suite"));
    // The product's own command and icon, named by its identity.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("lakeside"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("com.example.lakeside"));
    // The title was written with "&amp;". A desktop entry is no XML, so the reference must be
    // decoded here, while the metainfo below must hold it escaped again.
    QCOMPARE(entry.value(QStringLiteral("Name[de]")), QStringLiteral("Seeblick Teststudio & Co"));
    QCOMPARE(entry.value(QStringLiteral("Comment[de]")),
             QStringLiteral("Startfenster der Seeblick-Suite"));
    QCOMPARE(entry.value(QStringLiteral("Name[pt_BR]")), QStringLiteral(u"Estúdio de Testes"));
    QCOMPARE(entry.value(QStringLiteral("Name[ar]")), QStringLiteral(u"استوديو الاختبار"));
    // No comment without a Summary, and nothing from a file of no language.
    QVERIFY(!entry.contains(QStringLiteral("Comment[pt_BR]")));
    QVERIFY(!entry.contains(QStringLiteral("Name[backup]")));

    QFile metainfo(metainfoFile);
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(metainfo.readAll());
    QVERIFY2(xml.contains(QLatin1String("<name xml:lang=\"de\">Seeblick Teststudio &amp; "
                                        "Co</name>")),
             qPrintable(xml));
    QVERIFY2(xml.contains(QLatin1String("<summary xml:lang=\"de\">Startfenster der "
                                        "Seeblick-Suite</summary>")),
             qPrintable(xml));
    QVERIFY2(xml.contains(QStringLiteral(u"<name xml:lang=\"ar\">استوديو الاختبار</name>")),
             qPrintable(xml));
}

// Checks the words the maker gave in identity.xml and in the French file. The metainfo texts are
// matched literally, so the order of the paragraphs and the four spaces before the second one
// count too.
void tst_MenuEntries::inTheMakersWords()
{
    const QString desktop = readText(desktopFile);
    // The line breaks at both ends tie the match to a whole line, so neither Comment[de] nor a
    // longer text can pass for it.
    QVERIFY2(desktop.contains(QLatin1String("\nComment=Reels and frames for the lake\n")),
             qPrintable(desktop));
    const QString xml = readText(metainfoFile);
    for (const QString &expected :
         { QStringLiteral("<summary>Reels and frames for the lake</summary>"),
           QStringLiteral("<p>Lakeside cuts reels; it grades frames &amp; more.</p>\n"
                          "    <p>A second paragraph.</p>"),
           QStringLiteral(u"<p xml:lang=\"fr\">Lakeside coupe les bobines.</p>\n"
                          u"    <p xml:lang=\"fr\">Et plus.</p>"),
           QStringLiteral("<launchable type=\"desktop-id\">com.example.lakeside.desktop"),
           QStringLiteral("<binary>lakeside</binary>"),
           QStringLiteral("<developer_name>Lakeside Test Makers</developer_name>") })
        QVERIFY2(xml.contains(expected), qPrintable(expected + QLatin1String("\n") + xml));
}

// Uses a product and an output folder of its own, because the shared product already holds the
// maker's words and would hide the plain ones.
void tst_MenuEntries::plainWordsNameTheProduct()
{
    // The identity with names alone: no summary, description or changelog.
    ProductFolder plain { ProductFolder::SoundProduct };
    QTemporaryDir plainOutput;
    QVERIFY(plain.isValid() && plainOutput.isValid());
    const ToolRun script = runScript(plain.directory(), plainOutput.path());
    QVERIFY2(script.exitCode == 0, qPrintable(script.output));

    const QString desktop =
            readText(plainOutput.filePath(QStringLiteral("com.example.lakeside.desktop")));
    // With no summary, the comment is made from a fixed phrase and the product's Title.
    QVERIFY2(desktop.contains(QLatin1String("\nComment=Start window of Lakeside Test Suite\n")),
             qPrintable(desktop));
    const QString xml =
            readText(plainOutput.filePath(QStringLiteral("com.example.lakeside.metainfo.xml")));
    QVERIFY2(xml.contains(QLatin1String("<p>Lakeside Test Suite brings its applications, TestDisc "
                                        "and TestClip, together")),
             qPrintable(xml));
    // With no changelog, the metainfo still describes a release, made from the title and the
    // version.
    QVERIFY2(xml.contains(QLatin1String("<li>Lakeside Test Suite 2.1.</li>")), qPrintable(xml));
    // Nothing of the sample's words.
    for (const char *sample : { "Brightwater", "DiscForge", "Kestrel", "media suite" })
        QVERIFY2(!xml.contains(QLatin1String(sample)) && !desktop.contains(QLatin1String(sample)),
                 sample);
}

// Each row gives a validator, the options that go before the file, and which of the two files it
// reads: true for the desktop entry, false for the metainfo.
void tst_MenuEntries::passesItsValidators_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("desktop");

    QTest::newRow("desktop entry")
            << QStringLiteral("desktop-file-validate") << QStringList() << true;
    // The option --no-net keeps appstreamcli from looking up the web addresses, so the result does
    // not depend on a network.
    QTest::newRow("AppStream metainfo")
            << QStringLiteral("appstreamcli")
            << QStringList { QStringLiteral("validate"), QStringLiteral("--no-net") } << false;
}

void tst_MenuEntries::passesItsValidators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, options);
    QFETCH(bool, desktop);

    // The path is added last, after the options. QFETCH made a local copy of the list, so the row
    // itself stays as it was.
    const ToolRun validation = runTool(program, options << (desktop ? desktopFile : metainfoFile));
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
    // Warnings do not change the exit status of desktop-file-validate.
    QVERIFY2(!validation.output.contains(QLatin1String("warning"), Qt::CaseInsensitive),
             qPrintable(validation.output));
}

// Makes the sample's desktop entry afresh and compares it with the one printed in the product
// guide. A change to the sample's words or to the program's output needs the same change in the
// guide.
void tst_MenuEntries::guideShowsTheSamplesMenuEntry()
{
    QTemporaryDir sampleOutput;
    QVERIFY(sampleOutput.isValid());
    const ToolRun script = runScript(QStringLiteral(SUITE_SAMPLE_PRODUCT), sampleOutput.path());
    QVERIFY2(script.exitCode == 0, qPrintable(script.output));

    const QString guide = readText(QStringLiteral(SUITE_PRODUCT_GUIDE));
    // The lead takes in the opening fence and its line break, so the entry's first character comes
    // right after it.
    const QString lead = QStringLiteral("menu entry reads:\n\n```ini\n");
    const qsizetype start = guide.indexOf(lead);
    QVERIFY2(start >= 0, "the guide shows no menu entry");
    // The search starts behind the lead, otherwise it would find the opening fence again.
    const qsizetype end = guide.indexOf(QLatin1String("```"), start + lead.size());
    // The text runs up to the closing fence and so includes the entry's last line break, as the
    // file does.
    QCOMPARE(guide.mid(start + lead.size(), end - start - lead.size()),
             readText(sampleOutput.filePath(QStringLiteral("com.example.brightwater.desktop"))));
}

// A disk that takes one page: the program fails, and what it did write is
// whole, never a file cut short that a later build would package.
void tst_MenuEntries::fullDiskFailsTheBuild()
{
    // The word after the script is $0, so the program, the product folder and the target are $1 to
    // $3. The inner shell gets the mount point as its $0 and the same three after it. The tmpfs
    // exists only in the inner shell's mount namespace, so the files must be copied out before
    // that shell ends. The program's exit code is kept in s, or those of cp and rmdir would take
    // its place.
    const ToolRun run = runTool(
            QStringLiteral("bash"),
            { QStringLiteral("-c"),
              QStringLiteral("unshare -m true 2>/dev/null || exit 77; "
                             "d=$(mktemp -d) && unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs "
                             "\"$0\" || exit 77; \"$1\" \"$2\" \"$0\"/out; s=$?; "
                             "cp -r \"$0\"/out \"$3\"; exit $s' \"$d\" \"$@\"; s=$?; "
                             "rmdir \"$d\"; exit $s"),
              QStringLiteral("bash"), QStringLiteral(SUITE_PACKAGE_FILES), product.directory(),
              output.filePath(QStringLiteral("full")) });
    // The script ends with 77 when it may not make a mount namespace or mount the tmpfs. That says
    // nothing about the program, so the test is skipped.
    if (run.exitCode == 77)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + run.output));
    QVERIFY2(run.exitCode == 1 && run.output.contains(QLatin1String("No space left on device")),
             qPrintable(run.output));
    const QDir written(output.filePath(QStringLiteral("full")));
    const QStringList files = written.entryList(QDir::Files);
    // No file at all passes as well, and the loop below then has nothing to compare.
    QVERIFY2(files.size() < 5, qPrintable(files.join(QLatin1Char(' '))));
    // The whole files from initTestCase are the measure, which holds because both runs read the
    // same product folder.
    for (const QString &file : files)
        QCOMPARE(readText(written.filePath(file)), readText(output.filePath(file)));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_MenuEntries)
#include "tst_menuentries.moc"
