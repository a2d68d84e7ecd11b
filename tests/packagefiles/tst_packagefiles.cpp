// The product's identity read as XML reads it, and what the package says
// about the product in each of its formats: an odd but plausible value (a
// line break, a line that starts like a group or a request, references,
// CDATA, a comment, '\', ';' and '=') stays one value of one line, decoded,
// and adds no key, element or request.
#include "appstreammetainfo.h"
#include "debianchangelog.h"
#include "debiancontrolfields.h"
#include "desktopentry.h"
#include "manualpage.h"
#include "productfolder.h"
#include "productpackage.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The desktop entry's keys, each at most once, and no other group.
QHash<QString, QString> desktopKeys(const QString &entry, QString *fault)
{
    // Reads the entry back independently of the code that wrote it. fault is set but never
    // cleared, so the caller passes an empty string; with several faults the last one is kept.
    QHash<QString, QString> keys;
    const QStringList lines = entry.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value(0) gives an empty string for an entry without lines, where at(0) would stop the
    // program.
    if (lines.value(0) != QLatin1String("[Desktop Entry]"))
        *fault = QStringLiteral("no group first");
    for (const QString &line : lines.mid(1)) {
        // The first '=' ends the key, so a value may hold more of them: "Name=Sound = Fun;" gives
        // "Name" and "Sound = Fun;".
        const int equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals);
        // Catches a title that spills onto lines of its own: "[Desktop Action x]" has no '=' and
        // gives -1, "Exec=rm" repeats a key, and "Sound = Fun;" has a key with a space in it.
        if (equals <= 0 || keys.contains(key) || key.contains(QLatin1Char(' ')))
            *fault = QStringLiteral("a line that is no new key: ") + line;
        // The format's escapes, read as a reader reads them.
        QString value;
        const QString escaped = line.mid(equals + 1);
        for (int i = 0; i < escaped.size(); ++i) {
            // A backslash at the very end has nothing to escape and stays as it is.
            if (escaped.at(i) != QLatin1Char('\\') || i + 1 == escaped.size()) {
                value += escaped.at(i);
                continue;
            }
            // Steps over the escaped character as well, so a doubled backslash counts once: \\n in
            // the entry gives a backslash and an "n", not a line break.
            const QChar next = escaped.at(++i);
            value += next == QLatin1Char('s')  ? QChar(u' ')
                    : next == QLatin1Char('n') ? QChar(u'\n')
                    : next == QLatin1Char('t') ? QChar(u'\t')
                    : next == QLatin1Char('r') ? QChar(u'\r')
                                               : next;
        }
        keys.insert(key, value);
    }
    return keys;
}

// The text of the first element of that name in the document, or a fault.
QString xmlText(const QString &document, const QString &name, QString *fault)
{
    QXmlStreamReader xml(document);
    QString found;
    bool seen = false;
    // Goes on to the end after the element is found, since a fault further down in the document
    // would otherwise go unseen.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == name && !seen) {
            // readElementText() raises an error when it meets a child element, so a title whose
            // "<b>" was written unescaped ends up as a fault, not as a shorter text.
            found = xml.readElementText();
            seen = true;
        }
    }
    if (xml.hasError())
        *fault = xml.errorString();
    return found;
}

} // namespace

// The tests with data set up a product folder, read it back with ProductPackage::read() and look
// at what comes out. The other two call ProductIdentity and DebianControlFields directly and need
// no folder.
class tst_PackageFiles : public QObject
{
    Q_OBJECT

private slots:
    void identityReadsAsXml();
    void oddTitleInEveryFormat_data();
    void oddTitleInEveryFormat();
    void descriptionLines();
    void bracketsTheDescriptionCannotHold_data();
    void bracketsTheDescriptionCannotHold();
};

void tst_PackageFiles::identityReadsAsXml()
{
    // Each element has its own oddity: a reference and a comment inside the name, a bare "&" in
    // CDATA, a line break written as a reference, a line of spaces alone between two paragraphs,
    // and an empty change.
    const ProductIdentity identity = ProductIdentity::fromBytes(
            "<?xml version=\"1.0\"?>\n<identity>\n"
            "  <id>com.example.lakeside</id><package>lakeside</package>\n"
            "  <version>2.1</version>\n"
            "  <maintainer email=\"deb@example.com\">Ren&#233;\n       <!-- x "
            "-->Lane</maintainer>\n"
            "  <homepage lang=\"en\"><![CDATA[https://example.com/?a&b]]></homepage>\n"
            "  <summary>Reels&#10;and\n    frames</summary>\n"
            "  <description>One\n    paragraph.\n   \n  Two.</description>\n"
            "  <changelog><release version=\"2.1\" date=\"2026-05-04\">"
            "<change>Grades\n in batches.</change><change/></release></changelog>\n"
            "</identity>\n");
    QVERIFY(identity.isSound());
    QCOMPARE(identity.maintainer(), QStringLiteral(u"René Lane <deb@example.com>"));
    QCOMPARE(identity.homepage(), QStringLiteral("https://example.com/?a&b"));
    // The referenced line break, the real one and the indentation each shrink to a single space.
    QCOMPARE(identity.summary(), QStringLiteral("Reels and frames"));
    QCOMPARE(identity.descriptionParagraphs(),
             QStringList({ QStringLiteral("One paragraph."), QStringLiteral("Two.") }));
    QCOMPARE(identity.releases().size(), 1);
    // One change, not two: the empty element adds none.
    QCOMPARE(identity.releases().first().changes,
             QStringList { QStringLiteral("Grades in batches.") });
    // Left out: the plain ones.
    QCOMPARE(identity.command(), QStringLiteral("lakeside"));
    QCOMPARE(identity.section(), QStringLiteral("video"));
    QCOMPARE(identity.categories(),
             QStringList({ QStringLiteral("AudioVideo"), QStringLiteral("Video") }));
}

// Each row pairs the Title element as bytes with the one-line text that every format must carry.
void tst_PackageFiles::oddTitleInEveryFormat_data()
{
    QTest::addColumn<QByteArray>("element"); // the Title element as the file has it
    QTest::addColumn<QString>("title");

    QTest::newRow("an editor's line wrap")
            << QByteArray("<Title>Brightwater Media\n            Studio</Title>")
            << QStringLiteral("Brightwater Media Studio");
    // Written out as it stands, this would open a new group in the desktop entry with a command of
    // its own.
    QTest::newRow("a line like a group")
            << QByteArray("<Title>Brightwater\n[Desktop Action x]\nExec=rm</Title>")
            << QStringLiteral("Brightwater [Desktop Action x] Exec=rm");
    QTest::newRow("a line like a request") << QByteArray("<Title>Brightwater\n.SH BAD\n'br</Title>")
                                           << QStringLiteral("Brightwater .SH BAD 'br");
    QTest::newRow("a request first")
            << QByteArray("<Title>.TH X</Title>") << QStringLiteral(".TH X");
    // &#10; is a line break that comes into being only when the XML is decoded; it has to become a
    // space like a typed one.
    QTest::newRow("character references")
            << QByteArray("<Title>Caf&#233;&#10;&amp; &lt;Bar&gt;</Title>")
            << QStringLiteral(u"Café & <Bar>");
    QTest::newRow("CDATA") << QByteArray("<Title><![CDATA[A <b> & \"c\"]]></Title>")
                           << QStringLiteral("A <b> & \"c\"");
    QTest::newRow("a comment and an attribute")
            << QByteArray("<Title lang=\"en\">Bright<!-- old name -->water</Title>")
            << QStringLiteral("Brightwater");
    // The file has a backslash followed by the letter "n" here, two characters that must not turn
    // into a line break.
    QTest::newRow("backslash, ';' and '='")
            << QByteArray("<Title>Back\\slash\\n; Sound = Fun;</Title>")
            << QStringLiteral("Back\\slash\\n; Sound = Fun;");
}

void tst_PackageFiles::oddTitleInEveryFormat()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, title);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    // Swaps the folder's own title for the row's element. Should that text no longer be in the
    // configuration, nothing is replaced and the title comparison below fails.
    product.writeConfig(
            product.configText().replace("<Title>Lakeside Test Suite</Title>", element));
    const ProductPackage package = ProductPackage::read(product.directory());
    // A bracket would keep the package from being made (CPack): these
    // formats take it all the same.
    QVERIFY(package.identity().isSound());
    QCOMPARE(package.title(), title);

    QString fault;
    const QHash<QString, QString> keys = desktopKeys(DesktopEntry::text(package), &fault);
    // fault must be empty here, as the same string goes to xmlText() next.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(keys.value(QStringLiteral("Name")), title);
    // The title that holds "Exec=rm" must not change what is started.
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("lakeside-suite"));
    QCOMPARE(keys.value(QStringLiteral("Comment")), QLatin1String("Start window of ") + title);

    const QString metainfo = AppStreamMetainfo::text(package);
    // Comparing with the decoded text shows that "&" and "<" were escaped once: not left bare, and
    // not escaped twice.
    QCOMPARE(xmlText(metainfo, QStringLiteral("name"), &fault), title);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(xmlText(metainfo, QStringLiteral("li"), &fault), title + QLatin1String(" 2.1."));

    // Only the page's own requests start a line, and the title is one text.
    const QStringList page = ManualPage::text(package).split(QLatin1Char('\n'));
    // In roff a line that starts with '.' or an apostrophe is a request. A title broken onto such
    // a line would pass for one, and a request such as ".TH X" even fits the pattern, so the check
    // of the whole title line below is needed too.
    for (const QString &line : page) {
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            QVERIFY2(QRegularExpression(QStringLiteral("^\\.(TH|SH|B|I|IR) |^\\.PP$"))
                             .match(line)
                             .hasMatch(),
                     qPrintable(line));
    }
    // roff writes a backslash as \e. This comes before the next step, whose own backslash must not
    // be changed.
    QString roffTitle = QString(title).replace(QLatin1Char('\\'), QLatin1String("\\e"));
    // \& prints nothing but keeps a leading dot from being first: ".TH X" is expected as "\&.TH
    // X".
    if (roffTitle.startsWith(QLatin1Char('.')))
        roffTitle.prepend(QLatin1String("\\&"));
    // contains() on a list compares whole lines, so anything before or after the title on that
    // line fails.
    QVERIFY2(page.contains(QLatin1String("lakeside\\-suite \\- start window of ") + roffTitle),
             qPrintable(page.join(QLatin1Char('\n'))));

    // The changelog's lines are its own: an entry, its changes, its trailer.
    for (const QString &line : DebianChangelog::text(package).split(QLatin1Char('\n'))) {
        // Four spaces mark the continuation of a change that was wrapped.
        QVERIFY2(line.isEmpty() || line.startsWith(QLatin1String("lakeside-suite (2.1) "))
                         || line.startsWith(QLatin1String("  * "))
                         || line.startsWith(QLatin1String("    "))
                         || line.startsWith(QLatin1String(" -- Lakeside Test Makers <")),
                 qPrintable(line));
    }
    QVERIFY(DebianChangelog::text(package).contains(title + QLatin1String(" 2.1.")));
}

void tst_PackageFiles::descriptionLines()
{
    const QString word = QStringLiteral("abcdefghij"); // 10 characters
    // Six words of 10 and five spaces make 65 characters, and the 7 of " abcdef" bring it to 72,
    // exactly the limit.
    const QString long72 = QStringList(6, word).join(QLatin1Char(' ')) + QLatin1String(" abcdef");
    // A lone "." would read as an empty line; a line is at most 72
    // characters but for a word longer than that.
    const QString text = DebianControlFields::description(
            { long72 + QLatin1String(" ."), QString(80, QLatin1Char('x')) + QLatin1String(" y") });
    // The first line has 74 characters: the dot stays with the word before it, beyond the limit,
    // instead of standing alone. The 80 letters are not cut, "y" goes to the next line, and the
    // empty string is the break between the paragraphs.
    QCOMPARE(text.split(QLatin1Char('\n')),
             QStringList({ long72 + QLatin1String(" ."), QString(), QString(80, QLatin1Char('x')),
                           QStringLiteral("y") }));
}

void tst_PackageFiles::bracketsTheDescriptionCannotHold_data()
{
    QTest::addColumn<QByteArray>("identityWords"); // summary and description
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file"); // empty: sound
    QTest::addColumn<int>("line");

    const QByteArray words = "<summary>Reels (and frames)</summary>\n"
                             "<description>Cuts reels.</description>\n";
    QTest::newRow("in the summary")
            << QByteArray(words).replace("(and frames)", "[and frames]")
            << QStringLiteral("Lakeside") << QStringLiteral("package/identity.xml") << 7;
    QTest::newRow("in the description")
            << QByteArray(words).replace("Cuts reels.", "Cuts\n\n reels [fast")
            << QStringLiteral("Lakeside") << QStringLiteral("package/identity.xml") << 8;
    // With no words from the maker the description names the title, so the fault belongs to the
    // file that holds the title.
    QTest::newRow("in the title the plain words name")
            << QByteArray() << QStringLiteral("Lakeside ]") << QStringLiteral("ProductConfig.xml")
            << 4;
    // The same kind of title passes here: the maker's words replace the plain ones, and the title
    // no longer gets into the description.
    QTest::newRow("in the title, with the maker's words")
            << words << QStringLiteral("Lakeside [Pro]") << QString() << 0;
}

void tst_PackageFiles::bracketsTheDescriptionCannotHold()
{
    QFETCH(QByteArray, identityWords);
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(int, line);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.setSetting(QStringLiteral("Title"), title);
    // Everything must be written before read() below looks at the folder. An empty identityWords
    // leaves the identity text as it was.
    product.writeFile(
            QStringLiteral("package/identity.xml"),
            ProductFolder::identityText().replace("</identity>", identityWords + "</identity>"));
    const ProductPackage package = ProductPackage::read(product.directory());
    if (file.isEmpty()) {
        QVERIFY(package.isSound());
        return;
    }
    // Exactly one: first() below needs an entry, and a single bracket must not be reported twice.
    QCOMPARE(package.problems().size(), 1);
    const ProductPackage::Problem &problem = package.problems().first();
    QCOMPARE(problem.fault, ProductPackage::Fault::DescriptionUnwritable);
    QCOMPARE(problem.file, file);
    // QCOMPARE wants both sides to have the same type, hence the conversion.
    QCOMPARE(problem.place.line, qint64(line));
}

QTEST_GUILESS_MAIN(tst_PackageFiles)
#include "tst_packagefiles.moc"
