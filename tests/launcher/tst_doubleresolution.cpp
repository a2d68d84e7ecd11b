// @2x pictures on a screen of scale factor 2 (QT_SCALE_FACTOR, set for the
// whole program by the test's environment): the same logical sizes, every
// device pixel drawn 1:1; nothing changes without them.
#include "mainwindow.h"
#include "productfolder.h"
#include "qimagebutton.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QImage>
#include <QTest>

namespace Place = ProductLayout::Place;

class tst_DoubleResolution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void doubleResolutionPictures_data();
    void doubleResolutionPictures();
};

void tst_DoubleResolution::initTestCase()
{
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
}

void tst_DoubleResolution::doubleResolutionPictures_data()
{
    QTest::addColumn<bool>("withDoubleFiles");
    QTest::newRow("with @2x files") << true;
    QTest::newRow("without @2x files") << false;
}

void tst_DoubleResolution::doubleResolutionPictures()
{
    QFETCH(bool, withDoubleFiles);

    const QColor backgroundColour(200, 30, 30);
    const QColor buttonColour(30, 30, 200);
    const QColor purchaseColour(30, 160, 30);
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("images/background.png"), QSize(688, 419), backgroundColour);
    product.writeImage(QStringLiteral("images/dvd_button.png"), QSize(141, 51), buttonColour);
    // The pressed picture is named without its suffix; its @2x file is found
    // the same way.
    product.writeImage(QStringLiteral("images/purchase.png"), QSize(81, 32), purchaseColour);
    product.writeImage(QStringLiteral("images/purchase_down.png"), QSize(81, 32), purchaseColour);
    if (withDoubleFiles) {
        product.writeStripedImage(QStringLiteral("images/background@2x.png"), QSize(1376, 838));
        product.writeStripedImage(QStringLiteral("images/dvd_button@2x.png"), QSize(282, 102));
        product.writeStripedImage(QStringLiteral("images/purchase_down@2x.png"), QSize(162, 64));
    }

    MainWindow window(product.directory());
    window.show();
    // Layout and sizes are those of a normal screen.
    QCOMPARE(windowButton(window, Place::dvdButton)->width(), 141);
    QCOMPARE(windowButton(window, Place::dvdButton)->height(), 51);
    QCOMPARE(windowButton(window, Place::purchaseButton)->width(), 81);

    const QImage image = window.grab().toImage();
    QCOMPARE(image.size(), QSize(1376, 838));
    const struct
    {
        const char *what;
        QPoint at;
    } spots[] = {
        { "background", { 500, 600 } },
        { "DVD button", { 2 * 20 + 100, 2 * 120 + 40 } },
    };
    for (const auto &spot : spots) {
        const QRgb left = image.pixel(spot.at);
        const QRgb right = image.pixel(spot.at + QPoint(1, 0));
        if (withDoubleFiles) {
            // Every device pixel shows its own column: drawn 1:1, not scaled.
            QVERIFY2(QColor(left) != QColor(right), spot.what);
            QVERIFY2(qGray(left) < 10 || qGray(left) > 245, spot.what);
        } else {
            QVERIFY2(QColor(left) == QColor(right), spot.what);
        }
    }
    windowButton(window, Place::purchaseButton)->setDown(true);
    const QImage pressed = window.grab().toImage();
    const QPoint inPurchase(2 * 488 + 100, 2 * 10 + 4);
    QCOMPARE(QColor(pressed.pixel(inPurchase)) != QColor(pressed.pixel(inPurchase + QPoint(1, 0))),
             withDoubleFiles);
}

QTEST_MAIN(tst_DoubleResolution)
#include "tst_doubleresolution.moc"
