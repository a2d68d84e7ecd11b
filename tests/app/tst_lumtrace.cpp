/*
 * Pins down the exact bytes that LumTrace puts on standard output. Each test opens a
 * StdoutCapture, calls LumTrace and takes the bytes with finish() before comparing them. Together
 * the tests fix that long text keeps its first 10239 bytes, that arguments are not read as
 * formats, that calls follow each other without a separator, and that a QString format gives the
 * same UTF-8 as an eight-bit one.
 */
#include "lumtrace.h"
#include "stdoutcapture.h"

#include <QtTest>

class tst_LumTrace : public QObject
{
    Q_OBJECT

private slots:
    void cutsTextToBufferSize_data();
    void cutsTextToBufferSize();
    void writesPercentFromArgumentLiterally();
    void addsNothingBetweenCalls();
    void unicodeFormatWritesUtf8_data();
    void unicodeFormatWritesUtf8();
};

namespace {

// One less than the 10240 bytes that the rows below call the buffer size.
constexpr int MaxTraceBytes = 10239;

// Text whose every position differs from its neighbours, so a cut at the
// wrong end or at the wrong length shows.
QByteArray patternText(int length)
{
    QByteArray text(length, '\0');
    // Runs from a to z and starts again, so position 26 holds an a. There is no percent sign in
    // it, which lets the same text serve as a format.
    for (int i = 0; i < length; ++i)
        text[i] = char('a' + i % 26);
    return text;
}

} // namespace

void tst_LumTrace::cutsTextToBufferSize_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("asFormat");

    // Of the lengths 10238, 10239, 10240 and 20480, the first two must come out whole and the
    // others as 10239 bytes.
    QTest::newRow("argument, one below the limit") << MaxTraceBytes - 1 << false;
    QTest::newRow("argument, at the limit") << MaxTraceBytes << false;
    QTest::newRow("argument, buffer size") << MaxTraceBytes + 1 << false;
    QTest::newRow("argument, twice the buffer") << 2 * (MaxTraceBytes + 1) << false;
    QTest::newRow("format, at the limit") << MaxTraceBytes << true;
    QTest::newRow("format, buffer size") << MaxTraceBytes + 1 << true;
}

void tst_LumTrace::cutsTextToBufferSize()
{
    QFETCH(int, length);
    QFETCH(bool, asFormat);
    const QByteArray text = patternText(length);

    StdoutCapture capture;
    QVERIFY(capture.isActive());
    if (asFormat)
        LumTrace(text.constData());
    else
        LumTrace("%s", text.constData());
    const QByteArray written = capture.finish();

    QCOMPARE(written.size(), qMin(length, MaxTraceBytes));
    // The front of the text is what must be kept.
    QCOMPARE(written, text.left(MaxTraceBytes));
}

void tst_LumTrace::writesPercentFromArgumentLiterally()
{
    StdoutCapture capture;
    QVERIFY(capture.isActive());
    LumTrace("[%s] %d", "100%d done %s", 7);
    const QByteArray written = capture.finish();

    // The %d and %s inside the argument stay as they are; only the format's own places are filled,
    // the last one with 7.
    QCOMPARE(written, QByteArray("[100%d done %s] 7"));
}

void tst_LumTrace::addsNothingBetweenCalls()
{
    StdoutCapture capture;
    QVERIFY(capture.isActive());
    LumTrace("first=%d", 1);
    // The second call goes through the QString overload, so the two overloads must also keep their
    // order in the output.
    LumTrace(QStringLiteral(" second=%s"), "two");
    const QByteArray written = capture.finish();

    QCOMPARE(written, QByteArray("first=1 second=two"));
}

void tst_LumTrace::unicodeFormatWritesUtf8_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("latin letters") << QString::fromUtf8("Grüße %d|%s|%.2f|%c")
                                   << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                 "e 42|zw\xc3\xb6lf|2.50|x");
    QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xf0\x9f\x8e\xac %d|%s|%.2f|%c")
            << QByteArray("\xf0\x9f\x8e\xac 42|zw\xc3\xb6lf|2.50|x");
    // The limit counts bytes of UTF-8, so a two-byte letter may be cut in half.
    QTest::newRow("cut inside a letter")
            << QString(6000, QChar(0x00e9))
            << QByteArray("\xc3\xa9").repeated(5119) + QByteArray("\xc3");
}

void tst_LumTrace::unicodeFormatWritesUtf8()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, expected);
    // The row that cuts a letter has 6000 letters of two bytes, 12000 in all. The limit of 10239
    // holds 5119 whole letters, 10238 bytes, and the first byte of the next. It has no
    // conversions, so the arguments go unused.
    const QByteArray utf8 = format.toUtf8();

    StdoutCapture capture;
    QVERIFY(capture.isActive());
    LumTrace(format, 42, "zw\xc3\xb6lf", 2.5, 'x');
    const QByteArray written = capture.finish();

    // Opened only after the first capture has finished, so each holds the output of one call.
    StdoutCapture eightBitCapture;
    QVERIFY(eightBitCapture.isActive());
    LumTrace(utf8.constData(), 42, "zw\xc3\xb6lf", 2.5, 'x');
    const QByteArray writtenByEightBit = eightBitCapture.finish();

    QCOMPARE(written, expected);
    QCOMPARE(written, writtenByEightBit);
}

QTEST_GUILESS_MAIN(tst_LumTrace)
#include "tst_lumtrace.moc"
