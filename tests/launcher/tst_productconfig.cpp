// The window takes its texts and addresses from ProductConfig.xml beside the
// program.
#include "productfixture.h"

#include <QJsonObject>
#include <QTest>

using Settings = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Settings)

class tst_ProductConfig : public QObject
{
    Q_OBJECT

private slots:
    void orderAddress_data();
    void orderAddress();
    void shownTexts_data();
    void shownTexts();
    void otherRootStillSuppliesSettings();
    void missingFileOpensEmptyWindow();
    void malformedFileKeepsEarlierSettings();
    void homePageOpensAsStored();
};

void tst_ProductConfig::orderAddress_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QStringList>("expectedCall"); // empty: nothing opened

    const QByteArray regnow = "<RegnowURL>https://store.example.org/o?a=%s&amp;r=%s</RegnowURL>";
    const QByteArray order = "<Order>https://store.example.com/buy</Order>";
    QTest::newRow("identifier fills every %s")
            << "<AID>K-17</AID>" + regnow + order
            << QStringList { QStringLiteral("https://store.example.org/o?a=K-17&r=K-17") };
    QTest::newRow("regnow address without %s used unchanged")
            << QByteArray("<AID>K-17</AID><RegnowURL>https://store.example.org/fixed</RegnowURL>")
                    + order
            << QStringList { QStringLiteral("https://store.example.org/fixed") };
    QTest::newRow("identifier without regnow address opens nothing")
            << "<AID>K-17</AID>" + order << QStringList();
    QTest::newRow("empty identifier takes the order address") << "<AID></AID>" + regnow
                    + order << QStringList { QStringLiteral("https://store.example.com/buy") };
    QTest::newRow("absent identifier takes the order address")
            << regnow + order << QStringList { QStringLiteral("https://store.example.com/buy") };
    QTest::newRow("identifier of spaces counts as empty") << "<AID>   </AID>" + regnow
                    + order << QStringList { QStringLiteral("https://store.example.com/buy") };
    QTest::newRow("upper-case %S is not replaced")
            << QByteArray("<AID>K</AID><RegnowURL>https://s.example.org/?a=%S</RegnowURL>")
            << QStringList { QStringLiteral("https://s.example.org/?a=%S") };
}

void tst_ProductConfig::orderAddress()
{
    QFETCH(QByteArray, elements);
    QFETCH(QStringList, expectedCall);

    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeConfig("<?xml version=\"1.0\" encoding=\"utf-8\"?><config_root>" + elements
                        + "</config_root>");
    product.installRecordingOpener();

    const ProductFixture::Run run = product.run({ QStringLiteral("click=pbtnOrder") });
    QCOMPARE(run.exitCode, 0);
    const QList<QStringList> calls = product.openerCalls();
    if (expectedCall.isEmpty()) {
        QVERIFY(calls.isEmpty());
    } else {
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first(), expectedCall);
    }
}

void tst_ProductConfig::shownTexts_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("copyright % becomes a line break")
            << QByteArray("<copyRight>Kestrel%Lane</copyRight>") << "copyright"
            << "Kestrel\nLane";
    QTest::newRow("copyright without %")
            << QByteArray("<copyRight>Kestrel Lane 2026</copyRight>") << "copyright"
            << "Kestrel Lane 2026";
    QTest::newRow("product name") << QByteArray("<ProductName>Test Studio</ProductName>")
                                  << "productName"
                                  << "Test Studio";
    QTest::newRow("window title") << QByteArray("<Title>Test Title</Title>") << "windowTitle"
                                  << "Test Title";
    QTest::newRow("multi-line value keeps breaks and indentation")
            << QByteArray("<ProductName>\n    First line\n      second line\n</ProductName>")
            << "productName"
            << "\n    First line\n      second line\n";
    QTest::newRow("nested element flattened")
            << QByteArray("<ProductName>Bright<b>water</b> Studio</ProductName>") << "productName"
            << "Brightwater Studio";
    QTest::newRow("first of two elements counts")
            << QByteArray("<Title>First</Title><Title>Second</Title>") << "windowTitle"
            << "First";
    QTest::newRow("element names are case-sensitive")
            << QByteArray("<copyright>lower case</copyright>") << "copyright"
            << "";
    QTest::newRow("DVD feature name shown from the start")
            << QByteArray("<DVDFeatureName>Disc authoring</DVDFeatureName>") << "title"
            << "Disc authoring";
    QTest::newRow("fixed link words without own ones") << QByteArray() << "buttons/pbtnOrder/text"
                                                       << "Purchase";
    QTest::newRow("own purchase word")
            << QByteArray("<PurchaseText>Buy now</PurchaseText>") << "buttons/pbtnOrder/text"
            << "Buy now";
    QTest::newRow("own homepage word")
            << QByteArray("<HomepageText>Website</HomepageText>") << "buttons/pbtnHome/text"
            << "Website";
    QTest::newRow("empty own word keeps the fixed one")
            << QByteArray("<HomepageText></HomepageText>") << "buttons/pbtnHome/text"
            << "Homepage";
}

void tst_ProductConfig::shownTexts()
{
    QFETCH(QByteArray, elements);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeConfig("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>" + elements
                        + "</config_root>\n");

    const ProductFixture::Run run = product.run({ QStringLiteral("report") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.reports.size(), 1);
    // "buttons/pbtnOrder/text" names a value inside the report's objects.
    const QStringList path = field.split(QLatin1Char('/'));
    QJsonValue value = run.reports.first().value(path.first());
    for (const QString &key : path.mid(1))
        value = value.toObject().value(key);
    QCOMPARE(value.toString(), expected);
}

void tst_ProductConfig::otherRootStillSuppliesSettings()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeConfig("<settings><ProductName>Other Root</ProductName>"
                        "<DVDName>DiscForge</DVDName></settings>");

    const ProductFixture::Run run = product.run({ QStringLiteral("report") });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.reports.value(0);
    QCOMPARE(report.value(QStringLiteral("productName")).toString(), QStringLiteral("Other Root"));
    QCOMPARE(report[QStringLiteral("buttons")][QStringLiteral("pbtnDVD")][QStringLiteral("text")]
                     .toString(),
             QStringLiteral("DiscForge"));
}

void tst_ProductConfig::missingFileOpensEmptyWindow()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    product.installRecordingOpener();
    const QStringList filesBefore = product.fileNames();

    const ProductFixture::Run run =
            product.run({ QStringLiteral("report"), QStringLiteral("click=pbtnDVD"),
                          QStringLiteral("click=pbtnVideo"), QStringLiteral("click=pbtnOrder"),
                          QStringLiteral("click=pbtnHome") });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.reports.value(0);
    for (const char *field : { "windowTitle", "productName", "copyright", "title", "description" })
        QVERIFY2(report.value(QLatin1String(field)).toString().isEmpty(), field);
    const QJsonObject buttons = report[QStringLiteral("buttons")].toObject();
    QCOMPARE(buttons[QStringLiteral("pbtnDVD")][QStringLiteral("text")].toString(), QString());
    QCOMPARE(buttons[QStringLiteral("pbtnVideo")][QStringLiteral("text")].toString(), QString());
    QCOMPARE(buttons[QStringLiteral("pbtnOrder")][QStringLiteral("text")].toString(),
             QStringLiteral("Purchase"));
    QCOMPARE(buttons[QStringLiteral("pbtnHome")][QStringLiteral("text")].toString(),
             QStringLiteral("Homepage"));

    QVERIFY(product.openerCalls().isEmpty());
    QCOMPARE(product.fileNames(), filesBefore); // the configuration is not created
}

void tst_ProductConfig::malformedFileKeepsEarlierSettings()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeConfig("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n"
                        "<ProductName>Before</ProductName>\n"
                        "<Title>Broken</Tilte>\n"
                        "<DVDName>After</DVDName>\n</config_root>\n");

    const ProductFixture::Run run = product.run({ QStringLiteral("report") });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.reports.value(0);
    QCOMPARE(report.value(QStringLiteral("productName")).toString(), QStringLiteral("Before"));
    QCOMPARE(report[QStringLiteral("buttons")][QStringLiteral("pbtnDVD")][QStringLiteral("text")]
                     .toString(),
             QString());
    QVERIFY2(run.standardError.contains(QStringLiteral("Parse error at line(4), column(")),
             qPrintable(run.standardError));
    QVERIFY2(run.standardError.contains(QStringLiteral("Err Info: ")),
             qPrintable(run.standardError));
}

void tst_ProductConfig::homePageOpensAsStored()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    const QString address = QStringLiteral("https://www.example.com/a path/\"quoted\"/ünï?x=1&y=2");
    product.writeSettings({ { QStringLiteral("HomePage"), address } });
    product.installRecordingOpener();

    QCOMPARE(product.run({ QStringLiteral("click=pbtnHome") }).exitCode, 0);
    QCOMPARE(product.openerCalls(), QList<QStringList> { { address } });
}

QTEST_GUILESS_MAIN(tst_ProductConfig)
#include "tst_productconfig.moc"
