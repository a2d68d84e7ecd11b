// Each text against the pixels the window draws under it: dark texts on a
// dark background reported with both colours and the ratio, light ones not,
// the large product name held to 3:1, and the sample product readable.
#include "checkreport.h"
#include "contrastcheck.h"
#include "product.h"
#include "productcheck.h"
#include "productfolder.h"
#include "productlayout.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

namespace {

using Paint = std::function<void(ProductFolder &)>;

// The title of the contrast lines in the report, matched exactly by linesOf. If the two differed,
// linesOf would return nothing; the rows that expect no problem therefore name an ok line as well,
// so an empty result cannot pass them.
const QString section = QStringLiteral("Texts readable on their background");

// Returns the change instead of making it: the data function stores it in a row, and
// backgroundDecides calls it later on that row's own product. The colour is captured by value
// because the argument is gone by then.
Paint background(QColor colour)
{
    return [colour](ProductFolder &product) {
        product.writeImage(QStringLiteral("images/background.png"), QSize(688, 419), colour);
    };
}

// A light background with a rectangle of another colour over it.
Paint lightWith(QRect area, QColor colour)
{
    // A QRect's size counts pixels, so QRect(60, 30, 431, 20) covers columns 60 to 490 and rows 30
    // to 49 of the picture; the rest keeps #f0f0f0.
    return [area, colour](ProductFolder &product) {
        QImage image(688, 419, QImage::Format_RGB32);
        image.fill(QColor(0xf0, 0xf0, 0xf0));
        // The painter is a temporary that ends with this statement, so nothing is still painting
        // on the image when it is saved.
        QPainter(&image).fillRect(area, colour);
        image.save(product.path(QStringLiteral("images/background.png")), "PNG");
    };
}

// The texts keep the order of the report, which the tests compare as well. The section is matched
// too, since a report on the whole product can hold lines of other checks with the same verdict.
QStringList linesOf(const CheckReport &report, CheckReport::Verdict verdict)
{
    QStringList texts;
    for (const CheckReport::Line &line : report.lines()) {
        if (line.verdict == verdict && line.section == section)
            texts << line.text;
    }
    return texts;
}

} // namespace

// Makes the function type usable as a column of test data. The macro specialises a Qt template, so
// it stands at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Paint)

class tst_ContrastCheck : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds this by its _data suffix, calls it first and then runs backgroundDecides once
    // for each row it added.
    void backgroundDecides_data();
    void backgroundDecides();
    void problemNamesItsSetting();
    void samplePasses();
};

void tst_ContrastCheck::backgroundDecides_data()
{
    // The rows stream their values in this order and with exactly these types; QTest asserts on a
    // value of another type.
    QTest::addColumn<Paint>("paint");
    QTest::addColumn<QStringList>("problems"); // every problem line, in order
    QTest::addColumn<QString>("readable"); // one of the ok lines; empty for none

    // Adjacent literals join into one, so in the rows below a comma ends an expected line. Leaving
    // one out would merge two problems into a single text that matches neither.
    const auto lines = [](std::initializer_list<const char *> texts) {
        QStringList list;
        for (const char *text : texts)
            list << QString::fromUtf8(text);
        return list;
    };

    // Black on violet, and the copyright's dark grey on it.
    QTest::newRow("dark violet")
            << background(QColor(0x2e, 0x1a, 0x47))
            << lines({ "ProductName in the product name label, in every state: #000000 on #2e1a47 "
                       "is 1.35:1, below 3:1 (large text): hard to read",
                       "copyRight in the copyright label, in every state: #333333 on #2e1a47 is "
                       "1.22:1, below 4.5:1: hard to read",
                       "DVDFeatureName in the feature name label, in every state: #000000 on "
                       "#2e1a47 is 1.35:1, below 4.5:1: hard to read",
                       "DVDDescription in the description label, in every state: #000000 on "
                       "#2e1a47 is 1.35:1, below 4.5:1: hard to read",
                       "VideoFeatureName in the feature name label, in every state: #000000 on "
                       "#2e1a47 is 1.35:1, below 4.5:1: hard to read",
                       "VideoDescription in the description label, in every state: #000000 on "
                       "#2e1a47 is 1.35:1, below 4.5:1: hard to read" })
            << QStringLiteral("DVDName in the DVD button: #000000 on #80c0c0, 10.21:1 at the "
                              "lowest, at least 4.5:1");
    QTest::newRow("near black")
            << background(QColor(0x14, 0x14, 0x14))
            << lines({ "ProductName in the product name label, in every state: #000000 on #141414 "
                       "is 1.13:1, below 3:1 (large text): hard to read",
                       "copyRight in the copyright label, in every state: #333333 on #141414 is "
                       "1.45:1, below 4.5:1: hard to read",
                       "DVDFeatureName in the feature name label, in every state: #000000 on "
                       "#141414 is 1.13:1, below 4.5:1: hard to read",
                       "DVDDescription in the description label, in every state: #000000 on "
                       "#141414 is 1.13:1, below 4.5:1: hard to read",
                       "VideoFeatureName in the feature name label, in every state: #000000 on "
                       "#141414 is 1.13:1, below 4.5:1: hard to read",
                       "VideoDescription in the description label, in every state: #000000 on "
                       "#141414 is 1.13:1, below 4.5:1: hard to read" })
            << QString();
    QTest::newRow("light grey")
            << background(QColor(0xf0, 0xf0, 0xf0)) << QStringList {}
            << QStringLiteral("copyRight in the copyright label: #333333 on #f0f0f0, 11.08:1 at "
                              "the lowest, at least 4.5:1");
    // Black reaches 4.49:1 here: enough for the large product name, not
    // for the other texts.
    QTest::newRow("mid grey, just below 4.5:1")
            << background(QColor(0x74, 0x74, 0x74))
            << lines({ "copyRight in the copyright label, in every state: #333333 on #747474 is "
                       "2.70:1, below 4.5:1: hard to read",
                       "DVDFeatureName in the feature name label, in every state: #000000 on "
                       "#747474 is 4.49:1, below 4.5:1: hard to read",
                       "DVDDescription in the description label, in every state: #000000 on "
                       "#747474 is 4.49:1, below 4.5:1: hard to read",
                       "VideoFeatureName in the feature name label, in every state: #000000 on "
                       "#747474 is 4.49:1, below 4.5:1: hard to read",
                       "VideoDescription in the description label, in every state: #000000 on "
                       "#747474 is 4.49:1, below 4.5:1: hard to read" })
            << QStringLiteral("ProductName in the product name label: #000000 on #747474, 4.49:1 "
                              "at the lowest, at least 3:1 (large text)");
    QTest::newRow("mid grey, just above 4.5:1")
            << background(QColor(0x75, 0x75, 0x75))
            << lines({ "copyRight in the copyright label, in every state: #333333 on #757575 is "
                       "2.74:1, below 4.5:1: hard to read" })
            << QStringLiteral("DVDFeatureName in the feature name label: #000000 on #757575, "
                              "4.55:1 at the lowest, at least 4.5:1");
    // The lower half of the product name's place black: half its ink is on
    // it.
    QTest::newRow("black band under half the product name")
            << lightWith(QRect(60, 30, 431, 20), Qt::black)
            << lines({ "ProductName in the product name label, in every state: #000000 on #000000 "
                       "is 1.00:1, below 3:1 (large text): hard to read" })
            << QString();
    // One thin black line across it: a little of its ink is on it.
    QTest::newRow("thin line through the product name")
            << lightWith(QRect(100, 10, 1, 40), Qt::black) << QStringList {}
            << QStringLiteral("ProductName in the product name label: #000000 on #f0f0f0, 18.42:1 "
                              "at the lowest, at least 3:1 (large text)");
    // Each picture of a button in its own state.
    QTest::newRow("dark hover picture")
            << Paint([](ProductFolder &product) {
                   // Replaces one picture and leaves the background as it was, so the labels stay
                   // readable and the problem names the single state hover-dvd instead of every
                   // state.
                   product.writeImage(QStringLiteral("images/dvd_button_on.png"), QSize(141, 51),
                                      QColor(0x20, 0x20, 0x20));
               })
            << lines({ "DVDName in the DVD button, in hover-dvd: #000000 on #202020 is 1.28:1, "
                       "below 4.5:1: hard to read" })
            << QString();
    // The lambda is wrapped in Paint because a row's value must have the column's type, and a bare
    // lambda has a type of its own.
    QTest::newRow("dark pressed picture")
            << Paint([](ProductFolder &product) {
                   product.writeImage(QStringLiteral("images/homepage_down.png"), QSize(95, 32),
                                      QColor(0x20, 0x20, 0x20));
               })
            << lines({ "Homepage in the Homepage button, in pressed-homepage: #000000 on "
                       "#202020 is 1.28:1, below 4.5:1: hard to read" })
            << QString();
}

void tst_ContrastCheck::backgroundDecides()
{
    QFETCH(Paint, paint);
    QFETCH(QStringList, problems);
    QFETCH(QString, readable);

    // A fresh product for each row, so one row's pictures cannot reach the next. It starts out
    // sound, which leaves the painted change as the cause of whatever is found.
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    paint(product);

    CheckReport report;
    // Runs the check of the whole product, not ContrastCheck alone, so that the count below also
    // catches a problem that a painted picture causes in another section.
    ProductCheck::run(product.directory(), report);
    const QStringList found = linesOf(report, CheckReport::Verdict::Problem);
    QCOMPARE(found, problems);
    // Nothing else is wrong with the product, and the exit status counts
    // them.
    QCOMPARE(report.problemCount(), int(problems.size()));
    // The rows without an ok line to look for leave this empty. On failure the whole report is
    // printed, since the wanted line is missing from it.
    if (!readable.isEmpty())
        QVERIFY2(linesOf(report, CheckReport::Verdict::Ok).contains(readable),
                 qPrintable(report.text()));
}

void tst_ContrastCheck::problemNamesItsSetting()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("images/background.png"), QSize(688, 419),
                       QColor(0x2e, 0x1a, 0x47));
    // The product sets no link words: Purchase is the program's own.
    product.writeImage(QStringLiteral("images/purchase.png"), QSize(87, 32),
                       QColor(0x20, 0x20, 0x20));

    CheckReport report;
    // Calls the contrast check directly on the product as read, so each problem in this report
    // must carry its code and section.
    ContrastCheck::run(Product::readFile(product.directory(), ProductLayout::configFileName()),
                       report);
    QStringList settings;
    for (const CheckReport::Line &line : report.lines()) {
        if (line.verdict != CheckReport::Verdict::Problem)
            continue;
        QCOMPARE(line.code, CheckCode::ContrastTooLow);
        QCOMPARE(line.section, section);
        // This text comes from no setting of the product, so there is no file to point at. It is
        // set aside before the checks of file and line, which it could not meet.
        if (line.text.startsWith(QLatin1String("Purchase in the Purchase button"))) {
            QVERIFY(line.place.file.isEmpty());
            continue;
        }
        QCOMPARE(line.place.file, ProductLayout::configFileName());
        QVERIFY(line.place.line > 0);
        settings << line.place.setting;
    }
    // The settings in the order of the report. Purchase is missing here on purpose; the check
    // after the comparison makes sure its problem was reported, which the loop alone would not
    // notice.
    const QStringList expected = {
        QStringLiteral("ProductName"),      QStringLiteral("copyRight"),
        QStringLiteral("DVDFeatureName"),   QStringLiteral("DVDDescription"),
        QStringLiteral("VideoFeatureName"), QStringLiteral("VideoDescription")
    };
    QCOMPARE(settings, expected);
    QVERIFY2(report.text().contains(QLatin1String(
                     "PROBLEM  Purchase in the Purchase button, in start: #000000 on #202020 "
                     "is 1.28:1, below 4.5:1: hard to read")),
             qPrintable(report.text()));
}

void tst_ContrastCheck::samplePasses()
{
    CheckReport report;
    ContrastCheck::run(Product::readFile(QStringLiteral(SUITE_SAMPLE_PRODUCT),
                                         ProductLayout::configFileName()),
                       report);
    QVERIFY2(report.problemCount() == 0, qPrintable(report.text()));
    // Every text of the window: four labels with both applications'
    // feature names and descriptions, and four buttons.
    QCOMPARE(linesOf(report, CheckReport::Verdict::Ok).size(), 10);
}

// The check compares texts with what the window draws, so the test needs a full application object
// and not just the core one.
QTEST_MAIN(tst_ContrastCheck)
#include "tst_contrastcheck.moc"
