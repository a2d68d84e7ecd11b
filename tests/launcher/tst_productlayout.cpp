/*
 * Builds the window on the sample product and compares it with the tables of ProductLayout.
 * Pictures that belong to buttons are looked up by object name and compared in position, size and
 * text offset, while painted ones must fit the window and exist as files. Settings that name a
 * place must find a widget of that name.
 */
#include "mainwindow.h"
#include "productlayout.h"
#include "qimagebutton.h"

#include <QtTest>

// The table of the product folder against the window built on the sample
// product: the check tool and the benchmarks trust the table, so the window
// must place everything where it says.
class tst_ProductLayout : public QObject
{
    Q_OBJECT

private slots:
    void buttonsSitAtTheirTargetsWithTheirTextOffsets();
    void everyPlaceIsInTheWindow();
    void paintedPicturesFitTheWindow();

private:
    const QString sampleProduct = QStringLiteral(SUITE_SAMPLE_PRODUCT);
};

void tst_ProductLayout::buttonsSitAtTheirTargetsWithTheirTextOffsets()
{
    MainWindow window(sampleProduct);
    int buttons = 0;
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        if (picture.role == ProductLayout::PictureRole::Painted)
            continue;
        const auto *button = window.findChild<QImageButton *>(QLatin1String(picture.button));
        QVERIFY2(button, picture.file);
        QCOMPARE(QRect(button->mapTo(&window, QPoint(0, 0)), button->size()), picture.target);
        QCOMPARE(button->textOffset(), picture.textOffset);
        // A button can have several pictures, so only its normal one is counted. The total then
        // equals the number of image buttons, and a button absent from the table is noticed.
        if (picture.role == ProductLayout::PictureRole::ButtonNormal)
            ++buttons;
    }
    QCOMPARE(buttons, window.findChildren<QImageButton *>().size());
}

void tst_ProductLayout::everyPlaceIsInTheWindow()
{
    MainWindow window(sampleProduct);
    for (const ProductLayout::Setting &setting : ProductLayout::settings()) {
        // A setting without a place has no widget to look for.
        if (setting.place)
            QVERIFY2(window.findChild<QWidget *>(QLatin1String(setting.place)), setting.name);
    }
}

void tst_ProductLayout::paintedPicturesFitTheWindow()
{
    MainWindow window(sampleProduct);
    int painted = 0;
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        if (picture.role != ProductLayout::PictureRole::Painted)
            continue;
        ++painted;
        QVERIFY2(window.rect().contains(picture.target), picture.file);
        QVERIFY2(QFileInfo::exists(sampleProduct + QLatin1Char('/') + picture.fileText()),
                 picture.file);
    }
    // Keeps the loop from passing on a table without painted pictures.
    QCOMPARE(painted, 3);
}

QTEST_MAIN(tst_ProductLayout)
#include "tst_productlayout.moc"
