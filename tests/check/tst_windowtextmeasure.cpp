// The text measurement against what the real window paints: a text that is
// measured to fit is painted whole, one that is not runs to the edge; to the
// pixel, in a left-to-right and a right-to-left language.
#include "mainwindow.h"
#include "product.h"
#include "productfolder.h"
#include "qimagebutton.h"
#include "windowtextmeasure.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QImage>
#include <QTest>

#include <algorithm>

namespace Place = ProductLayout::Place;

namespace {

// The columns of area, relative to it, in which the window with its text
// differs from the window without it by at least a quarter of the strongest
// difference: the ink of the text, as the measurement counts it (the faint
// edge of smoothing left out). {-1, -1} when nothing differs.
QPair<int, int> inkedColumns(const QImage &withText, const QImage &withoutText, QRect area)
{
    const auto difference = [&](int x, int y) {
        const QRgb a = withText.pixel(x, y);
        const QRgb b = withoutText.pixel(x, y);
        return std::max({ qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                          qAbs(qBlue(a) - qBlue(b)) });
    };
    int strongest = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            strongest = std::max(strongest, difference(x, y));
    }
    int first = -1;
    int last = -1;
    for (int x = area.left(); strongest > 0 && x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (4 * difference(x, y) >= strongest) {
                if (first < 0)
                    first = x - area.left();
                last = x - area.left();
                break;
            }
        }
    }
    return { first, last };
}

// The window of product, painted with the text of place and without it.
QPair<QImage, QImage> paintedWithAndWithout(const ProductFolder &product, const QString &place,
                                            QRect *area)
{
    MainWindow window(product.directory());
    auto *widget = window.findChild<QWidget *>(place);
    if (!widget)
        return {};
    *area = widget->geometry();
    const QImage with = window.grab().toImage();
    if (auto *button = qobject_cast<QImageButton *>(widget))
        button->setText(QString());
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(QString());
    return { with, window.grab().toImage() };
}

// The three pictures of the Homepage button at width, so that its text has
// width less the text offset.
void writeHomepagePictures(ProductFolder &product, int width)
{
    for (const char *name :
         { "images/homepage.png", "images/homepage_on.png", "images/homepage_down.png" })
        product.writeImage(QLatin1String(name), QSize(width, 32));
}

} // namespace

class tst_WindowTextMeasure : public QObject
{
    Q_OBJECT

private slots:
    void measuredAsPainted_data();
    void measuredAsPainted();
    void fitsToThePixel_data();
    void fitsToThePixel();
    void copyrightLinesAsPainted();
};

void tst_WindowTextMeasure::measuredAsPainted_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("language"); // the Language setting; empty: none

    QTest::newRow("application name that fits") << "VideoName"
                                                << "ClipCraft"
                                                << "pbtnVideo" << QString();
    QTest::newRow("application name too wide") << "VideoName"
                                               << "ClipCraft Pro Ultimate"
                                               << "pbtnVideo" << QString();
    QTest::newRow("own link word that fits") << "PurchaseText"
                                             << "Buy"
                                             << "pbtnOrder" << QString();
    QTest::newRow("own link word too wide") << "HomepageText"
                                            << "Our website"
                                            << "pbtnHome" << QString();
    QTest::newRow("product name that fits") << "ProductName"
                                            << "Lakeside Test Suite"
                                            << "plblProductName" << QString();
    // Right-to-left words in a file of a left-to-right language: from the left
    // edge of the place.
    QTest::newRow("right-to-left product name")
            << "ProductName" << QStringLiteral(u"استوديو البحيرة للوسائط") << "plblProductName"
            << QString();
    QTest::newRow("right-to-left feature name")
            << "DVDFeatureName" << QStringLiteral(u"أقراص في دقائق. 2") << "plblTitle" << QString();
    QTest::newRow("right-to-left link word too wide")
            << "HomepageText" << QStringLiteral(u"الصفحة الرئيسية") << "pbtnHome" << QString();
    QTest::newRow("right-to-left link word that fits")
            << "PurchaseText" << QStringLiteral(u"شراء") << "pbtnOrder" << QString();
    // Arabic by the file's language: paragraphs at the right edge, captions
    // at the left, whatever letter they start with.
    QTest::newRow("Arabic feature name, Latin name first")
            << "DVDFeatureName" << QStringLiteral(u"DiscForge للأقراص") << "plblTitle"
            << "ar";
    QTest::newRow("Arabic product name")
            << "ProductName" << QStringLiteral(u"استوديو البحيرة للوسائط") << "plblProductName"
            << "ar";
    QTest::newRow("Arabic link word") << "PurchaseText" << QStringLiteral(u"شراء") << "pbtnOrder"
                                      << "ar";
}

void tst_WindowTextMeasure::measuredAsPainted()
{
    QFETCH(QString, setting);
    QFETCH(QString, text);
    QFETCH(QString, place);
    QFETCH(QString, language);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.setSetting(setting, text);
    if (!language.isEmpty())
        product.setSetting(QStringLiteral("Language"), language);

    const WindowTextMeasure measure(product.directory());
    const Qt::LayoutDirection direction = Product::read(product.directory(), {}).textDirection();
    const MeasuredText measured = measure.measureLine(place, setting, text, direction);
    QCOMPARE(measured.place, place);
    QVERIFY(measured.needed > 0);
    QVERIFY(measured.missingCharacters.isEmpty());

    QRect area;
    const QPair<QImage, QImage> shots = paintedWithAndWithout(product, place, &area);
    QVERIFY(!area.isEmpty());
    const QPair<int, int> columns = inkedColumns(shots.first, shots.second, area);
    QVERIFY(columns.first >= 0);
    const int offset = area.width() - measured.available; // the text offset, or 0 in a label
    // Never left of its place, whatever the direction of the text.
    QVERIFY(measured.start >= 0);
    QCOMPARE(columns.first, offset + measured.start);
    if (measured.fits())
        QCOMPARE(columns.second + 1, offset + measured.needed);
    else
        QCOMPARE(columns.second, area.width() - 1); // cut off at the edge
}

void tst_WindowTextMeasure::fitsToThePixel_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("left to right") << QStringLiteral("Homepage");
    QTest::newRow("right to left") << QStringLiteral(u"الرئيسية");
}

void tst_WindowTextMeasure::fitsToThePixel()
{
    QFETCH(QString, text);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.setSetting(QStringLiteral("HomepageText"), text);
    writeHomepagePictures(product, 200);
    int offset = 0;
    int needed = 0;
    {
        const WindowTextMeasure measure(product.directory());
        const MeasuredText wide = measure.measureHomepage(QStringLiteral("HomepageText"), text);
        QVERIFY(wide.fits());
        offset = 200 - wide.available;
        needed = wide.needed;
    }

    // A button exactly as wide as the text: it fits, and its last column of
    // ink is the button's last column.
    writeHomepagePictures(product, offset + needed);
    {
        const WindowTextMeasure measure(product.directory());
        const MeasuredText exact = measure.measureHomepage(QStringLiteral("HomepageText"), text);
        QCOMPARE(exact.available, needed);
        QCOMPARE(exact.needed, needed);
        QVERIFY(exact.fits());
        QRect area;
        const auto shots = paintedWithAndWithout(product, QStringLiteral("pbtnHome"), &area);
        QCOMPARE(area.width(), offset + needed);
        QCOMPARE(inkedColumns(shots.first, shots.second, area).second, area.width() - 1);
    }

    // One pixel less: cut off, and said so.
    writeHomepagePictures(product, offset + needed - 1);
    {
        const WindowTextMeasure measure(product.directory());
        const MeasuredText narrow = measure.measureHomepage(QStringLiteral("HomepageText"), text);
        QCOMPARE(narrow.available, needed - 1);
        QCOMPARE(narrow.needed, needed);
        QVERIFY(!narrow.fits());
    }
}

void tst_WindowTextMeasure::copyrightLinesAsPainted()
{
    // Every "%" is a line break in the window as in the check: as many
    // lines painted, one above the other, as the check measures.
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    const QString copyright = QStringLiteral("(c) 2026%Lakeside%Tests");
    product.setSetting(QStringLiteral("copyRight"), copyright);

    const WindowTextMeasure measure(product.directory());
    int measuredLines = 0;
    for (const MeasuredText &measured : measure.measureSettings([&](const QString &name) {
             return name == QLatin1String("copyRight") ? copyright : QString();
         })) {
        if (measured.source.startsWith(QLatin1String("copyRight line")))
            ++measuredLines;
    }
    QCOMPARE(measuredLines, 3);

    MainWindow window(product.directory());
    QCOMPARE(windowLabel(window, Place::copyright)->text(),
             QStringLiteral("(c) 2026\nLakeside\nTests"));
    // The label is drawn taller than the window, so that no line is cut off.
    windowLabel(window, Place::copyright)
            ->resize(windowLabel(window, Place::copyright)->width(), 120);
    const QImage painted = windowLabel(window, Place::copyright)->grab().toImage();
    const QRgb plain = painted.pixel(painted.width() - 1, 0);
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < painted.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < painted.width() && !inked; ++x)
            inked = painted.pixel(x, y) != plain;
        if (inked && !inBand)
            ++bands;
        inBand = inked;
    }
    QCOMPARE(bands, measuredLines);
}

QTEST_MAIN(tst_WindowTextMeasure)
#include "tst_windowtextmeasure.moc"
