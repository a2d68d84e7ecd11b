// Element paths, element values, text forms of typed values, writes and
// attributes of XmlPartner, and the bytes that a save produces.

#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cmath>
#include <functional>
#include <type_traits>

using namespace XmlTest;

namespace {

// Positions in this text matter as well as its content: elementPosition_data() names lines and
// columns counted from here, so an added line or a changed indent above an element moves the
// expected numbers. The order of children matters too, since first must stay the first child of
// root for the rows with empty path segments.
const char *const kFixture =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<root>\n"
        "    <first>one<x>X</x></first>\n"
        "    <group>\n"
        "        <item>A</item>\n"
        "        <item>B</item>\n"
        "        <inner><deep>D</deep></inner>\n"
        "    </group>\n"
        "    <outer><wrap><leaf>L</leaf></wrap></outer>\n"
        "    <mixed>head<b>bold</b>tail<!-- comment --><?pi data?></mixed>\n"
        "    <cdata><![CDATA[<x> & ]]></cdata>\n"
        "    <ns:item xmlns:ns=\"urn:example\">prefixed</ns:item>\n"
        "    <dotted.name>hidden</dotted.name>\n"
        "    <spaces>  keep  </spaces>\n"
        "    <blank>   </blank>\n"
        "    <empty/>\n"
        "    <attrs num=\"42\" neg=\"-7\" big=\"4294967295\" half=\"0.5\" text=\"hello\"/>\n"
        "</root>\n";

// A pointer to a reader member that takes the path by value and stores its result through the
// reference. It lets one template check the int, unsigned, double and bool readers alike.
template<typename T>
using ElementReader = bool (XmlPartner::*)(QString, T &);
template<typename T>
using AttributeReader = bool (XmlPartner::*)(QString, QString, T &);

// Reads text as a typed value, from an element and, when a reader is given,
// from an attribute: both give expected (for a double with its sign, so that
// "-0" stays negative zero).
template<typename T>
void VerifyTypedRead(const QString &file, const QString &text, T expected,
                     ElementReader<T> readElement, AttributeReader<T> readAttribute)
{
    // The text goes into the markup unescaped, so a row must not hold characters such as < or a
    // quote. The check macros leave a function by a plain return, which is why this helper returns
    // void, and a failure here ends the helper but not its caller.
    QVERIFY(WriteBytes(
            file, "<root><v>" + text.toUtf8() + "</v><e a=\"" + text.toUtf8() + "\"/></root>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("root"), /*readOnly=*/true));
    // For an expected 0 this starts at 1, for an expected -5 at 0. A reader that returns true
    // without storing anything therefore fails the comparison, even where the right result is 0.
    T value = T(!expected); // anything but the expected value
    QVERIFY((partner.*readElement)(QStringLiteral("v"), value));
    QCOMPARE(value, expected);
    // QCOMPARE takes 0.0 and -0.0 as equal, so the sign needs its own check. The constexpr
    // condition leaves it out for bool and the integer types.
    if constexpr (std::is_floating_point_v<T>)
        QCOMPARE(std::signbit(value), std::signbit(expected));
    // readBool() passes a null pointer here, and calling through it would be undefined.
    if (!readAttribute)
        return;
    // The variable holds the expected value by now, so it has to be spoiled again before the
    // attribute reader can prove anything.
    value = T(!expected);
    QVERIFY((partner.*readAttribute)(QStringLiteral("e"), QStringLiteral("a"), value));
    QCOMPARE(value, expected);
    if constexpr (std::is_floating_point_v<T>)
        QCOMPARE(std::signbit(value), std::signbit(expected));
}

} // namespace

// QTest finds the tests through the private slots. A slot whose name ends in _data fills the table
// for the slot of the same name without the ending, and that slot then runs once for each row.
// init() and cleanup() run around each such run, so no row sees files left by another.
class tst_XmlPartnerPaths : public QObject
{
    Q_OBJECT

private:
    // Owned by this object: created in init(), deleted in cleanup() and null in between. Path()
    // dereferences it unchecked, so it may be called only while a test is running.
    QTemporaryDir *dir = nullptr;
    QString Path(const QString &name) const { return dir->filePath(name); }
    // A file holding bytes, opened writable (loaded).
    bool Load(XmlPartner &partner, const QByteArray &bytes,
              const QString &root = QStringLiteral("root"), bool readOnly = false);

private slots:
    void init();
    void cleanup();

    void readConfig_data();
    void readConfig();
    void readingChangesNothing();
    void findTargetElementDirect();
    void elementPosition_data();
    void elementPosition();

    void readBool_data();
    void readBool();
    void readInt_data();
    void readInt();
    void readUInt_data();
    void readUInt();
    void readDouble_data();
    void readDouble();
    void typedReadMissingElement();

    void writeTyped_data();
    void writeTyped();

    void writeConfig_data();
    void writeConfig();
    void writtenValueReadsBackFromFile_data();
    void writtenValueReadsBackFromFile();

    void attributes_data();
    void attributes();
    void attributeWrites();

    void savedBytes_data();
    void savedBytes();
};

// Each call overwrites settings.xml in the current temporary directory, so a second Load() within
// a test starts again from the given bytes. The result is false both when the file can't be
// written and when Initialize() refuses it, so callers wrap it in QVERIFY.
bool tst_XmlPartnerPaths::Load(XmlPartner &partner, const QByteArray &bytes, const QString &root,
                               bool readOnly)
{
    const QString file = Path(QStringLiteral("settings.xml"));
    if (!WriteBytes(file, bytes))
        return false;
    return partner.Initialize(file, root, readOnly);
}

void tst_XmlPartnerPaths::init()
{
    // A new directory for each run. If the check below fails, QTest doesn't go on to the test
    // function itself.
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
}

void tst_XmlPartnerPaths::cleanup()
{
    // Deleting the QTemporaryDir also removes the directory and the files in it.
    delete dir;
    dir = nullptr;
}

// ---------------------------------------------------------------- paths

void tst_XmlPartnerPaths::readConfig_data()
{
    // Column names and types must match the QFETCH lines of readConfig() exactly, as QTest looks
    // them up by name at run time.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("value");

    // The value is the text of the whole subtree: "one" from first itself and "X" from the nested
    // x.
    QTest::newRow("plain name") << "first" << true << "oneX";
    QTest::newRow("nested with /") << "first/x" << true << "X";
    QTest::newRow("nested with .") << "first.x" << true << "X";
    QTest::newRow("/ and . mixed") << "group/inner.deep" << true << "D";
    // The path splits into "" and "x". An empty segment stands for the first child element, here
    // first, and x is then looked up below it.
    QTest::newRow("leading / : first child, then x") << "/x" << true << "X";
    QTest::newRow("leading . : first child, then x") << ".x" << true << "X";
    // The empty segment has already stepped into first, so group is sought there and not below
    // root. A leading separator does not mean "from the root".
    QTest::newRow("leading / : no group below first") << "/group" << false << "";
    QTest::newRow("trailing / : first child of group") << "group/" << true << "A";
    QTest::newRow("trailing . : first child of group") << "group." << true << "A";
    // Splits into outer, "" and leaf. The empty segment steps to wrap, the first child element of
    // outer, and leaf is found there.
    QTest::newRow("double / : any element between") << "outer//leaf" << true << "L";
    QTest::newRow("double . : any element between") << "outer..leaf" << true << "L";
    // Shows that an empty segment takes just the first child and does not search on. Below group
    // that is the item holding A, which has no deep, although the later inner does have one.
    QTest::newRow("double / : nothing below item") << "group//deep" << false << "";
    QTest::newRow("empty path: first child") << "" << true << "oneX";
    // One separator makes two empty segments: the first steps from root to first, the second from
    // first to x.
    QTest::newRow("/ alone: first child's first child") << "/" << true << "X";
    QTest::newRow(". alone: first child's first child") << "." << true << "X";
    // The first two segments lead to x as in the row for "/", and the third finds no child element
    // below x.
    QTest::newRow("// : three empty segments") << "//" << false << "";
    QTest::newRow("duplicates take the first") << "group/item" << true << "A";
    // A, B and D come out with nothing between them, because the line breaks and indentation
    // between the elements are dropped on loading.
    QTest::newRow("nested text concatenated") << "group" << true << "ABD";
    QTest::newRow("mixed content, comment and PI add nothing") << "mixed" << true << "headboldtail";
    QTest::newRow("CDATA is text") << "cdata" << true << "<x> & ";
    QTest::newRow("prefix matched literally") << "ns:item" << true << "prefixed";
    QTest::newRow("local name alone does not match") << "item" << false << "";
    // The full stop splits the name, so the walk looks for an element called dotted. The element
    // dotted.name is in the document but can't be reached by writing its name as a path.
    QTest::newRow("name with full stop: dotted") << "dotted.name" << false << "";
    QTest::newRow("name with full stop: slashed") << "dotted/name" << false << "";
    QTest::newRow("white space in text kept") << "spaces" << true << "  keep  ";
    // The element is found although its value is empty. The returned bool, not the value, tells an
    // empty element from a missing one.
    QTest::newRow("white-space-only text dropped") << "blank" << true << "";
    QTest::newRow("empty element") << "empty" << true << "";
    QTest::newRow("case-sensitive") << "First" << false << "";
    QTest::newRow("missing") << "nope" << false << "";
    QTest::newRow("missing below existing") << "first/nope" << false << "";
    QTest::newRow("missing in the middle") << "nope/x" << false << "";
    QTest::newRow("root element is not named") << "root/first" << false << "";
}

void tst_XmlPartnerPaths::readConfig()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QFETCH(QString, value);

    XmlPartner partner;
    QVERIFY(Load(partner, kFixture, QStringLiteral("root"), true));

    // A missing element must empty the caller's string, not leave it alone. Starting from "junk"
    // makes the difference visible.
    QString got = QStringLiteral("junk");
    QCOMPARE(partner.ReadConfig(path, got), exists);
    QCOMPARE(got, value);

    got = QStringLiteral("junk");
    QCOMPARE(partner.ReadConfigString(path, got), exists);
    QCOMPARE(got, value);

    // Reads leave the caller's path as it was (it is passed by value).
    const QString before = path;
    partner.ReadConfig(path, got);
    QCOMPARE(path, before);
}

void tst_XmlPartnerPaths::readingChangesNothing()
{
    // Opened writable on purpose: if a failed read created the elements it was looking for, they
    // would turn up in the file saved below.
    XmlPartner partner;
    QVERIFY(Load(partner, kFixture));
    QString value;
    // These cover a missing first segment, a missing chain, a missing last segment, empty segments
    // at the start and in the middle, and "1abc", which is no valid XML name and must simply count
    // as not found.
    for (const char *path : { "nope", "nope/x/y", "first/nope", "/group", "//", "a..b", "1abc" })
        QVERIFY(!partner.ReadConfig(QString::fromLatin1(path), value));
    unsigned int u = 1;
    QVERIFY(!partner.ReadAttrUInt(QStringLiteral("n1/n2"), QStringLiteral("a"), u));
    // Flush() writes the file even though nothing was changed, so the comparison is with the saved
    // layout of the fixture and not with its original bytes.
    QVERIFY(partner.Flush());
    QCOMPARE(ReadBytes(Path(QStringLiteral("settings.xml"))), PlainSerialization(Parse(kFixture)));
}

void tst_XmlPartnerPaths::findTargetElementDirect()
{
    // The walk on a document of the caller's own, without creating.
    QDomDocument document = Parse(kFixture);
    const QDomElement root = document.documentElement();
    // This partner is never initialized. With creating switched off, the walk works from the
    // element passed in and needs no loaded file.
    XmlPartner partner;
    QCOMPARE(partner.FindTargetElement(root, QStringLiteral("group/inner/deep"), false).text(),
             QStringLiteral("D"));
    QVERIFY(partner.FindTargetElement(root, QStringLiteral("group/none"), false).isNull());
    // A null string acts like an empty path, that is one empty segment, and yields the first child
    // element.
    QCOMPARE(partner.FindTargetElement(root, QString(), false).tagName(), QStringLiteral("first"));

    // The list is passed by reference and used up by the walk, as the check for an empty list
    // below shows. A caller that needs the segments afterwards must keep a copy.
    QStringList segments { QStringLiteral("group"), QStringLiteral("item") };
    const QDomElement item = partner.GetTargetElement(root, segments, false);
    QCOMPARE(item.text(), QStringLiteral("A"));
    QVERIFY(segments.isEmpty());

    // No segments at all gives a null element, neither the start element nor its first child. An
    // empty path string differs, because it counts as one empty segment.
    QStringList none;
    QVERIFY(partner.GetTargetElement(root, none, false).isNull());
    QStringList one { QStringLiteral("first") };
    // Even with creating allowed, a null start element gives a null result, as there is nothing to
    // attach a new element to.
    QVERIFY(partner.GetTargetElement(QDomElement(), one, true).isNull());
}

void tst_XmlPartnerPaths::elementPosition_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<qint64>("column"); // of the value's first character

    QTest::newRow("first child") << "first" << true << qint64(3) << qint64(12);
    // Eight spaces, <inner> with seven characters and <deep> with six fill 21 columns, so D stands
    // in column 22.
    QTest::newRow("nested, on the line of its parent")
            << "group/inner.deep" << true << qint64(7) << qint64(22);
    QTest::newRow("duplicates take the first") << "group/item" << true << qint64(5) << qint64(15);
    // There is no first character to point at, so the position is the one just behind the tag:
    // four spaces and the eight characters of <empty/> lead to column 13.
    QTest::newRow("empty element") << "empty" << true << qint64(16) << qint64(13);
    QTest::newRow("missing") << "nope" << false << qint64(0) << qint64(0);
    // elementPosition() first writes this element in memory. It exists in the document but has no
    // place in the file, so it is reported like a missing one, with zeros.
    QTest::newRow("written, not read") << "added" << false << qint64(0) << qint64(0);
}

void tst_XmlPartnerPaths::elementPosition()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(qint64, line);
    QFETCH(qint64, column);

    XmlPartner partner;
    QVERIFY(Load(partner, kFixture, QStringLiteral("root"), true));
    // The write succeeds although the partner was opened read-only, since it changes just the
    // document in memory.
    QVERIFY(partner.WriteConfig(QStringLiteral("added"), QStringLiteral("1")));
    // With -1 as the start value, the zeros expected for a failed lookup must really have been
    // stored.
    qint64 gotLine = -1;
    qint64 gotColumn = -1;
    QCOMPARE(partner.elementPosition(path, gotLine, gotColumn), found);
    QCOMPARE(gotLine, line);
    QCOMPARE(gotColumn, column);
}

// ---------------------------------------------------------------- typed reads

void tst_XmlPartnerPaths::readBool_data()
{
    // The rows follow one rule: the text is read as an unsigned int, and any result other than 0
    // is true. Text that doesn't parse counts as 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("0") << "0" << false;
    // The word is not a number, so it reads as false just like "false" does. Files must use 1 or
    // another nonzero number for true.
    QTest::newRow("true") << "true" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("-1 (not an unsigned int)") << "-1" << false;
    QTest::newRow("4294967295") << "4294967295" << true;
    // One more than an unsigned int can hold, so the conversion fails and gives 0. It is not cut
    // down to the lower 32 bits.
    QTest::newRow("4294967296 (out of range)") << "4294967296" << false;
    QTest::newRow("007") << "007" << true;
}

void tst_XmlPartnerPaths::readBool()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    // No attribute form for bool.
    VerifyTypedRead<bool>(Path(QStringLiteral("settings.xml")), text, expected,
                          &XmlPartner::ReadConfigBool, nullptr);
}

void tst_XmlPartnerPaths::readInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("max") << "2147483647" << INT_MAX;
    QTest::newRow("min") << "-2147483648" << INT_MIN;
    // Out of range gives 0, neither the nearest limit nor a wrapped value. The reader still
    // returns true, as VerifyTypedRead() demands for each row: the result tells that the element
    // exists, not that its text was a number.
    QTest::newRow("max+1") << "2147483648" << 0;
    QTest::newRow("min-1") << "-2147483649" << 0;
    QTest::newRow("-5") << "-5" << -5;
    QTest::newRow("+5") << "+5" << 5;
    QTest::newRow("not a number") << "abc" << 0;
    // The text must be a number as a whole; the leading 12 is not used.
    QTest::newRow("trailing junk") << "12abc" << 0;
    QTest::newRow("hex is not base 10") << "0x10" << 0;
    QTest::newRow("exponent") << "1e3" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_XmlPartnerPaths::readInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    VerifyTypedRead<int>(Path(QStringLiteral("settings.xml")), text, expected,
                         &XmlPartner::ReadConfigInt, &XmlPartner::ReadAttrInt);
}

void tst_XmlPartnerPaths::readUInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("expected");
    QTest::newRow("max") << "4294967295" << 4294967295u;
    QTest::newRow("max+1") << "4294967296" << 0u;
    // A minus sign makes the conversion fail, so the result is 0 and not 4294967295.
    QTest::newRow("-1") << "-1" << 0u;
    QTest::newRow("0") << "0" << 0u;
    QTest::newRow("007") << "007" << 7u;
    QTest::newRow("not a number") << "x" << 0u;
    QTest::newRow("fraction") << "1.5" << 0u;
}

void tst_XmlPartnerPaths::readUInt()
{
    QFETCH(QString, text);
    QFETCH(uint, expected);
    VerifyTypedRead<unsigned int>(Path(QStringLiteral("settings.xml")), text, expected,
                                  &XmlPartner::ReadConfigUInt, &XmlPartner::ReadAttrUInt);
}

void tst_XmlPartnerPaths::readDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.5") << "0.5" << 0.5;
    QTest::newRow("0.333333") << "0.333333" << 0.333333;
    QTest::newRow("1e+06") << "1e+06" << 1e6;
    QTest::newRow("1e-05") << "1e-05" << 1e-5;
    // Equal to 0.0 in a plain comparison, so this row depends on the sign check in
    // VerifyTypedRead().
    QTest::newRow("-0") << "-0" << -0.0;
    QTest::newRow("-2.5") << "-2.5" << -2.5;
    // The decimal point is the full stop. The text is rejected as a whole and gives 0, not 1.
    QTest::newRow("comma is not a decimal point") << "1,5" << 0.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void tst_XmlPartnerPaths::readDouble()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    VerifyTypedRead<double>(Path(QStringLiteral("settings.xml")), text, expected,
                            &XmlPartner::ReadConfigDouble, &XmlPartner::ReadAttrDouble);
}

void tst_XmlPartnerPaths::typedReadMissingElement()
{
    XmlPartner partner;
    QVERIFY(Load(partner, "<root><v>5</v></root>", QStringLiteral("root"), true));
    // The variables start with something other than the type's zero, because each reader has to
    // reset its output when the element is missing. Callers can't set a default beforehand and
    // expect it to survive a failed read.
    bool b = true;
    int i = 7;
    unsigned int u = 7;
    double d = 7;
    QString s = QStringLiteral("junk");
    QVERIFY(!partner.ReadConfigBool(QStringLiteral("missing"), b));
    QVERIFY(!partner.ReadConfigInt(QStringLiteral("missing"), i));
    QVERIFY(!partner.ReadConfigUInt(QStringLiteral("missing"), u));
    QVERIFY(!partner.ReadConfigDouble(QStringLiteral("missing"), d));
    QVERIFY(!partner.ReadConfig(QStringLiteral("missing"), s));
    QCOMPARE(b, false);
    QCOMPARE(i, 0);
    QCOMPARE(u, 0u);
    QCOMPARE(d, 0.0);
    QCOMPARE(s, QString());
}

// ---------------------------------------------------------------- typed writes

void tst_XmlPartnerPaths::writeTyped_data()
{
    QTest::addColumn<QString>("kind");
    // One double column serves all four kinds. Each int and unsigned int value fits a double
    // exactly, so the casts back in writeTyped() lose nothing.
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("bool true") << "bool" << 1.0 << "1";
    QTest::newRow("bool false") << "bool" << 0.0 << "0";
    QTest::newRow("int -5") << "int" << -5.0 << "-5";
    QTest::newRow("int 42") << "int" << 42.0 << "42";
    QTest::newRow("int max") << "int" << double(INT_MAX) << "2147483647";
    QTest::newRow("int min") << "int" << double(INT_MIN) << "-2147483648";
    QTest::newRow("uint 0") << "uint" << 0.0 << "0";
    QTest::newRow("uint max") << "uint" << double(UINT_MAX) << "4294967295";
    QTest::newRow("double 0.5") << "double" << 0.5 << "0.5";
    // Doubles are written with six significant digits, so the text holds less than the number in
    // memory.
    QTest::newRow("double 1/3") << "double" << 1.0 / 3.0 << "0.333333";
    // The exponent form starts where the decimal exponent reaches 6 or falls below -4. So 123456
    // (exponent 5) and 0.0001 (exponent -4) stay plain, while 1e6 and 1e-5 don't.
    QTest::newRow("double 1e6") << "double" << 1e6 << "1e+06";
    QTest::newRow("double 1e-5") << "double" << 1e-5 << "1e-05";
    QTest::newRow("double 1e-4") << "double" << 1e-4 << "0.0001";
    QTest::newRow("double 123456") << "double" << 123456.0 << "123456";
    // Six digits keep 1.23456 and the next digit, 7, rounds it up to 1.23457.
    QTest::newRow("double 1234567") << "double" << 1234567.0 << "1.23457e+06";
    QTest::newRow("double 2.0") << "double" << 2.0 << "2";
    QTest::newRow("double -2.5") << "double" << -2.5 << "-2.5";
    QTest::newRow("double 0") << "double" << 0.0 << "0";
    QTest::newRow("double -0") << "double" << -0.0 << "-0";
    // An exact decimal tie: C's %g rounds half to even.
    QTest::newRow("double 4913965 (tie)") << "double" << 4913965.0 << "4.91396e+06";
    QTest::newRow("double 1e300") << "double" << 1e300 << "1e+300";
}

void tst_XmlPartnerPaths::writeTyped()
{
    QFETCH(QString, kind);
    QFETCH(double, number);
    QFETCH(QString, text);

    XmlPartner partner;
    QVERIFY(Load(partner, "<root/>"));
    // Neither values nor v exists in the empty root, so the first write has to create both.
    const QString path = QStringLiteral("values/v");
    const QString attr = QStringLiteral("a");
    if (kind == QLatin1String("bool")) {
        QVERIFY(partner.WriteConfigBool(path, number != 0));
        // Starts as the opposite of the expected value, so a read that stores nothing is noticed.
        bool back = number == 0;
        QVERIFY(partner.ReadConfigBool(path, back));
        QCOMPARE(back, number != 0);
    } else if (kind == QLatin1String("int")) {
        QVERIFY(partner.WriteConfigInt(path, int(number)));
        QVERIFY(partner.WriteAttrInt(path, attr, int(number)));
        int back = 1;
        QVERIFY(partner.ReadConfigInt(path, back));
        QCOMPARE(back, int(number));
        back = 1;
        QVERIFY(partner.ReadAttrInt(path, attr, back));
        QCOMPARE(back, int(number));
    } else if (kind == QLatin1String("uint")) {
        QVERIFY(partner.WriteConfigUInt(path, unsigned(number)));
        QVERIFY(partner.WriteAttrUInt(path, attr, unsigned(number)));
        unsigned int back = 1;
        QVERIFY(partner.ReadConfigUInt(path, back));
        QCOMPARE(back, unsigned(number));
        back = 1;
        QVERIFY(partner.ReadAttrUInt(path, attr, back));
        QCOMPARE(back, unsigned(number));
    } else {
        QVERIFY(partner.WriteConfigDouble(path, number));
        QVERIFY(partner.WriteAttrDouble(path, attr, number));
        double back = 1;
        QVERIFY(partner.ReadConfigDouble(path, back));
        // Compared with the number the text stands for, not with the one written: 1/3 is stored as
        // 0.333333 and can't come back as 1/3. The sign does survive, even for -0.
        QCOMPARE(back, text.toDouble());
        QCOMPARE(std::signbit(back), std::signbit(number));
    }

    QString written;
    QVERIFY(partner.ReadConfig(path, written));
    QCOMPARE(written, text);
    // Bool has no attribute form, so for that kind there is no attribute to read.
    if (kind != QLatin1String("bool")) {
        QVERIFY(partner.ReadAttr(path, attr, written));
        QCOMPARE(written, text);
    }

    // And in the file, written anew.
    const auto write = [&](XmlPartner &p) {
        // Repeats the write of this row on whatever partner it is given and passes on whether it
        // succeeded. For the numeric kinds the attribute is written only if the element was.
        if (kind == QLatin1String("bool"))
            return p.WriteConfigBool(path, number != 0);
        if (kind == QLatin1String("int"))
            return p.WriteConfigInt(path, int(number)) && p.WriteAttrInt(path, attr, int(number));
        if (kind == QLatin1String("uint"))
            return p.WriteConfigUInt(path, unsigned(number))
                    && p.WriteAttrUInt(path, attr, unsigned(number));
        return p.WriteConfigDouble(path, number) && p.WriteAttrDouble(path, attr, number);
    };
    // A file of its own, since partner still has settings.xml loaded along with its unsaved
    // changes.
    const QString file = Path(QStringLiteral("fresh.xml"));
    QVERIFY(WriteBytes(file, "<root/>"));
    QCOMPARE(WriteSaveReopenRead(file, QStringLiteral("root"), write, path), text);
    if (kind != QLatin1String("bool"))
        QCOMPARE(WriteSaveReopenRead(file, QStringLiteral("root"), write, path, attr), text);
}

// ---------------------------------------------------------------- writes

void tst_XmlPartnerPaths::writeConfig_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    // readBack is the text of the whole element after the write, including parts the write left
    // alone. The last column holds the expected document without regard to layout, because
    // writeConfig() parses and serializes it before comparing.
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QByteArray>("expected");

    // Just the leading text node is exchanged. The b element behind it stays, so the value reads
    // back as "newx" and not as the "new" that was written.
    QTest::newRow("first child text replaced")
            << QByteArray("<root><w>old<b>x</b></w></root>") << "w"
            << "new"
            << "newx" << QByteArray("<root><w>new<b>x</b></w></root>");
    // When the first child is no text, nothing is replaced and the value is added at the end. Old
    // text further back stays, giving "x", "tail" and "new" in a row, and the next two rows show
    // the same for a comment and a processing instruction.
    QTest::newRow("first child element: appended")
            << QByteArray("<root><w><b>x</b>tail</w></root>") << "w"
            << "new"
            << "xtailnew" << QByteArray("<root><w><b>x</b>tailnew</w></root>");
    QTest::newRow("first child comment: appended")
            << QByteArray("<root><w><!--c-->old</w></root>") << "w"
            << "new"
            << "oldnew" << QByteArray("<root><w><!--c-->oldnew</w></root>");
    QTest::newRow("first child PI: appended")
            << QByteArray("<root><w><?p d?>old</w></root>") << "w"
            << "new"
            << "oldnew" << QByteArray("<root><w><?p d?>oldnew</w></root>");
    // CDATA counts as text here, and the section keeps its kind with the new content.
    QTest::newRow("first child CDATA replaced")
            << QByteArray("<root><w><![CDATA[old]]>more</w></root>") << "w"
            << "new"
            << "newmore" << QByteArray("<root><w><![CDATA[new]]>more</w></root>");
    QTest::newRow("empty element") << QByteArray("<root><w/></root>") << "w"
                                   << "new"
                                   << "new" << QByteArray("<root><w>new</w></root>");
    QTest::newRow("duplicates: the first")
            << QByteArray("<root><w>1</w><w>2</w></root>") << "w"
            << "new"
            << "new" << QByteArray("<root><w>new</w><w>2</w></root>");
    // Both separators work for creating as well, and the new chain goes behind the existing w.
    QTest::newRow("missing chain created in path order")
            << QByteArray("<root><w/></root>") << "a/b.c"
            << "new"
            << "new" << QByteArray("<root><w/><a><b><c>new</c></b></a></root>");
    // The existing a is used again and just b is created, behind z, rather than a second a being
    // added.
    QTest::newRow("partial chain: after existing children")
            << QByteArray("<root><a><z/></a></root>") << "a/b"
            << "new"
            << "new" << QByteArray("<root><a><z/><b>new</b></a></root>");
    QTest::newRow("leading separator") << QByteArray("<root><w><x>old</x></w></root>") << "/x"
                                       << "new"
                                       << "new" << QByteArray("<root><w><x>new</x></w></root>");
    QTest::newRow("empty path: first child") << QByteArray("<root><w>old</w><v/></root>") << ""
                                             << "new"
                                             << "new" << QByteArray("<root><w>new</w><v/></root>");
    QTest::newRow("trailing separator below an element with children")
            << QByteArray("<root><w><x/></w></root>") << "w/"
            << "new"
            << "new" << QByteArray("<root><w><x>new</x></w></root>");
    // Reading gives back the characters as written; the escapes exist in the file alone.
    QTest::newRow("markup characters escaped")
            << QByteArray("<root/>") << "w"
            << "a<b&c>\"d'"
            << "a<b&c>\"d'" << QByteArray("<root><w>a&lt;b&amp;c&gt;\"d'</w></root>");
    QTest::newRow("prefixed name created literally")
            << QByteArray("<root/>") << "ns:w"
            << "new"
            << "new" << QByteArray("<root><ns:w>new</ns:w></root>");
}

void tst_XmlPartnerPaths::writeConfig()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    QFETCH(QByteArray, expected);

    XmlPartner partner;
    QVERIFY(Load(partner, initial));
    const QString file = Path(QStringLiteral("settings.xml"));
    // Taken after Load(), which itself writes the file, so that a later difference can come only
    // from WriteConfig().
    const FileState before = StateOf(file);

    QVERIFY(partner.WriteConfig(path, value));
    QString got;
    QVERIFY(partner.ReadConfig(path, got));
    QCOMPARE(got, readBack);

    // Nothing reaches the file before it is saved.
    QVERIFY(StateOf(file) == before);

    QVERIFY(partner.Flush());
    // The expected bytes pass through the same serialization, so the rows describe content. The
    // layout itself is pinned down by the literal bytes in savedBytes_data().
    QCOMPARE(ReadBytes(file), PlainSerialization(Parse(expected)));

    // WriteConfigString is the same operation.
    XmlPartner second;
    // Puts the initial bytes back over the file saved above, so both write methods start from the
    // same document.
    QVERIFY(Load(second, initial));
    QVERIFY(second.WriteConfigString(path, value));
    QVERIFY(second.Flush());
    QCOMPARE(ReadBytes(file), PlainSerialization(Parse(expected)));
}

void tst_XmlPartnerPaths::writtenValueReadsBackFromFile_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reloaded");
    QTest::newRow("plain") << "hello"
                           << "hello";
    // The value already looks escaped, yet it must return character by character: &amp; has to
    // come back as those five characters and not as a single &.
    QTest::newRow("markup") << "<a href=\"x\">&amp;</a>"
                            << "<a href=\"x\">&amp;</a>";
    QTest::newRow("outer spaces kept") << "  x  "
                                       << "  x  ";
    QTest::newRow("non-ASCII") << QString::fromUtf8("äöü € 日本")
                               << QString::fromUtf8("äöü € 日本");
    QTest::newRow("line feed") << "a\nb"
                               << "a\nb";
    // White-space-only text is dropped on loading.
    QTest::newRow("white space only is dropped on reload") << "   "
                                                           << "";
}

void tst_XmlPartnerPaths::writtenValueReadsBackFromFile()
{
    QFETCH(QString, value);
    QFETCH(QString, reloaded);
    const QString file = Path(QStringLiteral("settings.xml"));
    const QString root = QStringLiteral("root");
    const QString path = QStringLiteral("a/b");
    const QString attribute = QStringLiteral("attr");
    QVERIFY(WriteBytes(file, "<root/>"));
    // The first write creates a and b, and the value is read after the file has been loaded again,
    // so loss on saving or loading shows up here.
    QCOMPARE(WriteSaveReopenRead(
                     file, root, [&](XmlPartner &p) { return p.WriteConfig(path, value); }, path),
             reloaded);
    // Attribute values keep every character, white space only included.
    QCOMPARE(WriteSaveReopenRead(
                     file, root, [&](XmlPartner &p) { return p.WriteAttr(path, attribute, value); },
                     path, attribute),
             value);
}

// ---------------------------------------------------------------- attributes

void tst_XmlPartnerPaths::attributes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("text");

    QTest::newRow("present") << "attrs"
                             << "text" << true << "hello";
    // The result tells whether the element exists. A missing attribute on an existing element
    // still gives true with an empty value, so callers can't detect it by the returned bool.
    QTest::newRow("element there, attribute missing") << "attrs"
                                                      << "none" << true << "";
    QTest::newRow("element missing") << "nope"
                                     << "text" << false << "";
    QTest::newRow("number") << "attrs"
                            << "num" << true << "42";
    QTest::newRow("namespace declaration is a plain attribute")
            << "ns:item"
            << "xmlns:ns" << true << "urn:example";
}

void tst_XmlPartnerPaths::attributes()
{
    QFETCH(QString, path);
    QFETCH(QString, attribute);
    QFETCH(bool, exists);
    QFETCH(QString, text);

    XmlPartner partner;
    QVERIFY(Load(partner, kFixture, QStringLiteral("root"), true));
    QString value = QStringLiteral("junk");
    QCOMPARE(partner.ReadAttr(path, attribute, value), exists);
    QCOMPARE(value, text);
    value = QStringLiteral("junk");
    QCOMPARE(partner.ReadAttrString(path, attribute, value), exists);
    QCOMPARE(value, text);

    // None of the rows expects 5, so each reader must overwrite its variable, also for a missing
    // element or attribute.
    int i = 5;
    unsigned int u = 5;
    double d = 5;
    QCOMPARE(partner.ReadAttrInt(path, attribute, i), exists);
    QCOMPARE(partner.ReadAttrUInt(path, attribute, u), exists);
    QCOMPARE(partner.ReadAttrDouble(path, attribute, d), exists);
    // For "hello" and for an empty text these conversions give 0, which is what the readers must
    // store while still reporting the element as present.
    QCOMPARE(i, text.toInt());
    QCOMPARE(u, text.toUInt());
    QCOMPARE(d, text.toDouble());
}

void tst_XmlPartnerPaths::attributeWrites()
{
    const QString file = Path(QStringLiteral("settings.xml"));
    const QString root = QStringLiteral("root");
    const QString e = QStringLiteral("e");
    QVERIFY(WriteBytes(file, "<root><e a=\"old\"/></root>"));

    using Write = std::function<bool(XmlPartner &)>;
    // A write to perform, together with the place to look afterwards and the text expected there.
    struct Case
    {
        Write write;
        QString path;
        QString attribute;
        QString expected;
    };
    // The lambdas hold e by reference, so it must outlive this list, as it does by being declared
    // earlier in the function.
    const QList<Case> cases {
        { [&](XmlPartner &p) { return p.WriteAttr(e, QStringLiteral("a"), QStringLiteral("new")); },
          e, QStringLiteral("a"), QStringLiteral("new") },
        { [&](XmlPartner &p) {
             return p.WriteAttrString(e, QStringLiteral("s"), QStringLiteral("<&\">"));
         },
          e, QStringLiteral("s"), QStringLiteral("<&\">") },
        { [&](XmlPartner &p) { return p.WriteAttrDouble(e, QStringLiteral("d"), 1e6); }, e,
          QStringLiteral("d"), QStringLiteral("1e+06") },
        { [&](XmlPartner &p) { return p.WriteAttrInt(e, QStringLiteral("i"), -3); }, e,
          QStringLiteral("i"), QStringLiteral("-3") },
        { [&](XmlPartner &p) { return p.WriteAttrUInt(e, QStringLiteral("u"), 4294967295u); }, e,
          QStringLiteral("u"), QStringLiteral("4294967295") },
        { [&](XmlPartner &p) {
             // Neither new nor chain exists beforehand, so writing an attribute also creates the
             // elements on its path.
             return p.WriteAttr(QStringLiteral("new/chain"), QStringLiteral("x"),
                                QStringLiteral("1"));
         },
          QStringLiteral("new/chain"), QStringLiteral("x"), QStringLiteral("1") },
    };
    // The cases share one file and run one after another, each on what the previous ones saved.
    // The second loop relies on this.
    for (const Case &c : cases)
        QCOMPARE(WriteSaveReopenRead(file, root, c.write, c.path, c.attribute), c.expected);

    // Every value is still there, side by side, and the new chain has no text.
    const Write none = [](XmlPartner &) { return true; };
    for (const Case &c : cases)
        QCOMPARE(WriteSaveReopenRead(file, root, none, c.path, c.attribute), c.expected);
    QCOMPARE(WriteSaveReopenRead(file, root, none, QStringLiteral("new/chain")), QString());
}

// ---------------------------------------------------------------- saved bytes

void tst_XmlPartnerPaths::savedBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");

    // The input has CRLF, double quotes and no indentation; the saved form has a bare line feed,
    // single quotes in the declaration, four spaces for each level and a line feed at the end.
    QTest::newRow("declaration, indentation 4")
            << QByteArray("<?xml version=\"1.0\" "
                          "encoding=\"utf-8\"?>\r\n<root><a>1</a><b><c>2</c></b></root>")
            << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n<root>\n    <a>1</a>\n    <b>\n"
                          "        <c>2</c>\n    </b>\n</root>\n");
    // No declaration is added when the file had none, and the two non-ASCII characters stay as raw
    // UTF-8 bytes instead of becoming character references.
    QTest::newRow("no declaration: UTF-8, no BOM")
            << QByteArray("<root><a>\xc3\xa9\xe2\x82\xac</a></root>")
            << QByteArray("<root>\n    <a>\xc3\xa9\xe2\x82\xac</a>\n</root>\n");
    // The three leading bytes are gone after saving, and the declaration isn't given an encoding
    // it didn't have.
    QTest::newRow("BOM in the file is not written back")
            << QByteArray("\xef\xbb\xbf<?xml version=\"1.0\"?><root/>")
            << QByteArray("<?xml version='1.0'?>\n<root/>\n");
    // Expected value and second check in savedBytes() are the same here, so this row leans on
    // PlainSerialization(); the rows above spell the bytes out.
    QTest::newRow("the fixture") << QByteArray(kFixture) << PlainSerialization(Parse(kFixture));
}

void tst_XmlPartnerPaths::savedBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    XmlPartner partner;
    QVERIFY(Load(partner, file));
    QVERIFY(partner.Flush());
    const QByteArray bytes = ReadBytes(Path(QStringLiteral("settings.xml")));
    QCOMPARE(bytes, saved);
    // Ties the helper to the literal bytes. Other tests here compare saved files with
    // PlainSerialization() alone, so this check keeps the helper from drifting away from the real
    // format.
    QCOMPARE(bytes, PlainSerialization(Parse(file)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_XmlPartnerPaths)
#include "tst_xmlpartner_paths.moc"
