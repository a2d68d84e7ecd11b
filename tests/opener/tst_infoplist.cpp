#include "infoplist.h"

#include <QTest>

class tst_InfoPlist : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
};

void tst_InfoPlist::value_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");

    const QByteArray head =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    const QByteArray tail = "</dict>\n</plist>\n";
    QTest::newRow("string entry among others") << head
                    + "  <key>CFBundleName</key>\n  <string>Disc Forge</string>\n"
                      "  <key>CFBundleVersion</key>\n  <integer>3</integer>\n"
                      "  <key>CFBundleExecutable</key>\n  <string>DiscForge</string>\n"
                    + tail << QStringLiteral("DiscForge");
    QTest::newRow("entities and non-ASCII")
            << head + "<key>CFBundleExecutable</key><string>Disc &amp; Wéaver</string>" + tail
            << QStringLiteral("Disc & Wéaver");
    QTest::newRow("only in a nested dictionary") << head
                    + "<key>Inner</key><dict><key>CFBundleExecutable</key><string>Inner</string></"
                      "dict>"
                    + tail << QString();
    QTest::newRow("value is not a string") << head
                    + "<key>CFBundleExecutable</key><array><string>Listed</string></array>"
                      "<string>Stray</string>"
                    + tail << QString();
    QTest::newRow("root is not plist")
            << QByteArray("<dict><key>CFBundleExecutable</key><string>Loose</string></dict>")
            << QString();
    QTest::newRow("document broken after the entry")
            << head + "<key>CFBundleExecutable</key><string>Early</string><key>" << QString();
    QTest::newRow("empty document") << QByteArray() << QString();
}

void tst_InfoPlist::value()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);

    QCOMPARE(InfoPlist::fromXml(xml).value(QStringLiteral("CFBundleExecutable")), expected);
}

QTEST_GUILESS_MAIN(tst_InfoPlist)
#include "tst_infoplist.moc"
