// The window paints its three pictures scaled into fixed rectangles, reads
// them anew at every paint, and gives the buttons their images and texts.
#include "productfixture.h"

#include <QImage>
#include <QTest>

namespace {

const QColor backgroundColour(200, 30, 30);
const QColor iconColour(30, 30, 200);
const QColor logoColour(30, 160, 30);

bool sameColour(QRgb pixel, QColor colour)
{
    return QColor(pixel).rgb() == colour.rgb();
}

// The rectangle of pixels in area that differ from the colour of its
// top-left pixel.
QRect changedPixels(const QImage &image, QRect area)
{
    const QRgb plain = image.pixel(area.topLeft());
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != plain)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

class tst_WindowPainting : public QObject
{
    Q_OBJECT

private slots:
    void picturesScaledIntoTheirRectangles_data();
    void picturesScaledIntoTheirRectangles();
    void missingLogoLeavesTheOthers();
    void replacedBackgroundShowsAtNextPaint();
    void buttonTextsStartAtTheirOffsets();
    void purchaseButtonFindsPressedImageWithoutSuffix();
    void nonAsciiApplicationDirectory();
    void doubleResolutionPictures_data();
    void doubleResolutionPictures();
};

void tst_WindowPainting::picturesScaledIntoTheirRectangles_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("smaller than the targets") << QSize(7, 3);
    QTest::newRow("larger than the targets") << QSize(900, 600);
}

void tst_WindowPainting::picturesScaledIntoTheirRectangles()
{
    QFETCH(QSize, pictureSize);

    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("/images/background.png"), pictureSize, backgroundColour);
    product.writeImage(QStringLiteral("/images/suite_icon.png"), pictureSize, iconColour);
    product.writeImage(QStringLiteral("/images/logo.png"), pictureSize, logoColour);

    const QString shot = product.path(QStringLiteral("/shot.png"));
    QCOMPARE(product.run({ QStringLiteral("grab=") + shot }).exitCode, 0);
    const QImage image(shot);
    QCOMPARE(image.size(), QSize(688, 419));

    // Corners of each target, and the pixels just outside them.
    QVERIFY(sameColour(image.pixel(0, 418), backgroundColour));
    QVERIFY(sameColour(image.pixel(687, 418), backgroundColour));
    QVERIFY(sameColour(image.pixel(320, 60), backgroundColour));
    QVERIFY(sameColour(image.pixel(11, 2), iconColour));
    QVERIFY(sameColour(image.pixel(58, 49), iconColour));
    QVERIFY(sameColour(image.pixel(10, 2), backgroundColour));
    QVERIFY(sameColour(image.pixel(58, 50), backgroundColour));
    QVERIFY(sameColour(image.pixel(570, 380), logoColour));
    QVERIFY(sameColour(image.pixel(672, 406), logoColour));
    QVERIFY(sameColour(image.pixel(569, 380), backgroundColour));
    QVERIFY(sameColour(image.pixel(673, 407), backgroundColour));
}

void tst_WindowPainting::missingLogoLeavesTheOthers()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("/images/background.png"), QSize(10, 10), backgroundColour);
    product.writeImage(QStringLiteral("/images/suite_icon.png"), QSize(10, 10), iconColour);

    const QString shot = product.path(QStringLiteral("/shot.png"));
    QCOMPARE(product.run({ QStringLiteral("grab=") + shot }).exitCode, 0);
    const QImage image(shot);
    QVERIFY(sameColour(image.pixel(30, 30), iconColour));
    QVERIFY(sameColour(image.pixel(600, 390), backgroundColour));
}

void tst_WindowPainting::replacedBackgroundShowsAtNextPaint()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("/images/background.png"), QSize(10, 10), backgroundColour);
    product.writeImage(QStringLiteral("/replacement.png"), QSize(10, 10), logoColour);

    const QString first = product.path(QStringLiteral("/first.png"));
    const QString second = product.path(QStringLiteral("/second.png"));
    const QString replace = product.path(QStringLiteral("/replacement.png")) + QLatin1Char(',')
            + product.path(QStringLiteral("/images/background.png"));
    QCOMPARE(product.run({ QStringLiteral("grab=") + first, QStringLiteral("copy=") + replace,
                           QStringLiteral("grab=") + second })
                     .exitCode,
             0);
    QVERIFY(sameColour(QImage(first).pixel(300, 60), backgroundColour));
    QVERIFY(sameColour(QImage(second).pixel(300, 60), logoColour));
}

void tst_WindowPainting::buttonTextsStartAtTheirOffsets()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("DVDName"), QStringLiteral("WWWW") },
                            { QStringLiteral("VideoName"), QStringLiteral("WWWW") } });
    const QColor plain(255, 255, 255);
    for (const char *name : { "dvd_button", "video_button" })
        product.writeImage(QStringLiteral("/images/%1.png").arg(QLatin1String(name)),
                           QSize(141, 51), plain);
    product.writeImage(QStringLiteral("/images/purchase.png"), QSize(81, 32), plain);
    product.writeImage(QStringLiteral("/images/homepage.png"), QSize(91, 32), plain);

    const QString shot = product.path(QStringLiteral("/shot.png"));
    const ProductFixture::Run run =
            product.run({ QStringLiteral("report"), QStringLiteral("grab=") + shot });
    QCOMPARE(run.exitCode, 0);
    const QImage image(shot);
    const QJsonObject buttons = run.reports.value(0)[QStringLiteral("buttons")].toObject();

    const struct
    {
        const char *button;
        QPoint offset;
    } expectations[] = {
        { "pbtnDVD", { 65, 24 } },
        { "pbtnVideo", { 65, 24 } },
        { "pbtnOrder", { 31, 10 } },
        { "pbtnHome", { 31, 10 } },
    };
    for (const auto &expected : expectations) {
        const QJsonObject button = buttons[QLatin1String(expected.button)].toObject();
        const QRect area(button[QStringLiteral("x")].toInt(), button[QStringLiteral("y")].toInt(),
                         button[QStringLiteral("width")].toInt(),
                         button[QStringLiteral("height")].toInt());
        const QRect text = changedPixels(image, area).translated(-area.topLeft());
        QVERIFY2(!text.isEmpty(), expected.button);
        // The glyphs start a little inside the text rectangle, never before it.
        QVERIFY2(text.left() >= expected.offset.x() && text.left() <= expected.offset.x() + 3,
                 qPrintable(QStringLiteral("%1 text starts at x %2")
                                    .arg(QLatin1String(expected.button))
                                    .arg(text.left())));
        QVERIFY2(text.top() >= expected.offset.y() && text.top() <= expected.offset.y() + 8,
                 qPrintable(QStringLiteral("%1 text starts at y %2")
                                    .arg(QLatin1String(expected.button))
                                    .arg(text.top())));
    }
    // Buttons take the size of their normal images.
    QCOMPARE(buttons[QStringLiteral("pbtnOrder")][QStringLiteral("width")].toInt(), 81);
    QCOMPARE(buttons[QStringLiteral("pbtnHome")][QStringLiteral("width")].toInt(), 91);
}

void tst_WindowPainting::purchaseButtonFindsPressedImageWithoutSuffix()
{
    ProductFixture product;
    QVERIFY(product.isValid());
    const QColor pressed(200, 0, 200);
    product.writeImage(QStringLiteral("/images/purchase.png"), QSize(81, 32), Qt::white);
    product.writeImage(QStringLiteral("/images/purchase_down.png"), QSize(81, 32), pressed);

    const QString normalShot = product.path(QStringLiteral("/normal.png"));
    const QString pressedShot = product.path(QStringLiteral("/pressed.png"));
    QCOMPARE(product.run({ QStringLiteral("grab=") + normalShot, QStringLiteral("press=pbtnOrder"),
                           QStringLiteral("grab=") + pressedShot })
                     .exitCode,
             0);
    QVERIFY(sameColour(QImage(normalShot).pixel(489, 11), Qt::white));
    QVERIFY(sameColour(QImage(pressedShot).pixel(489, 11), pressed));
}

void tst_WindowPainting::nonAsciiApplicationDirectory()
{
    ProductFixture product(QStringLiteral("Prödukt 製品"));
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Found") } });
    product.writeImage(QStringLiteral("/images/background.png"), QSize(10, 10), backgroundColour);
    product.writeImage(QStringLiteral("/images/dvd_button.png"), QSize(120, 40), iconColour);

    const QString shot = product.path(QStringLiteral("/shot.png"));
    const ProductFixture::Run run =
            product.run({ QStringLiteral("report"), QStringLiteral("grab=") + shot });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.reports.value(0);
    QCOMPARE(report.value(QStringLiteral("productName")).toString(), QStringLiteral("Found"));
    QCOMPARE(report[QStringLiteral("buttons")][QStringLiteral("pbtnDVD")][QStringLiteral("width")]
                     .toInt(),
             141); // its minimum width
    QVERIFY(sameColour(QImage(shot).pixel(300, 60), backgroundColour));
    QVERIFY(sameColour(QImage(shot).pixel(21, 121), iconColour));
}

void tst_WindowPainting::doubleResolutionPictures_data()
{
    QTest::addColumn<bool>("withDoubleFiles");
    QTest::newRow("with @2x files") << true;
    QTest::newRow("without @2x files") << false;
}

void tst_WindowPainting::doubleResolutionPictures()
{
    QFETCH(bool, withDoubleFiles);

    ProductFixture product;
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("/images/background.png"), QSize(688, 419), backgroundColour);
    product.writeImage(QStringLiteral("/images/dvd_button.png"), QSize(141, 51), iconColour);
    // The pressed picture is named without its suffix; its @2x file is found
    // the same way.
    product.writeImage(QStringLiteral("/images/purchase.png"), QSize(81, 32), logoColour);
    product.writeImage(QStringLiteral("/images/purchase_down.png"), QSize(81, 32), logoColour);
    if (withDoubleFiles) {
        product.writeStripedImage(QStringLiteral("/images/background@2x.png"), QSize(1376, 838));
        product.writeStripedImage(QStringLiteral("/images/dvd_button@2x.png"), QSize(282, 102));
        product.writeStripedImage(QStringLiteral("/images/purchase_down@2x.png"), QSize(162, 64));
    }

    const QString shot = product.path(QStringLiteral("/shot.png"));
    const QString pressedShot = product.path(QStringLiteral("/pressed.png"));
    const ProductFixture::Run run = product.run(
            { QStringLiteral("report"), QStringLiteral("grab=") + shot,
              QStringLiteral("press=pbtnOrder"), QStringLiteral("grab=") + pressedShot },
            { { QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2") } });
    QCOMPARE(run.exitCode, 0);
    // Layout and sizes are those of a normal screen.
    const QJsonObject buttons = run.reports.value(0)[QStringLiteral("buttons")].toObject();
    QCOMPARE(buttons[QStringLiteral("pbtnDVD")][QStringLiteral("width")].toInt(), 141);
    QCOMPARE(buttons[QStringLiteral("pbtnDVD")][QStringLiteral("height")].toInt(), 51);
    QCOMPARE(buttons[QStringLiteral("pbtnOrder")][QStringLiteral("width")].toInt(), 81);

    const QImage image(shot);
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
    const QImage pressed(pressedShot);
    const QPoint inPurchase(2 * 488 + 100, 2 * 10 + 4);
    QCOMPARE(QColor(pressed.pixel(inPurchase)) != QColor(pressed.pixel(inPurchase + QPoint(1, 0))),
             withDoubleFiles);
}

QTEST_MAIN(tst_WindowPainting)
#include "tst_windowpainting.moc"
