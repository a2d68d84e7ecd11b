// Descriptions are broken into lines that fit the description label.
#include "linebreaks.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

// The rows give widths in characters, and one advance, measured once in initTestCase(), turns them
// into pixels. breaks() can therefore compare exact results. linesFitWithoutSpaces() uses texts
// holding characters whose width is not checked there, so it tests what must hold for the lines
// instead of fixed break positions.
class tst_LineBreaks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void breaks_data();
    void breaks();
    void linesFitWithoutSpaces_data();
    void linesFitWithoutSpaces();

private:
    QFont font;
    int advance = 0;
};

void tst_LineBreaks::initTestCase()
{
    // Every character of a monospace font is one advance wide, so widths can
    // be given in characters.
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(font);
    advance = metrics.horizontalAdvance(QLatin1Char('x'));
    // An advance of 0 would turn the width of every row into 0. A failure in initTestCase() keeps
    // QTest from running the test functions, which all rely on this value.
    QVERIFY(advance > 0);
    for (const char c : QByteArray("abcdefghijklmnopqrstuvwxyz .:0123456789"))
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char(c)), advance);
}

void tst_LineBreaks::breaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widthInCharacters");
    QTest::addColumn<QString>("expected");

    QTest::newRow("three words, each line starts with its space")
            << "abc def ghi" << 5 << "abc\n def\n ghi";
    QTest::newRow("text that fits is unchanged") << "abc def" << 10 << "abc def";
    QTest::newRow("running width equal to the wrap width does not break")
            << "abcde" << 5 << "abcde";
    // "ab.c" is 4 wide and "d" would make it 5, so the break goes before the stop, the last break
    // point passed. ".cd " is 4 wide again, and "e" sends " ef" to a line of its own.
    QTest::newRow("full stop is a break point") << "ab.cd ef" << 4 << "ab\n.cd\n ef";
    QTest::newRow("numbered items start paragraphs")
            << "Tools: 1. Cut 2. Join" << 100 << "Tools: \n\n1. Cut \n\n2. Join";
    QTest::newRow("item number as first character gets no breaks")
            << "1. First" << 100 << "1. First";
    QTest::newRow("two-digit number split before its last digit")
            << "Item 12. done" << 100 << "Item 1\n\n2. done";
    QTest::newRow("decimal number is taken for an item")
            << "Ratio 2.5 here" << 100 << "Ratio \n\n2.5 here";
    // The line "1.cde" holds five characters at a width of 4: only ".cde" counts, which fills the
    // width exactly, and "f" goes over it.
    QTest::newRow("digit is not measured, its full stop starts the line")
            << "ab 1.cdef" << 4 << "ab \n\n1.cde\nf";
    // If the line feed restarted the running width, "cd ef" would be exactly 5 wide and stay
    // whole.
    QTest::newRow("existing line feed is measured and no break point")
            << "ab\ncd ef" << 5 << "ab\ncd\n ef";
    // The NUL is appended as a QChar because a plain literal would end at it. The eleven
    // characters behind it stay unbroken although the width is 5.
    QTest::newRow("walk ends at the first NUL")
            << QStringLiteral("abc def") + QChar(0) + QStringLiteral("ghi jkl mno") << 5
            << QStringLiteral("abc\n def") + QChar(0) + QStringLiteral("ghi jkl mno");
    QTest::newRow("first word wider than the label breaks inside it")
            << "abcdefgh ij" << 5 << "abcde\nfgh\n ij";
    QTest::newRow("text without spaces breaks before the overflowing character")
            << "abcdefghijkl" << 5 << "abcde\nfghij\nkl";
    QTest::newRow("address breaks at its full stops")
            << "see www.example.com/path" << 12 << "see www\n.example\n.com/path";
    QTest::newRow("character wider than the label stays alone") << "abc" << 0 << "a\nb\nc";
    QTest::newRow("empty text") << "" << 5 << "";
}

void tst_LineBreaks::breaks()
{
    QFETCH(QString, text);
    QFETCH(int, widthInCharacters);
    QFETCH(QString, expected);

    insertLineBreaks(text, font, widthInCharacters * advance);
    QCOMPARE(text, expected);
}

void tst_LineBreaks::linesFitWithoutSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QStringLiteral(
            "这是一个没有空格的很长的中文句子用来测试换行是否正常结束");
    QTest::newRow("Japanese") << QStringLiteral(
            "これはスペースのない長い日本語の文章で折り返しを確かめます");
    QTest::newRow("long address") << QStringLiteral(
            "https://store.example.com/buy?product=brightwater&campaign=winter");
}

void tst_LineBreaks::linesFitWithoutSpaces()
{
    QFETCH(QString, text);
    const int width = 8 * advance;
    QString wrapped = text;
    insertLineBreaks(wrapped, font, width);

    QString withoutBreaks = wrapped;
    withoutBreaks.remove(QLatin1Char('\n'));
    QCOMPARE(withoutBreaks, text); // only line feeds are added
    const QFontMetrics metrics(font);
    for (const QString &line : wrapped.split(QLatin1Char('\n'))) {
        int lineWidth = 0;
        for (const QChar c : line)
            lineWidth += metrics.horizontalAdvance(c);
        // A single character may be wider than the label, since no break can make it narrower.
        QVERIFY2(lineWidth <= width || line.size() == 1, qPrintable(line));
    }
    // The check above would also pass if nothing had needed a break. At one advance each, the 28
    // Chinese characters already take four lines of 8.
    QVERIFY(wrapped.count(QLatin1Char('\n')) >= 2);
}

QTEST_MAIN(tst_LineBreaks)
#include "tst_linebreaks.moc"
