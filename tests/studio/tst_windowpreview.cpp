// The preview of the sample product: each state picture equals a grab of the
// real window put into that state here, and the contact sheet holds them all.
// Also run at scale factor 2, where the pictures are the @2x ones.
#include "mainwindow.h"
#include "pointerevents.h"
#include "previewpngwriter.h"
#include "qimagebutton.h"
#include "windowpreview.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

// Each _data slot fills a table, and Qt Test runs the slot of the same name once per row. The
// state rows are named after the picture files, so the row's name is enough to find the picture to
// compare.
class tst_WindowPreview : public QObject
{
    Q_OBJECT

private slots:
    void statesEqualTheRealWindow_data();
    void statesEqualTheRealWindow();
    void contactSheetHoldsEveryState();
    void pngKeepsEveryPixel_data();
    void pngKeepsEveryPixel();
};

void tst_WindowPreview::statesEqualTheRealWindow_data()
{
    QTest::addColumn<QString>("button"); // empty: as the window opens
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("focused"); // by the first Tab

    QTest::newRow("start") << QString() << false << false;
    QTest::newRow("focus-dvd") << QStringLiteral("pbtnDVD") << false << true;
    // Two rows for each button, which with start and focus-dvd make ten, the number of states the
    // contact sheet test expects. For purchase they are hover-purchase and pressed-purchase, both
    // on pbtnOrder.
    for (const char *name : { "dvd", "video", "purchase", "homepage" }) {
        const QString object = QLatin1String(qstrcmp(name, "dvd") == 0                ? "pbtnDVD"
                                                     : qstrcmp(name, "video") == 0    ? "pbtnVideo"
                                                     : qstrcmp(name, "purchase") == 0 ? "pbtnOrder"
                                                                                      : "pbtnHome");
        QTest::newRow(qPrintable(QStringLiteral("hover-%1").arg(QLatin1String(name))))
                << object << false << false;
        QTest::newRow(qPrintable(QStringLiteral("pressed-%1").arg(QLatin1String(name))))
                << object << true << false;
    }
}

void tst_WindowPreview::statesEqualTheRealWindow()
{
    QFETCH(QString, button);
    QFETCH(bool, pressed);
    QFETCH(bool, focused);

    QTemporaryDir output;
    QVERIFY(output.isValid());
    const QString sample = QStringLiteral(SUITE_SAMPLE_PRODUCT);
    QString error;
    const qreal scale = qApp->devicePixelRatio();
    const QString suffix = scale > 1 ? QStringLiteral("@2x") : QString();
    QVERIFY(WindowPreview::write(WindowPreview::render(sample), output.path(), suffix, &error));

    MainWindow window(sample);
    // Key events and focus need an active window, so only this state shows it; the others are
    // grabbed without being shown.
    if (focused) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.findChild<QImageButton *>(button));
    } else if (!button.isEmpty()) {
        auto *target = window.findChild<QImageButton *>(button);
        QVERIFY(target);
        // The pointer enters before the button goes down, so a pressed state is pressed and
        // hovered at once.
        sendPointerEnter(target);
        // setDown changes only the look: it emits no clicked signal, so nothing the button starts
        // is run.
        if (pressed)
            target->setDown(true);
    }
    // QImages of different formats are never equal, so both sides are brought to RGB32 first.
    const QImage expected = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage written = QImage(output.filePath(QString::fromLatin1(QTest::currentDataTag())
                                                  + suffix + QLatin1String(".png")))
                                   .convertToFormat(QImage::Format_RGB32);
    // 688 x 419 at scale 1, 1376 x 838 at scale 2.
    QCOMPARE(written.size(), QSize(688, 419) * scale);
    QVERIFY(written == expected);
}

void tst_WindowPreview::contactSheetHoldsEveryState()
{
    const QList<WindowPreview::State> states =
            WindowPreview::render(QStringLiteral(SUITE_SAMPLE_PRODUCT));
    QCOMPARE(states.size(), 10);
    const QImage sheet = WindowPreview::contactSheet(states);
    // Three columns and four rows of 688 x 419 with captions and gaps.
    QVERIFY(sheet.width() >= 3 * 688 && sheet.height() >= 4 * 419);
    // Each state is drawn unscaled in its cell, below its caption.
    for (qsizetype i = 0; i < states.size(); ++i) {
        // Index 4 is column 1, row 1: x is 8 + 696 = 704 and y is 8 + 451 + 24 = 483, the 24 being
        // the caption's height.
        const QPoint at(8 + int(i % 3) * (688 + 8), 8 + int(i / 3) * (419 + 24 + 8) + 24);
        const QImage cell = sheet.copy(QRect(at, QSize(688, 419)));
        // The cell is not converted, so the sheet must itself be RGB32 for the two to compare
        // equal.
        QVERIFY2(cell == states.at(i).picture.convertToFormat(QImage::Format_RGB32),
                 qPrintable(states.at(i).name));
    }
}

void tst_WindowPreview::pngKeepsEveryPixel_data()
{
    QTest::addColumn<QImage>("picture");

    // Rows of an odd length and every value of each channel somewhere.
    QImage opaque(257, 3, QImage::Format_RGB32);
    // One row for each alpha value from 0 to 255.
    QImage translucent(3, 256, QImage::Format_ARGB32);
    for (int i = 0; i < 256; ++i) {
        // Red rises while green falls; 7 is odd, so blue also takes all 256 values along a row.
        // Column 40 of row 0 has blue 280 % 256 = 24.
        for (int y = 0; y < opaque.height(); ++y)
            opaque.setPixel(i, y, qRgb(i, 255 - i, (i * 7 + y) % 256));
        translucent.setPixel(0, i, qRgba(i, 0, 255 - i, i));
        translucent.setPixel(1, i, qRgba(0, i, 0, 255 - i));
        // White under full transparency: a writer that went through premultiplied colours would
        // lose it.
        translucent.setPixel(2, i, qRgba(255, 255, 255, 0));
    }
    opaque.setPixel(256, 0, qRgb(1, 2, 3));
    QTest::newRow("opaque") << opaque;
    // What a grab may leave in the byte a pixel of RGB32 does not use.
    QImage unusedByte = opaque.copy();
    for (int y = 0; y < unusedByte.height(); ++y) {
        // The mask keeps the colour bits and cuts the top byte down to the column number: 0xff
        // becomes 0x05 in column 5, and in column 256 the shift leaves 0.
        auto *pixel = reinterpret_cast<QRgb *>(unusedByte.scanLine(y));
        for (int x = 0; x < unusedByte.width(); ++x)
            pixel[x] &= 0x00ffffffu | (QRgb(x) << 24);
    }
    QTest::newRow("opaque, unused byte anything") << unusedByte;
    // A format of 16 bits a pixel; the picture read back is compared with these reduced colours,
    // not with those of the first row.
    QTest::newRow("opaque, other format") << opaque.convertToFormat(QImage::Format_RGB16);
    QTest::newRow("translucent") << translucent;
    QTest::newRow("one pixel") << QImage(1, 1, QImage::Format_RGB32);
}

void tst_WindowPreview::pngKeepsEveryPixel()
{
    QFETCH(QImage, picture);

    QBuffer file;
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(PreviewPngWriter::write(picture, &file));
    const QImage read = QImage::fromData(file.data(), "PNG");
    QCOMPARE(read.size(), picture.size());
    // An opaque picture must come back without an alpha channel, even when its unused bytes hold
    // other values than 0xff.
    QCOMPARE(read.hasAlphaChannel(), picture.hasAlphaChannel());
    // Converting RGB32 to ARGB32 sets alpha to 0xff, so the unused byte does not count here, while
    // translucent pixels are compared with their alpha.
    QVERIFY(read.convertToFormat(QImage::Format_ARGB32)
            == picture.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(tst_WindowPreview)
#include "tst_windowpreview.moc"
