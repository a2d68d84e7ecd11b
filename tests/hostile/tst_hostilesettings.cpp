// XmlPartner under input built to break it: it reports failure instead of
// crashing or hanging, and never writes over a file it failed to load; deep
// documents are refused before they are built or saved; long values are saved
// in linear time, exactly as the toolkit's serializer would write them.
#include "hostileinputs.h"
#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace XmlTest;

namespace {

// Passed to each Initialize here. The root counts as level 1 and is not part of a path, so a path
// of N segments ends at level N + 1.
const QString root = QStringLiteral("config_root");

// Joins numbered names: Path(3) is n0/n1/n2. With the root at level 1, Path(255) ends at level 256
// and Path(256) at 257.
QString Path(int segments)
{
    QStringList names;
    for (int i = 0; i < segments; ++i)
        names << QStringLiteral("n%1").arg(i);
    return names.join(QLatin1Char('/'));
}

} // namespace

// Qt Test finds the private slots by itself. A function ending in _data fills a table first, then
// the test of the same name runs once per row, with init and cleanup around each run, so no row
// sees a file left by another.
class tst_HostileSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hostileFile_data();
    void hostileFile();
    void nestingBeyondTheLimitRefused();
    void nestingAtTheLimitLoadsAndSaves();
    void nestingCountedThroughEveryConstruct_data();
    void nestingCountedThroughEveryConstruct();
    void writeBeyondTheLimitRefused();
    void longValuesSavedAsTheSerializerWouldWriteThem_data();
    void longValuesSavedAsTheSerializerWouldWriteThem();
    void megabyteValuesSaveAndReadBack();
    void unsaveableContentNeverWritten();
    void cdataTakesAValueWithItsEndMarker();
    void attributeNameThatIsNoXmlNameRefused();

private:
    QTemporaryDir *dir = nullptr;
    // Only a path: init creates no file there, so a test either writes one first or starts with
    // none.
    QString file;
};

void tst_HostileSettings::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    file = dir->filePath(QStringLiteral("settings.xml"));
}

// Qt Test calls this after the test function has returned, even a failed one, so the XmlPartner
// locals are already destroyed and their destructors still found the directory in place.
void tst_HostileSettings::cleanup()
{
    delete dir;
    dir = nullptr;
}

void tst_HostileSettings::hostileFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("productName"); // null: not looked at

    QTest::newRow("nested 10,000 levels")
            << Hostile::DeeplyNested(10000) << false << QStringLiteral("");
    QTest::newRow("entity expansion") << Hostile::EntityExpansion() << false << QStringLiteral("");
    QTest::newRow("100 MB") << Hostile::Huge(100) << true << QStringLiteral("Big Suite");
    // Two characters repeated 1 << 19 times make 1 << 20, or 1,048,576 characters, the size asked
    // of the generator.
    QTest::newRow("1 MB values of & and <") << Hostile::LargeEscapedValues(1 << 20) << true
                                            << QStringLiteral("&<").repeated(1 << 19);
    QTest::newRow("invalid UTF-8") << Hostile::InvalidUtf8() << false << QString();
    QTest::newRow("unknown encoding") << Hostile::UnknownEncoding() << false << QString();
}

void tst_HostileSettings::hostileFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QFETCH(QString, productName);

    QVERIFY(WriteBytes(file, bytes));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);
    // Qt Test also fails a test when an announced message never arrives, so both are announced
    // only for rows that must not load. One announcement covers one message, hence the second pair
    // before the writable attempt below.
    if (!loads)
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("^Parse error at line")));
    if (!loads)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Err Info: ")));
    {
        XmlPartner reader;
        QCOMPARE(reader.Initialize(file, root, /*readOnly=*/true), loads);
        QString value;
        reader.ReadConfig(QStringLiteral("ProductName"), value);
        if (!productName.isNull())
            QCOMPARE(value, productName);
    }
    if (loads)
        return; // saving such a file again is the next tests' matter

    // Opened writable: still a failure, and the destructor writes nothing.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Parse error at line")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Err Info: ")));
    {
        // The inner scope ends the writer's life before the state is compared, so a write from its
        // destructor would be noticed.
        XmlPartner writer;
        QVERIFY(!writer.Initialize(file, root, /*readOnly=*/false));
    }
    QVERIFY2(StateOf(file) == before, qPrintable(StateOf(file).describe()));
}

void tst_HostileSettings::nestingBeyondTheLimitRefused()
{
    // 256 levels of <a> below the root: the deepest element is at level 258.
    QVERIFY(WriteBytes(file, Hostile::DeeplyNested(256)));
    const FileState before = StateOf(file);
    QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression(QStringLiteral("^Parse error at line\\(2\\), column\\(\\d+\\)$")));
    // Matched in full, so the refusal has to come from the depth limit and not from some other
    // parse error.
    QTest::ignoreMessage(QtDebugMsg, "Err Info: elements nested deeper than 256 levels");
    {
        XmlPartner partner;
        QVERIFY(!partner.Initialize(file, root, /*readOnly=*/false));
        QString value;
        QVERIFY(!partner.ReadConfig(QStringLiteral("ProductName"), value)); // nothing was built
    }
    QVERIFY(StateOf(file) == before);
}

void tst_HostileSettings::nestingAtTheLimitLoadsAndSaves()
{
    QVERIFY(WriteBytes(file, Hostile::DeeplyNested(254))); // DVDName at level 256
    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, root, /*readOnly=*/false));
        QString value;
        // The path has 254 segments named a plus DVDName, 255 in all; the root makes it level 256.
        QVERIFY(partner.ReadConfig(QStringLiteral("a/").repeated(254) + QStringLiteral("DVDName"),
                                   value));
        QCOMPARE(value, QStringLiteral("Disc"));
        // An unrelated value is changed so that the chain at the limit goes through a whole save.
        // Reading Saved back with a new object shows that the file was rewritten and still passes
        // the depth check.
        QVERIFY(partner.WriteConfig(QStringLiteral("ProductName"), QStringLiteral("Saved")));
        QVERIFY(partner.Flush());
    }
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, root, /*readOnly=*/true));
    QString value;
    QVERIFY(reader.ReadConfig(QStringLiteral("ProductName"), value));
    QCOMPARE(value, QStringLiteral("Saved"));
}

void tst_HostileSettings::nestingCountedThroughEveryConstruct_data()
{
    // Each level opens with `open` and closes with `close`; markup that only
    // looks like tags must not be counted, real tags always.
    QTest::addColumn<QByteArray>("open");
    // Each pair must leave exactly one a element open and close it again, because the test repeats
    // both the same number of times around the value.
    QTest::addColumn<QByteArray>("close");
    QTest::addColumn<QByteArray>("beforeRoot");
    QTest::addColumn<bool>("utf16");

    QTest::newRow("plain") << QByteArray("<a>") << QByteArray("</a>") << QByteArray() << false;
    QTest::newRow("quoted > and /> in attributes")
            << QByteArray("<a x=\"/>\" y='>'>") << QByteArray("</a >") << QByteArray() << false;
    QTest::newRow("ends of comments and sections in attributes")
            << QByteArray("<a x=\"-->\" y='?>' z=\"]]>\">") << QByteArray("</a>") << QByteArray()
            << false;
    // A counter that took these end tags for real ones would drop by two at each level and could
    // let 255 levels through.
    QTest::newRow("end tags inside comments")
            << QByteArray("<a><!-- </a></a> -->") << QByteArray("</a>") << QByteArray() << false;
    QTest::newRow("end tags inside CDATA")
            << QByteArray("<a><![CDATA[</a></a>]]>") << QByteArray("</a>") << QByteArray() << false;
    QTest::newRow("end tags inside instructions")
            << QByteArray("<a><?note </a></a> ?>") << QByteArray("</a>") << QByteArray() << false;
    // The b, c and d elements sit one level below their parent: with 254 levels the innermost a is
    // at 255 and they are at 256, still allowed. Counting a self-closed element as left open would
    // refuse that file.
    QTest::newRow("self-closed siblings")
            << QByteArray("<a><b/><c x=\"1\"/>") << QByteArray("<d/></a>") << QByteArray() << false;
    QTest::newRow("document type declaration") << QByteArray("<a>") << QByteArray("</a>")
                                               << QByteArray("<!DOCTYPE config_root>\n") << false;
    QTest::newRow("UTF-16") << QByteArray("<a>") << QByteArray("</a>") << QByteArray() << true;
}

void tst_HostileSettings::nestingCountedThroughEveryConstruct()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    QFETCH(QByteArray, beforeRoot);
    QFETCH(bool, utf16);

    // The root is level 1 and the value's element two below the last <a>:
    // 254 levels of <a> put it at the limit, 255 beyond.
    for (const int levels : { 254, 255 }) {
        // The declaration is kept out of the body, since the UTF-16 variant needs one naming its
        // own encoding.
        const QByteArray body = beforeRoot + "<config_root>" + open.repeated(levels) + "<v>deep</v>"
                + close.repeated(levels) + "</config_root>\n";
        QByteArray bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body;
        if (utf16) {
            // Little-endian, as this machine holds it, after its byte-order mark.
            const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n")
                    + QString::fromUtf8(body);
            // Each UTF-16 unit takes two bytes, so the byte count is twice the text's size.
            bytes = QByteArray("\xff\xfe")
                    + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        }
        QVERIFY(WriteBytes(file, bytes));

        // The two passes complement each other: at 254 a counter that counts too much is exposed
        // by a refusal, at 255 one that counts too little by a successful load.
        const bool withinLimit = levels == 254;
        if (!withinLimit) {
            QTest::ignoreMessage(QtDebugMsg,
                                 QRegularExpression(QStringLiteral("^Parse error at line")));
            QTest::ignoreMessage(QtDebugMsg, "Err Info: elements nested deeper than 256 levels");
        }
        XmlPartner partner;
        QCOMPARE(partner.Initialize(file, root, /*readOnly=*/true), withinLimit);
        QString value;
        QCOMPARE(partner.ReadConfig(QStringLiteral("a/").repeated(levels) + QStringLiteral("v"),
                                    value),
                 withinLimit);
        QCOMPARE(value, withinLimit ? QStringLiteral("deep") : QString());
    }
}

void tst_HostileSettings::writeBeyondTheLimitRefused()
{
    XmlPartner partner;
    // Nothing has been written yet, so this starts without a file, which the writable mode must
    // accept.
    QVERIFY(partner.Initialize(file, root, /*readOnly=*/false));
    QVERIFY(AgeFile(file));
    const QByteArray saved = ReadBytes(file);

    // Levels 2 to 257: one too many, and nothing of the chain is created.
    QVERIFY(!partner.WriteConfig(Path(256), QStringLiteral("v")));
    QVERIFY(!partner.WriteAttr(Path(256), QStringLiteral("k"), QStringLiteral("v")));
    QString value;
    // n0 is the first link of each chain made by Path; finding it here would mean that a refused
    // write had left its upper elements behind.
    QVERIFY(!partner.ReadConfig(QStringLiteral("n0"), value));

    // A path of thousands of segments ends quickly, without a trace.
    QVERIFY(!partner.WriteConfig(Path(5000), QStringLiteral("v")));
    QVERIFY(!partner.ReadConfig(Path(5000), value));

    // Levels 2 to 256 fit, and are saved.
    QVERIFY(partner.WriteConfig(Path(255), QStringLiteral("deepest")));
    QVERIFY(partner.Flush());
    QVERIFY(ReadBytes(file) != saved);
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, root, /*readOnly=*/true));
    QVERIFY(reader.ReadConfig(Path(255), value));
    QCOMPARE(value, QStringLiteral("deepest"));
}

void tst_HostileSettings::longValuesSavedAsTheSerializerWouldWriteThem_data()
{
    QTest::addColumn<QString>("value");

    // 21 characters, repeated to 4,200. A parser turns a bare carriage return into a line feed,
    // and tabs and line feeds in attributes into spaces, so these survive only as character
    // references. The bracket runs hold the end marker of a CDATA section, not allowed bare in
    // text, and near misses of it.
    const QString every = QStringLiteral("<>&\"'\r\n\t]]>]>]]]>x\u00e9\u20ac ");
    QTest::newRow("every character the serializer escapes") << every.repeated(200);
    QTest::newRow("only ampersands") << QString(3000, QLatin1Char('&'));
    QTest::newRow("no character to escape") << QString(3000, QLatin1Char('a'));
    QTest::newRow("just over the short-value length") << QString(1025, QLatin1Char('<'));
    // U+FDD0 and U+FDD1 are noncharacters in Unicode, yet XML 1.0 allows them, so a value may hold
    // them and they must come back unchanged.
    QTest::newRow("marker characters in the value")
            << (QString(QChar(0xFDD0)) + QStringLiteral("0") + QChar(0xFDD1)).repeated(500);
}

void tst_HostileSettings::longValuesSavedAsTheSerializerWouldWriteThem()
{
    QFETCH(QString, value);

    QVERIFY(WriteBytes(
            file,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- kept -->\n"
            "<config_root><a>short &amp; plain</a><b/><c><![CDATA[<raw>]]></c></config_root>\n"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, root, /*readOnly=*/false));
    QVERIFY(partner.WriteConfig(QStringLiteral("b"), value));
    QVERIFY(partner.WriteAttr(QStringLiteral("b"), QStringLiteral("k"), value));
    QVERIFY(partner.WriteAttr(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("short")));
    QVERIFY(partner.WriteConfig(QStringLiteral("d/e"), value + value));
    QVERIFY(partner.Flush());

    // The toolkit's own serialization of the same document.
    QDomDocument expected;
    QVERIFY(bool(expected.setContent(ReadBytes(file), false)));
    // The expected document is parsed from the saved file itself, so this checks only how it is
    // written. A value altered while saving could pass here; the comparisons with value below
    // catch that.
    QCOMPARE(ReadBytes(file), PlainSerialization(expected));
    QCOMPARE(expected.documentElement()
                     .firstChildElement(QStringLiteral("b"))
                     .attribute(QStringLiteral("k")),
             value);
    QString back;
    QVERIFY(partner.Initialize(file, root, /*readOnly=*/true));
    QVERIFY(partner.ReadConfig(QStringLiteral("d/e"), back));
    QCOMPARE(back, value + value);
}

void tst_HostileSettings::megabyteValuesSaveAndReadBack()
{
    // Escaped one character at a time in place, this took minutes.
    const QString value = QStringLiteral("&<").repeated(1 << 19);
    // The file already holds long texts. DVDDescription is not written by this test, so reading it
    // back covers a value that was loaded, escaped again and saved.
    QVERIFY(WriteBytes(file, Hostile::LargeEscapedValues(1 << 20)));
    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, root, /*readOnly=*/false));
        QVERIFY(partner.WriteAttr(QStringLiteral("Title"), QStringLiteral("k"), value));
        QVERIFY(partner.Flush());
    }
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, root, /*readOnly=*/true));
    QString back;
    QVERIFY(reader.ReadConfig(QStringLiteral("DVDDescription"), back));
    QCOMPARE(back, value);
    // The variable already equals the expected value from the read before, so the comparison alone
    // would prove nothing; the checked result shows that this read succeeded.
    QVERIFY(reader.ReadAttr(QStringLiteral("Title"), QStringLiteral("k"), back));
    QCOMPARE(back, value);
}

void tst_HostileSettings::unsaveableContentNeverWritten()
{
    QVERIFY(WriteBytes(file, "<config_root><a>old</a></config_root>"));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);
    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, root, /*readOnly=*/false));
        // XML 1.0 has no way to write U+0001: the file would not load again.
        QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("x\u0001y")));
        // The write into the document is accepted; the refusal comes on saving. The state is
        // compared twice, here with the object alive and again once its destructor has run.
        QVERIFY(!partner.Flush());
        QVERIFY2(StateOf(file) == before, qPrintable(StateOf(file).describe()));
    } // nor does the destructor write it
    QVERIFY(StateOf(file) == before);
}

void tst_HostileSettings::cdataTakesAValueWithItsEndMarker()
{
    QVERIFY(WriteBytes(file, "<config_root><a><![CDATA[old]]></a></config_root>"));
    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, root, /*readOnly=*/false));
        // Placed unchanged in one section, this value would end it right after the x and leave an
        // unclosed y element, so the file could not be loaded. The test asks only that the value
        // comes back, not in which form it is stored.
        QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("x]]><y>")));
        QVERIFY(partner.Flush());
    }
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, root, /*readOnly=*/true));
    QString value;
    QVERIFY(reader.ReadConfig(QStringLiteral("a"), value));
    QCOMPARE(value, QStringLiteral("x]]><y>"));
}

void tst_HostileSettings::attributeNameThatIsNoXmlNameRefused()
{
    QVERIFY(WriteBytes(file, "<config_root><a/></config_root>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, root, /*readOnly=*/false));
    for (const QString &name : { QString(), QStringLiteral("two words"), QStringLiteral("1st"),
                                 QStringLiteral("a=b"), QStringLiteral("<") })
        QVERIFY2(!partner.WriteAttr(QStringLiteral("a"), name, QStringLiteral("v")),
                 qPrintable(name));
    // A hyphen is allowed after the first character. The accepted write shows that the refusals
    // were about the name and not about the element.
    QVERIFY(partner.WriteAttr(QStringLiteral("a"), QStringLiteral("ok-name"), QStringLiteral("v")));
    QVERIFY(partner.Flush());
    XmlPartner reader;
    // Loading the flushed file shows that no refused name reached it, since each of them would
    // make the tag malformed.
    QVERIFY(reader.Initialize(file, root, /*readOnly=*/true));
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_HostileSettings)
#include "tst_hostilesettings.moc"
