// The window takes its texts and addresses from ProductConfig.xml in its
// product folder.
#include "mainwindow.h"
#include "productfolder.h"
#include "qimagebutton.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QTest>

namespace Place = ProductLayout::Place;

// Each test writes a product folder of its own, builds a window on it and reads the result from
// the widgets or from the recorded opener calls. The folder has to be filled before the window is
// constructed, because the tests expect the texts to be in place right after construction, without
// showing the window.
class tst_ProductConfig : public QObject
{
    Q_OBJECT

private slots:
    void orderAddress_data();
    void orderAddress();
    void shownTexts_data();
    void shownTexts();
    void shownInTheLanguagesGiven_data();
    void shownInTheLanguagesGiven();
    void otherRootStillSuppliesSettings();
    void missingFileOpensEmptyWindow();
    void malformedFileKeepsEarlierSettings();
    void homePageOpensAsStored();
};

namespace {

const QByteArray header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The text a field of the window shows; a button by its object name.
QString shownText(const MainWindow &window, const QString &field)
{
    // Buttons are looked up first, by object name, so "pbtnOrder" and "pbtnHome" from the rows end
    // here. The other field names are words of this test, matched one by one below, and must not
    // be the object name of a button.
    if (const QImageButton *button = window.findChild<QImageButton *>(field))
        return button->text();
    if (field == QLatin1String("windowTitle"))
        return window.windowTitle();
    if (field == QLatin1String("productName"))
        return windowLabel(window, Place::productName)->text();
    if (field == QLatin1String("copyright"))
        return windowLabel(window, Place::copyright)->text();
    if (field == QLatin1String("title"))
        return windowLabel(window, Place::featureName)->text();
    if (field == QLatin1String("description"))
        return windowLabel(window, Place::description)->text();
    // A misspelt field in a row stops the whole program here instead of comparing against an empty
    // text, which could pass unnoticed. As qFatal does not return, the function needs no return
    // value after it.
    qFatal("no field %s", qUtf8Printable(field));
}

} // namespace

void tst_ProductConfig::orderAddress_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QStringList>("expectedCall"); // empty: nothing opened

    // The ampersand is written as an entity because the address stands in XML. The window reads it
    // back as "&", which is what the expected call holds.
    const QByteArray regnow = "<RegnowURL>https://store.example.org/o?a=%s&amp;r=%s</RegnowURL>";
    const QByteArray order = "<Order>https://store.example.com/buy</Order>";
    QTest::newRow("identifier fills every %s")
            << "<AID>K-17</AID>" + regnow + order
            << QStringList { QStringLiteral("https://store.example.org/o?a=K-17&r=K-17") };
    QTest::newRow("regnow address without %s used unchanged")
            << QByteArray("<AID>K-17</AID><RegnowURL>https://store.example.org/fixed</RegnowURL>")
                    + order
            << QStringList { QStringLiteral("https://store.example.org/fixed") };
    // The identifier alone decides which address counts. Once it is set, the order address is not
    // a fallback, even though this row supplies one.
    QTest::newRow("identifier without regnow address opens nothing")
            << "<AID>K-17</AID>" + order << QStringList();
    // The reverse case: without an identifier the regnow address is passed over although it is
    // there, so no address with an unfilled %s is opened.
    QTest::newRow("empty identifier takes the order address") << "<AID></AID>" + regnow
                    + order << QStringList { QStringLiteral("https://store.example.com/buy") };
    QTest::newRow("absent identifier takes the order address")
            << regnow + order << QStringList { QStringLiteral("https://store.example.com/buy") };
    QTest::newRow("identifier of spaces counts as empty") << "<AID>   </AID>" + regnow
                    + order << QStringList { QStringLiteral("https://store.example.com/buy") };
    // The address still counts as one without a placeholder and is opened as it stands, with the
    // identifier K left out.
    QTest::newRow("upper-case %S is not replaced")
            << QByteArray("<AID>K</AID><RegnowURL>https://s.example.org/?a=%S</RegnowURL>")
            << QStringList { QStringLiteral("https://s.example.org/?a=%S") };
}

void tst_ProductConfig::orderAddress()
{
    QFETCH(QByteArray, elements);
    QFETCH(QStringList, expectedCall);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeConfig(header + "<config_root>" + elements + "</config_root>");
    // Recording is set up before the click, so that the call the click causes is found in
    // openerCalls() afterwards.
    product.recordOpenerCalls();

    MainWindow window(product.directory());
    windowButton(window, Place::purchaseButton)->click();
    const QList<QStringList> calls = product.openerCalls();
    if (expectedCall.isEmpty()) {
        QVERIFY(calls.isEmpty());
    } else {
        // The size is checked first because first() must not be called on an empty list. It also
        // catches a click that opens the address twice.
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
    // Each sign is replaced on its own, so "%%" leaves an empty line between "Lane" and "Tests"
    // and is not read as an escaped percent sign.
    QTest::newRow("copyright: every % a line break")
            << QByteArray("<copyRight>2026%Kestrel%Lane%%Tests</copyRight>") << "copyright"
            << "2026\nKestrel\nLane\n\nTests";
    QTest::newRow("copyright without %")
            << QByteArray("<copyRight>Kestrel Lane 2026</copyRight>") << "copyright"
            << "Kestrel Lane 2026";
    QTest::newRow("product name") << QByteArray("<ProductName>Test Studio</ProductName>")
                                  << "productName"
                                  << "Test Studio";
    QTest::newRow("window title") << QByteArray("<Title>Test Title</Title>") << "windowTitle"
                                  << "Test Title";
    // Nothing is trimmed: the line feed after the opening tag and the one before the closing tag
    // both reach the label, along with the leading spaces of each line.
    QTest::newRow("multi-line value keeps breaks and indentation")
            << QByteArray("<ProductName>\n    First line\n      second line\n</ProductName>")
            << "productName"
            << "\n    First line\n      second line\n";
    // The text inside the nested element is joined in place: "Bright", "water" and " Studio" give
    // one string without added spaces.
    QTest::newRow("nested element flattened")
            << QByteArray("<ProductName>Bright<b>water</b> Studio</ProductName>") << "productName"
            << "Brightwater Studio";
    QTest::newRow("first of two elements counts")
            << QByteArray("<Title>First</Title><Title>Second</Title>") << "windowTitle"
            << "First";
    QTest::newRow("element names are case-sensitive")
            << QByteArray("<copyright>lower case</copyright>") << "copyright"
            << "";
    // No button is clicked or hovered before the label is read, so the DVD feature is the one the
    // window starts with.
    QTest::newRow("DVD feature name shown from the start")
            << QByteArray("<DVDFeatureName>Disc authoring</DVDFeatureName>") << "title"
            << "Disc authoring";
    QTest::newRow("fixed link words without own ones") << QByteArray() << "pbtnOrder"
                                                       << "Purchase";
    QTest::newRow("own purchase word")
            << QByteArray("<PurchaseText>Buy now</PurchaseText>") << "pbtnOrder"
            << "Buy now";
    QTest::newRow("own homepage word")
            << QByteArray("<HomepageText>Website</HomepageText>") << "pbtnHome"
            << "Website";
    // An empty element is treated like an absent one, so the link cannot lose its caption through
    // a blank setting.
    QTest::newRow("empty own word keeps the fixed one")
            << QByteArray("<HomepageText></HomepageText>") << "pbtnHome"
            << "Homepage";
}

void tst_ProductConfig::shownTexts()
{
    QFETCH(QByteArray, elements);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeConfig(header + "<config_root>" + elements + "</config_root>\n");

    const MainWindow window(product.directory());
    QCOMPARE(shownText(window, field), expected);
}

void tst_ProductConfig::shownInTheLanguagesGiven_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("purchase");

    QTest::newRow("none") << QStringList() << "Lakeside"
                          << "Purchase";
    // The region is not needed for a match: "de-DE" finds ProductConfig.de.xml.
    QTest::newRow("German") << QStringList { QStringLiteral("de-DE") } << "Seeufer"
                            << "Jetzt kaufen";
    // The test writes no French file, so the search moves on to the next language in the list
    // instead of falling back to the main file at once.
    QTest::newRow("French, then German")
            << QStringList { QStringLiteral("fr"), QStringLiteral("de") } << "Seeufer"
            << "Jetzt kaufen";
    // Repeats the first row after the German ones. It would fail if a window left its choice of
    // language behind in the process.
    QTest::newRow("none again") << QStringList() << "Lakeside"
                                << "Purchase";
}

void tst_ProductConfig::shownInTheLanguagesGiven()
{
    // Each row's window in the same process: the languages it is given
    // choose the file, whatever the process's own.
    QFETCH(QStringList, languages);
    QFETCH(QString, productName);
    QFETCH(QString, purchase);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    // The main file and the German file get different product names, so the text shown tells which
    // of the two was read.
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Lakeside"));
    product.writeFile(QStringLiteral("ProductConfig.de.xml"),
                      header
                              + "<config_root><ProductName>Seeufer</ProductName>"
                                "<PurchaseText>Jetzt kaufen</PurchaseText></config_root>\n");

    const MainWindow window(product.directory(), languages);
    QCOMPARE(windowLabel(window, Place::productName)->text(), productName);
    QCOMPARE(windowButton(window, Place::purchaseButton)->text(), purchase);
}

void tst_ProductConfig::otherRootStillSuppliesSettings()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // The root is named settings instead of config_root, and the XML declaration is left out as
    // well. Both values must still arrive, one in a label and one in a button.
    product.writeConfig("<settings><ProductName>Other Root</ProductName>"
                        "<DVDName>DiscForge</DVDName></settings>");

    const MainWindow window(product.directory());
    QCOMPARE(windowLabel(window, Place::productName)->text(), QStringLiteral("Other Root"));
    QCOMPARE(windowButton(window, Place::dvdButton)->text(), QStringLiteral("DiscForge"));
}

void tst_ProductConfig::missingFileOpensEmptyWindow()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.recordOpenerCalls();
    // Taken after recordOpenerCalls(), so that anything this call may put in the folder is in both
    // lists and only files added by the window make a difference.
    const QStringList filesBefore = product.fileNames();

    MainWindow window(product.directory());
    for (const char *field : { "windowTitle", "productName", "copyright", "title", "description" })
        QVERIFY2(shownText(window, QLatin1String(field)).isEmpty(), field);
    // The product buttons have no caption of their own to fall back on, unlike the two links
    // below, which keep their fixed words.
    QCOMPARE(windowButton(window, Place::dvdButton)->text(), QString());
    QCOMPARE(windowButton(window, Place::videoButton)->text(), QString());
    QCOMPARE(windowButton(window, Place::purchaseButton)->text(), QStringLiteral("Purchase"));
    QCOMPARE(windowButton(window, Place::homepageButton)->text(), QStringLiteral("Homepage"));

    // With no settings there is no product to start and no address to open, so a click on any of
    // the four must do nothing, not call the opener with an empty argument.
    for (QImageButton *button :
         { windowButton(window, Place::dvdButton), windowButton(window, Place::videoButton),
           windowButton(window, Place::purchaseButton),
           windowButton(window, Place::homepageButton) })
        button->click();
    QVERIFY(product.openerCalls().isEmpty());
    QCOMPARE(product.fileNames(), filesBefore); // the configuration is not created
}

void tst_ProductConfig::malformedFileKeepsEarlierSettings()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // The wrong closing tag stands on the fourth line, counting the XML declaration as the first,
    // which is the line the expected message names. ProductName comes before it and DVDName after
    // it, to show where reading stops.
    product.writeConfig(header
                        + "<config_root>\n"
                          "<ProductName>Before</ProductName>\n"
                          "<Title>Broken</Tilte>\n"
                          "<DVDName>After</DVDName>\n</config_root>\n");

    // The reason goes to the debug output.
    QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression(QStringLiteral("Parse error at line\\(4\\), column\\(")));
    // Both messages are announced before the window is built, since building it reads the file.
    // QTest fails the test if an announced message does not appear, so these lines also check that
    // the error is reported.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Err Info: ")));
    const MainWindow window(product.directory());
    QCOMPARE(windowLabel(window, Place::productName)->text(), QStringLiteral("Before"));
    QCOMPARE(windowButton(window, Place::dvdButton)->text(), QString());
}

void tst_ProductConfig::homePageOpensAsStored()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // Space, quotation marks, letters outside ASCII and "&" would each show up as a difference if
    // the address were split, encoded or unescaped on its way to the opener.
    const QString address = QStringLiteral("https://www.example.com/a path/\"quoted\"/ünï?x=1&y=2");
    product.writeSettings({ { QStringLiteral("HomePage"), address } });
    product.recordOpenerCalls();

    MainWindow window(product.directory());
    windowButton(window, Place::homepageButton)->click();
    // One call with one argument: the space inside the address must not divide it into two.
    QCOMPARE(product.openerCalls(), QList<QStringList> { { address } });
}

QTEST_MAIN(tst_ProductConfig)
#include "tst_productconfig.moc"
