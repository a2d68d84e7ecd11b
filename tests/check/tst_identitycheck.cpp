// The check's identity section on package/identity.xml: each fault that
// would stop the package build or make a package software centres refuse is
// a problem with the file, line and column where it is.
#include "checkreport.h"
#include "identitycheck.h"
#include "productfolder.h"

#include <QtTest>

// The faults are rows of one table, each a small identity file with a single thing wrong, run
// through the same function. The last test reads the real sample instead.
class tst_IdentityCheck : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void theSamplesIdentityIsSound();
};

void tst_IdentityCheck::findings_data()
{
    // findings tells null from empty: a null array writes no file at all, while an empty one would
    // write an empty file.
    QTest::addColumn<QByteArray>("identity"); // null: no file
    QTest::addColumn<CheckCode>("code");
    QTest::addColumn<int>("line");
    // Counted from 1 and just past the '>' of the tag concerned: <identity> has 10 characters,
    // which gives 11. A fault in a value or an attribute is placed at the end of its element's
    // start tag, so indentation and attributes move the column.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<identity>\n";
    const QByteArray names = "    <package>lakeside-suite</package>\n"
                             "    <version>2.1</version>\n"
                             "    <maintainer email=\"deb@example.com\">Lakeside</maintainer>\n";
    QTest::newRow("sound") << ProductFolder::identityText() << CheckCode::IdentityRead << 2 << 11
                           << QStringLiteral("package lakeside-suite 2.1, command lakeside-suite");
    // With no file there is no position, hence 0 and 0, but the finding still names the file.
    QTest::newRow("missing") << QByteArray() << CheckCode::IdentityMissing << 0 << 0
                             << QStringLiteral("package/identity.xml is missing");
    // The parser stops at the closing tag that does not match, so the column is past </idd>: 4
    // spaces, 4 for <id>, 20 for the id and 6 for the tag make 34, then 35.
    QTest::newRow("not well-formed")
            << QByteArray(head + "    <id>com.example.lakeside</idd>\n" + names + "</identity>\n")
            << CheckCode::IdentityMalformed << 3 << 35
            << QStringLiteral("does not read: Opening and ending tag mismatch");
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?>\n\n  <config_root/>\n")
                                << CheckCode::IdentityMalformed << 3 << 17
                                << QStringLiteral("the root element is <config_root>");
    QTest::newRow("two-part id")
            << QByteArray(head + names + "    <id>example.lakeside</id>\n</identity>\n")
            << CheckCode::IdentityIdRefused << 6 << 9
            << QStringLiteral("\"example.lakeside\" is no reverse domain name");
    QTest::newRow("id with a space")
            << QByteArray(head + "  <id>com.example.lake side</id>\n" + names + "</identity>\n")
            << CheckCode::IdentityIdRefused << 3 << 7 << QStringLiteral("holds characters");
    QTest::newRow("domain in capitals")
            << QByteArray(head + "<id>com.Example.lakeside</id>\n" + names + "</identity>\n")
            << CheckCode::IdentityIdRefused << 3 << 5 << QStringLiteral("upper-case letters");
    // Advice, not a fault: the identity is still read, so this row makes two lines in the report
    // and no problem.
    QTest::newRow("id with a hyphen")
            << QByteArray(head + "<id>com.example.lake-side</id>\n" + names + "</identity>\n")
            << CheckCode::IdentityIdDiscouraged << 3 << 5 << QStringLiteral("has a '-'");
    // There is no element to point at, so the finding is placed at the root.
    QTest::newRow("no id") << QByteArray(head + names + "</identity>\n")
                           << CheckCode::IdentityFieldMissing << 2 << 11
                           << QStringLiteral("<id> is missing");
    // names is copied first because replace changes the array it is called on, and the other rows
    // need the original.
    QTest::newRow("package name in capitals")
            << QByteArray(head + "<id>com.example.lakeside</id>\n"
                          + QByteArray(names).replace("lakeside-suite", "Lakeside")
                          + "</identity>\n")
            << CheckCode::IdentityFieldInvalid << 4 << 14
            << QStringLiteral("\"Lakeside\" is no Debian package name");
    // Without the attribute the start tag is 24 characters shorter, so the column is 17, against
    // 41 in the rows that keep the address.
    QTest::newRow("maintainer without address")
            << QByteArray(head + "<id>com.example.lakeside</id>\n"
                          + QByteArray(names).replace(" email=\"deb@example.com\"", "")
                          + "</identity>\n")
            << CheckCode::IdentityFieldInvalid << 6 << 17
            << QStringLiteral("is no address for the maintainer");
    // The date has the right form but February has no 30th, so checking the pattern of digits
    // would not be enough.
    QTest::newRow("release date") << QByteArray(
            head + "<id>com.example.lakeside</id>\n" + names
            + "<changelog>\n  <release version=\"2.1\" date=\"2026-02-30\">"
              "<change>New.</change></release>\n</changelog>\n</identity>\n")
                                  << CheckCode::IdentityFieldInvalid << 8 << 44
                                  << QStringLiteral("\"2026-02-30\" is no date");
    // <command> may be left out, so a misspelt one has to be reported by its own name; otherwise
    // the maker would not learn that it had no effect.
    QTest::newRow("misspelt element") << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                                                    + "  <comand>lake</comand>\n</identity>\n")
                                      << CheckCode::IdentityFieldInvalid << 7 << 11
                                      << QStringLiteral("<comand> is no element of an identity");
    // This is well-formed XML, but the description is read as plain text, and the reader stops
    // with an error at the first element inside it.
    QTest::newRow("markup in the description")
            << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                          + "<description>\n  <p>Lakeside.</p>\n</description>\n</identity>\n")
            << CheckCode::IdentityMalformed << 8 << 6
            << QStringLiteral("does not read: Expected character data");
    QTest::newRow("extra package")
            << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                          + "<depends>fonts noto</depends>\n</identity>\n")
            << CheckCode::IdentityFieldInvalid << 7 << 10
            << QStringLiteral("\"fonts noto\" is no Debian package relation");
    // A value that would add a field to the package's control file.
    QTest::newRow("homepage with a field after a line break")
            << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                          + "<homepage>https://example.com/\nPre-Depends: other</homepage>\n"
                            "</identity>\n")
            << CheckCode::IdentityFieldInvalid << 7 << 11
            << QStringLiteral("\"https://example.com/ Pre-Depends: other\" is no web address");
    // The file has no line break inside the value; the reference becomes one when the XML is read.
    // The value must therefore be judged after parsing, not as it is written in the file.
    QTest::newRow("homepage with a character reference line break")
            << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                          + "<homepage>https://example.com/&#10;Depends: x</homepage>\n"
                            "</identity>\n")
            << CheckCode::IdentityFieldInvalid << 7 << 11 << QStringLiteral("is no web address");
    // Read as "Lake <x@y> side", which would put a second address in angle brackets into a field
    // that has the form name <address>.
    QTest::newRow("maintainer name that splits the field")
            << QByteArray(head + "<id>com.example.lakeside</id>\n"
                          + QByteArray(names).replace(">Lakeside<", ">Lake &lt;x@y&gt; side<")
                          + "</identity>\n")
            << CheckCode::IdentityFieldInvalid << 6 << 41
            << QStringLiteral("cannot name the maintainer");
    QTest::newRow("maintainer name lintian calls malformed")
            << QByteArray(head + "<id>com.example.lakeside</id>\n"
                          + QByteArray(names).replace(">Lakeside<", ">Lake [Bay]<")
                          + "</identity>\n")
            << CheckCode::IdentityFieldInvalid << 6 << 41
            << QStringLiteral("cannot name the maintainer");
    // The name must be one of the known sections. An area before it is accepted, as
    // non-free/graphics in the last row shows.
    QTest::newRow("unknown section") << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                                                   + "<section>multimedia</section>\n</identity>\n")
                                     << CheckCode::IdentityFieldInvalid << 7 << 10
                                     << QStringLiteral("\"multimedia\" is no section");
    QTest::newRow("unknown category")
            << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                          + "<category>Multimedia</category>\n</identity>\n")
            << CheckCode::IdentityFieldInvalid << 7 << 11
            << QStringLiteral("\"Multimedia\" is no category of the desktop menu");
    QTest::newRow("category without its main category")
            << QByteArray(head + "<id>com.example.lakeside</id>\n" + names
                          + "<category>Graphics</category>\n<category>Mixer</category>\n"
                            "</identity>\n")
            << CheckCode::IdentityFieldInvalid << 8 << 11
            << QStringLiteral("\"Mixer\" belongs beside AudioVideo and Audio");
    // What XML allows reads as XML reads it: no problem.
    QTest::newRow("references, CDATA, comments and attributes")
            << QByteArray(
                       head + "<id>com.example.lakeside</id>\n"
                       + QByteArray(names).replace(">Lakeside<", ">Ren&#233;<!-- x --> Lane<")
                       + "<homepage lang=\"en\"><![CDATA[https://example.com/a?b&c]]></homepage>\n"
                         "<section>non-free/graphics</section>\n"
                         "<category>Graphics</category><category>Photography</category>\n"
                         "<category>X-Brightwater</category>\n</identity>\n")
            << CheckCode::IdentityRead << 2 << 11 << QStringLiteral("package lakeside-suite 2.1");
}

void tst_IdentityCheck::findings()
{
    QFETCH(QByteArray, identity);
    QFETCH(CheckCode, code);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, text);

    // Starts from an empty folder, so the identity written below is the only one there and the row
    // without a file really has none.
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    if (!identity.isNull())
        product.writeFile(IdentityCheck::fileName(), identity);
    CheckReport report;
    IdentityCheck::run(product.directory(), report);

    // The one finding this fault makes, where it is; a note only advises,
    // and the identity still reads.
    const QList<CheckReport::Line> lines = report.lines();
    // Checked before first() is called, which needs a list that is not empty. The advice about a
    // hyphen is followed by the line saying the identity was read, hence two.
    QVERIFY2(lines.size() == (code == CheckCode::IdentityIdDiscouraged ? 2 : 1),
             qPrintable(report.text()));
    const CheckReport::Line &found = lines.first();
    QCOMPARE(found.code, code);
    QCOMPARE(found.section, QStringLiteral("Identity"));
    QVERIFY2(found.text.contains(text), qPrintable(found.text));
    // Spelt out, not taken from fileName(), so that a change of the file's name shows up here.
    QCOMPARE(found.place.file, QStringLiteral("package/identity.xml"));
    QCOMPARE(found.place.line, qint64(line));
    QCOMPARE(found.place.column, qint64(column));
    // Reading the identity and advising on it leave the problem count at 0; the other codes in the
    // table, a missing file included, make it 1.
    const bool counts = code != CheckCode::IdentityRead && code != CheckCode::IdentityIdDiscouraged;
    QCOMPARE(report.problemCount(), counts ? 1 : 0);
}

void tst_IdentityCheck::theSamplesIdentityIsSound()
{
    CheckReport report;
    IdentityCheck::run(QStringLiteral(SUITE_SAMPLE_PRODUCT), report);
    // A count of 0 shows that nothing is wrong, and the text below that the values were really
    // read. That text repeats the sample's version and id, so it must change with them.
    QVERIFY2(report.problemCount() == 0, qPrintable(report.text()));
    QVERIFY2(report.text().contains(QLatin1String(
                     "package brightwater-studio 1.1.0, command brightwater-studio, menu entry "
                     "and software centre id com.example.brightwater")),
             qPrintable(report.text()));
}

// The check reads a file and writes text, so it runs without a display.
QTEST_GUILESS_MAIN(tst_IdentityCheck)
#include "tst_identitycheck.moc"
