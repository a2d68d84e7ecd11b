// The text measurement against what the real window paints: a text that is
// measured to fit is painted whole, one that is not runs to the edge.
#include "mainwindow.h"
#include "productfolder.h"
#include "windowtextmeasure.h"

#include <QImage>
#include <QTest>

namespace {

// The columns of area, relative to it, in which any pixel differs from the
// area's top-left pixel.
QPair<int, int> paintedColumns(const QImage &image, QRect area)
{
    const QRgb plain = image.pixel(area.topLeft());
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixel(x, y) != plain) {
                if (first < 0)
                    first = x - area.left();
                last = x - area.left();
                break;
            }
        }
    }
    return { first, last };
}

} // namespace

class tst_WindowTextMeasure : public QObject
{
    Q_OBJECT

private slots:
    void measuredAsPainted_data();
    void measuredAsPainted();
};

void tst_WindowTextMeasure::measuredAsPainted_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("place");

    QTest::newRow("application name that fits") << "VideoName"
                                                << "ClipCraft"
                                                << "pbtnVideo";
    QTest::newRow("application name too wide") << "VideoName"
                                               << "ClipCraft Pro Ultimate"
                                               << "pbtnVideo";
    QTest::newRow("own link word that fits") << "PurchaseText"
                                             << "Buy"
                                             << "pbtnOrder";
    QTest::newRow("own link word too wide") << "HomepageText"
                                            << "Our website"
                                            << "pbtnHome";
    QTest::newRow("product name that fits") << "ProductName"
                                            << "Lakeside Test Suite"
                                            << "plblProductName";
}

void tst_WindowTextMeasure::measuredAsPainted()
{
    QFETCH(QString, setting);
    QFETCH(QString, text);
    QFETCH(QString, place);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.setSetting(setting, text);

    const WindowTextMeasure measure(product.directory());
    const MeasuredText measured = measure.measureLine(place, setting, text);
    QCOMPARE(measured.place, place);
    QVERIFY(measured.needed > 0);
    QCOMPARE(measured.missingGlyphs, 0);

    MainWindow window(product.directory());
    const QWidget *widget = window.findChild<QWidget *>(place);
    QVERIFY(widget);
    QImage shot = window.grab().toImage();
    const QRect area = widget->geometry();
    const QPair<int, int> columns = paintedColumns(shot, area);
    QVERIFY(columns.first >= 0);
    const int start = area.width() - measured.available; // the text offset, or 0 in a label
    QVERIFY2(columns.first >= start && columns.first <= start + 3,
             qPrintable(QStringLiteral("text starts at %1").arg(columns.first)));
    if (measured.fits()) {
        // The last glyph ends within a pixel or two of its advance.
        QVERIFY2(qAbs(columns.second + 1 - (start + measured.needed)) <= 2,
                 qPrintable(QStringLiteral("painted to %1, measured %2 from %3")
                                    .arg(columns.second)
                                    .arg(measured.needed)
                                    .arg(start)));
    } else {
        QVERIFY(measured.needed > measured.available);
        QVERIFY2(columns.second >= area.width() - 2,
                 qPrintable(QStringLiteral("painted to %1 of %2")
                                    .arg(columns.second)
                                    .arg(area.width())));
    }
}

QTEST_MAIN(tst_WindowTextMeasure)
#include "tst_windowtextmeasure.moc"
