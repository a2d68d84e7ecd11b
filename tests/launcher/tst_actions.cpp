// Hovering an application button describes it; clicking a button hands one
// argument to the system's opener.
#include "productfixture.h"

#include <QJsonObject>
#include <QTest>

class tst_Actions : public QObject
{
    Q_OBJECT

private slots:
    void hover_data();
    void hover();
    void richTextDescription();
    void launchArguments_data();
    void launchArguments();
    void emptyGuardStartsNothing();
};

namespace {

const QList<QPair<QString, QString>> describedProduct = {
    { QStringLiteral("DVDFeatureName"), QStringLiteral("Disc authoring") },
    { QStringLiteral("DVDDescription"), QStringLiteral("Burn discs. 1. Menus") },
    { QStringLiteral("VideoFeatureName"), QStringLiteral("Video editing") },
    { QStringLiteral("VideoDescription"), QStringLiteral("Cut clips") },
};

} // namespace

void tst_Actions::hover_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");

    const QString dvdDescription = QStringLiteral("Burn discs. \n\n1. Menus");
    QTest::newRow("DVD texts right after start-up")
            << QStringList {} << "Disc authoring" << dvdDescription;
    QTest::newRow("entering Video shows its texts")
            << QStringList { QStringLiteral("hover=pbtnVideo") } << QStringLiteral("Video editing")
            << "Cut clips";
    QTest::newRow("entering DVD again shows the DVD texts")
            << QStringList { QStringLiteral("hover=pbtnVideo"), QStringLiteral("hover=pbtnDVD") }
            << QStringLiteral("Disc authoring") << dvdDescription;
    QTest::newRow("leaving changes nothing")
            << QStringList { QStringLiteral("hover=pbtnVideo"), QStringLiteral("leave=pbtnVideo") }
            << QStringLiteral("Video editing") << "Cut clips";
    QTest::newRow("web buttons change nothing")
            << QStringList { QStringLiteral("hover=pbtnVideo"), QStringLiteral("hover=pbtnOrder"),
                             QStringLiteral("hover=pbtnHome") }
            << "Video editing"
            << "Cut clips";
}

void tst_Actions::hover()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, title);
    QFETCH(QString, description);

    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeSettings(describedProduct);

    const ProductFixture::Run run = product.run(actions << QStringLiteral("report"));
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.reports.value(0);
    QCOMPARE(report.value(QStringLiteral("title")).toString(), title);
    QCOMPARE(report.value(QStringLiteral("description")).toString(), description);
}

void tst_Actions::richTextDescription()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeSettings(
            { { QStringLiteral("DVDFeatureName"), QStringLiteral("Rich") },
              { QStringLiteral("VideoFeatureName"), QStringLiteral("Empty") },
              { QStringLiteral("DVDDescription"), QStringLiteral("<b>Bold</b> words") } });

    const ProductFixture::Run run =
            product.run({ QStringLiteral("report"), QStringLiteral("hover=pbtnVideo"),
                          QStringLiteral("report") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.reports.size(), 2);
    QVERIFY(run.reports[0].value(QStringLiteral("descriptionIsRich")).toBool());
    // An empty description empties the label and still shows the feature name.
    QCOMPARE(run.reports[1].value(QStringLiteral("title")).toString(), QStringLiteral("Empty"));
    QCOMPARE(run.reports[1].value(QStringLiteral("description")).toString(), QString());
}

void tst_Actions::launchArguments_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // "@" stands for the application directory

    const QString name = QStringLiteral("Disc \"Forge\" 'Pro' Ünïcode 製品");
    QTest::newRow("DVD bundle") << "pbtnDVD" << QStringLiteral("DVDName") << name
                                << QStringLiteral("@/") + name + QStringLiteral(".app");
    QTest::newRow("Video bundle") << "pbtnVideo" << QStringLiteral("VideoName") << name
                                  << QStringLiteral("@/") + name + QStringLiteral(".app");
    QTest::newRow("home page") << "pbtnHome"
                               << "HomePage"
                               << "https://www.example.com/a b?q=\"x\"&r='y'"
                               << "https://www.example.com/a b?q=\"x\"&r='y'";
    QTest::newRow("order page") << "pbtnOrder"
                                << "Order"
                                << "https://store.example.com/buy?p=1"
                                << "https://store.example.com/buy?p=1";
    QTest::newRow("leading dash stays one argument") << "pbtnHome"
                                                     << "HomePage"
                                                     << "--help"
                                                     << "--help";
}

void tst_Actions::launchArguments()
{
    QFETCH(QString, button);
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeSettings({ { setting, value } });
    product.installRecordingOpener();

    QCOMPARE(product.run({ QStringLiteral("click=") + button }).exitCode, 0);
    expected.replace(QLatin1Char('@'), product.directory());
    QCOMPARE(product.openerCalls(), QList<QStringList> { { expected } });
}

void tst_Actions::emptyGuardStartsNothing()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    // Every guard empty; the other settings present.
    product.writeSettings(
            { { QStringLiteral("DVDFeatureName"), QStringLiteral("x") },
              { QStringLiteral("RegnowURL"), QStringLiteral("https://s.example.org/%s") } });
    product.installRecordingOpener();

    const ProductFixture::Run run =
            product.run({ QStringLiteral("click=pbtnDVD"), QStringLiteral("click=pbtnVideo"),
                          QStringLiteral("click=pbtnHome"), QStringLiteral("click=pbtnOrder") });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(product.openerCalls().isEmpty());
}

QTEST_GUILESS_MAIN(tst_Actions)
#include "tst_actions.moc"
