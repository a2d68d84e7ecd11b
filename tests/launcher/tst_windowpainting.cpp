// The window paints its three pictures scaled into fixed rectangles, reads
// them anew at every paint, and gives the buttons their images and texts.
#include "mainwindow.h"
#include "productfolder.h"
#include "qimagebutton.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QImage>
#include <QTest>

namespace Place = ProductLayout::Place;

namespace {

// The colours are far apart, and each fills a whole picture, so one pixel of the painted window
// tells which picture lies on top there.
const QColor backgroundColour(200, 30, 30);
const QColor iconColour(30, 30, 200);
const QColor logoColour(30, 160, 30);

// A QColor built from a QRgb ignores the alpha and counts as opaque, so red, green and blue alone
// decide, whatever alpha the grabbed image carries.
bool sameColour(QRgb pixel, QColor colour)
{
    return QColor(pixel).rgb() == colour.rgb();
}

// The rectangle of pixels in area that differ from the colour of its
// top-left pixel.
QRect changedPixels(const QImage &image, QRect area)
{
    // The top-left pixel must itself be plain. If no pixel differs, found stays a null rectangle,
    // which callers see as empty. Otherwise each differing pixel widens it: (70, 30) and (90, 35)
    // give x 70 to 90 and y 30 to 35, in image coordinates.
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

// The window as it paints, shown as the program shows it.
QImage paintedWindow(MainWindow &window)
{
    // Showing a visible window again changes nothing, while grab renders it anew, so a test may
    // call this twice on one window to compare two paints.
    window.show();
    return window.grab().toImage();
}

} // namespace

// Every test makes its own ProductFolder and then its MainWindow, so no state passes between
// tests, and the window, declared later, is destroyed first.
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
};

void tst_WindowPainting::picturesScaledIntoTheirRectangles_data()
{
    QTest::addColumn<QSize>("pictureSize");
    // Neither size has the proportions of a target, and the second exceeds even the whole window
    // of 688 by 419.
    QTest::newRow("smaller than the targets") << QSize(7, 3);
    QTest::newRow("larger than the targets") << QSize(900, 600);
}

void tst_WindowPainting::picturesScaledIntoTheirRectangles()
{
    QFETCH(QSize, pictureSize);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("images/background.png"), pictureSize, backgroundColour);
    product.writeImage(QStringLiteral("images/suite_icon.png"), pictureSize, iconColour);
    product.writeImage(QStringLiteral("images/logo.png"), pictureSize, logoColour);

    MainWindow window(product.directory());
    const QImage image = paintedWindow(window);
    QCOMPARE(image.size(), QSize(688, 419));

    // Corners of each target, and the pixels just outside them.
    QVERIFY(sameColour(image.pixel(0, 418), backgroundColour));
    QVERIFY(sameColour(image.pixel(687, 418), backgroundColour));
    QVERIFY(sameColour(image.pixel(320, 60), backgroundColour));
    // The icon's target runs from (11, 2) to (58, 49), 48 by 48 pixels. Unscaled, a 7 by 3 picture
    // would end at (17, 4), and a 900 by 600 one would spill over (58, 50). Scaling that kept the
    // proportions would leave part of the square bare.
    QVERIFY(sameColour(image.pixel(11, 2), iconColour));
    QVERIFY(sameColour(image.pixel(58, 49), iconColour));
    QVERIFY(sameColour(image.pixel(10, 2), backgroundColour));
    QVERIFY(sameColour(image.pixel(58, 50), backgroundColour));
    // The logo's target is 103 by 27: x 570 to 672, y 380 to 406, both ends included.
    QVERIFY(sameColour(image.pixel(570, 380), logoColour));
    QVERIFY(sameColour(image.pixel(672, 406), logoColour));
    QVERIFY(sameColour(image.pixel(569, 380), backgroundColour));
    QVERIFY(sameColour(image.pixel(673, 407), backgroundColour));
}

void tst_WindowPainting::missingLogoLeavesTheOthers()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("images/background.png"), QSize(10, 10), backgroundColour);
    product.writeImage(QStringLiteral("images/suite_icon.png"), QSize(10, 10), iconColour);

    MainWindow window(product.directory());
    const QImage image = paintedWindow(window);
    QVERIFY(sameColour(image.pixel(30, 30), iconColour));
    // This point lies inside the logo's rectangle, so the background must show through where the
    // logo would have been.
    QVERIFY(sameColour(image.pixel(600, 390), backgroundColour));
}

void tst_WindowPainting::replacedBackgroundShowsAtNextPaint()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeImage(QStringLiteral("images/background.png"), QSize(10, 10), backgroundColour);

    MainWindow window(product.directory());
    QVERIFY(sameColour(paintedWindow(window).pixel(300, 60), backgroundColour));
    // Same path, same window, new content: a picture kept from the first paint would still give
    // the old colour below.
    product.writeImage(QStringLiteral("images/background.png"), QSize(10, 10), logoColour);
    QVERIFY(sameColour(paintedWindow(window).pixel(300, 60), logoColour));
}

void tst_WindowPainting::buttonTextsStartAtTheirOffsets()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("DVDName"), QStringLiteral("WWWW") },
                            { QStringLiteral("VideoName"), QStringLiteral("WWWW") } });
    // With every normal image in one flat colour, the text is what makes pixels differ inside a
    // button.
    const QColor plain(255, 255, 255);
    for (const char *name : { "dvd_button", "video_button" })
        product.writeImage(QStringLiteral("images/%1.png").arg(QLatin1String(name)), QSize(141, 51),
                           plain);
    product.writeImage(QStringLiteral("images/purchase.png"), QSize(81, 32), plain);
    product.writeImage(QStringLiteral("images/homepage.png"), QSize(91, 32), plain);

    MainWindow window(product.directory());
    const QImage image = paintedWindow(window);

    const struct
    {
        QImageButton *button;
        QPoint offset;
    } expectations[] = {
        { windowButton(window, Place::dvdButton), { 65, 24 } },
        { windowButton(window, Place::videoButton), { 65, 24 } },
        { windowButton(window, Place::purchaseButton), { 31, 10 } },
        { windowButton(window, Place::homepageButton), { 31, 10 } },
    };
    for (const auto &expected : expectations) {
        const QString name = expected.button->objectName();
        // geometry() is relative to the parent, so it fits the window's image as long as the
        // buttons are direct children of the window. Subtracting the corner gives button
        // coordinates: for a button at x 500, ink starting at x 532 becomes 32, within the 31 to
        // 34 allowed for offset 31.
        const QRect area = expected.button->geometry();
        const QRect text = changedPixels(image, area).translated(-area.topLeft());
        QVERIFY2(!text.isEmpty(), qUtf8Printable(name));
        // The glyphs start a little inside the text rectangle, never before it.
        QVERIFY2(text.left() >= expected.offset.x() && text.left() <= expected.offset.x() + 3,
                 qUtf8Printable(
                         QStringLiteral("%1 text starts at x %2").arg(name).arg(text.left())));
        // The allowance is wider downwards, 8 pixels against 3, because a font leaves some of its
        // ascent empty above the capitals.
        QVERIFY2(
                text.top() >= expected.offset.y() && text.top() <= expected.offset.y() + 8,
                qUtf8Printable(QStringLiteral("%1 text starts at y %2").arg(name).arg(text.top())));
    }
    // Buttons take the size of their normal images.
    QCOMPARE(windowButton(window, Place::purchaseButton)->width(), 81);
    QCOMPARE(windowButton(window, Place::homepageButton)->width(), 91);
}

void tst_WindowPainting::purchaseButtonFindsPressedImageWithoutSuffix()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    const QColor pressed(200, 0, 200);
    product.writeImage(QStringLiteral("images/purchase.png"), QSize(81, 32), Qt::white);
    product.writeImage(QStringLiteral("images/purchase_down.png"), QSize(81, 32), pressed);

    MainWindow window(product.directory());
    // White is checked first, so that the colour after setDown can come only from the change of
    // state. The point must lie inside the purchase button.
    QVERIFY(sameColour(paintedWindow(window).pixel(489, 11), Qt::white));
    windowButton(window, Place::purchaseButton)->setDown(true);
    QVERIFY(sameColour(paintedWindow(window).pixel(489, 11), pressed));
}

void tst_WindowPainting::nonAsciiApplicationDirectory()
{
    // A path squeezed through a Western 8-bit encoding would lose the Japanese letters, and then
    // neither settings nor pictures would be found.
    ProductFolder product(ProductFolder::Empty, QStringLiteral("Prödukt 製品"));
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("Found") } });
    product.writeImage(QStringLiteral("images/background.png"), QSize(10, 10), backgroundColour);
    product.writeImage(QStringLiteral("images/dvd_button.png"), QSize(120, 40), iconColour);

    MainWindow window(product.directory());
    const QImage image = paintedWindow(window);
    QCOMPARE(windowLabel(window, Place::productName)->text(), QStringLiteral("Found"));
    // The picture is 120 wide, so here the button does not shrink to its image.
    QCOMPARE(windowButton(window, Place::dvdButton)->width(), 141); // its minimum width
    QVERIFY(sameColour(image.pixel(300, 60), backgroundColour));
    QVERIFY(sameColour(image.pixel(21, 121), iconColour));
}

QTEST_MAIN(tst_WindowPainting)
#include "tst_windowpainting.moc"
