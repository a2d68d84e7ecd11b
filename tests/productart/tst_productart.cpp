/*
 * Compares the product pictures stored in the data folder with what their drawing code produces
 * now. The catalog supplies one data row per entry, and each row is checked at scales 1 and 2 for
 * size, transparency and pixels. A small share of differing pixels is tolerated.
 */
#include "artcatalog.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

namespace {

const QString dataDir = QStringLiteral(PRODUCT_DATA_DIR);

QString imagePath(const QString &fileName, int scale)
{
    return QDir(dataDir).filePath(QStringLiteral("images/")
                                  + ArtCatalog::scaledFileName(fileName, scale));
}

// Share of pixels where any channel differs by more than a rounding step.
double differingShare(const QImage &a, const QImage &b)
{
    // Both sides are brought to one 32-bit format so that their rows can be read as QRgb. The
    // loops follow the first picture's size, so the second must be at least as large.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            // A difference of 16 still passes and 17 counts. A pixel counts once, however many
            // channels differ.
            if (qAbs(qRed(l[x]) - qRed(r[x])) > 16 || qAbs(qGreen(l[x]) - qGreen(r[x])) > 16
                || qAbs(qBlue(l[x]) - qBlue(r[x])) > 16 || qAbs(qAlpha(l[x]) - qAlpha(r[x])) > 16)
                ++differing;
        }
    }
    return double(differing) / (double(left.width()) * left.height());
}

} // namespace

class tst_ProductArt : public QObject
{
    Q_OBJECT

private slots:
    void committedPictures_data();
    void committedPictures();
};

void tst_ProductArt::committedPictures_data()
{
    QTest::addColumn<int>("index");
    const ArtCatalog catalog;
    const QList<ArtCatalog::Entry> &entries = catalog.entries();
    // Rows carry only the index; the test builds its own catalog and looks the entry up there.
    for (int i = 0; i < entries.size(); ++i)
        QTest::newRow(qPrintable(entries.at(i).fileName)) << i;
}

void tst_ProductArt::committedPictures()
{
    QFETCH(int, index);
    const ArtCatalog::Entry entry = ArtCatalog().entries().at(index);

    for (int scale : { 1, 2 }) {
        const QString path = imagePath(entry.fileName, scale);
        const QImage committed(path);
        QVERIFY2(!committed.isNull(), qPrintable(path));
        // Counted in real pixels: a 100 x 40 entry must be 200 x 80 at scale 2.
        QCOMPARE(committed.size(), entry.size * scale);
        if (entry.opaque) {
            QVERIFY2(!committed.hasAlphaChannel(), qPrintable(path));
        } else {
            // Rounded corners let the window's background show through.
            QCOMPARE(qAlpha(committed.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(committed.pixel(committed.width() - 1, committed.height() - 1)), 0);
        }
        // Catches drawing code changed without regenerating the pictures.
        const double share = differingShare(committed, ArtCatalog::render(entry, scale));
        // In a picture of 100 x 50 pixels, four differing ones give 0.0008 and pass, while five
        // give 0.001 and fail.
        QVERIFY2(share < 0.001,
                 qPrintable(QStringLiteral("%1 differs from its drawing code in "
                                           "%2% of its pixels; run product-art")
                                    .arg(path)
                                    .arg(share * 100, 0, 'f', 1)));
    }
}

QTEST_MAIN(tst_ProductArt)
#include "tst_productart.moc"
