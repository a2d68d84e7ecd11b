/*
 * Checks the committed pictures against the drawing code, and the shipped texts against the space
 * the window has for them. The picture test loads each PNG at both scales and compares it with a
 * fresh rendering. The text tests load the configuration, measure with fonts set to 96 dpi and
 * repeat positions and sizes that PreviewComposer also uses, so a changed layout has to be carried
 * over here.
 */
#include "artcatalog.h"
#include "descriptionwrapper.h"
#include "producttexts.h"

#include <QDir>
#include <QFontMetrics>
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
    // One common format lets the rows be read as QRgb values. The loops run over the left image's
    // size, so the caller has to check first that both sizes match.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            if (qAbs(qRed(l[x]) - qRed(r[x])) > 16 || qAbs(qGreen(l[x]) - qGreen(r[x])) > 16
                || qAbs(qBlue(l[x]) - qBlue(r[x])) > 16
                || qAbs(qAlpha(l[x]) - qAlpha(r[x])) > 16)
                ++differing;
        }
    }
    return double(differing) / (double(left.width()) * left.height());
}

// The sizes the window's texts come out at on a 96-dpi desktop, the larger of
// the resolutions it meets (the Mac draws a point as one pixel).
QFont fontAt96Dpi(QFont font)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(qRound(96 / 0.0254));
        image.setDotsPerMeterY(qRound(96 / 0.0254));
        return image;
    }();
    // The font takes its resolution from the device, so 12 points measure as 16 pixels whatever
    // screen the test runs on.
    return QFont(font, &device);
}

} // namespace

class TestProductArt : public QObject
{
    Q_OBJECT

private slots:
    void committedPictures_data();
    void committedPictures();
    void descriptionsFitTheirLabel_data();
    void descriptionsFitTheirLabel();
    void copyrightStaysClearOfTheLogo();

private:
    ProductTexts loadTexts();
};

ProductTexts TestProductArt::loadTexts()
{
    ProductTexts texts;
    QString error;
    const bool loaded = texts.load(QDir(dataDir).filePath(QStringLiteral("ProductConfig.xml")),
                                   error);
    // QVERIFY2 returns without a value on failure, which would not compile in a function that
    // returns ProductTexts, so the lambda gives it a void function to leave. The failure is
    // recorded, but loadTexts() still goes on to return its texts.
    [&] { QVERIFY2(loaded, qPrintable(error)); }();
    return texts;
}

void TestProductArt::committedPictures_data()
{
    // Rows carry an index, since a column of type Entry would need that type declared as a
    // metatype.
    QTest::addColumn<int>("index");
    const ArtCatalog catalog;
    const QList<ArtCatalog::Entry> &entries = catalog.entries();
    for (int i = 0; i < entries.size(); ++i)
        QTest::newRow(qPrintable(entries.at(i).fileName)) << i;
}

void TestProductArt::committedPictures()
{
    QFETCH(int, index);
    // Copied, because the temporary catalog that owns the list is gone after this statement.
    const ArtCatalog::Entry entry = ArtCatalog().entries().at(index);

    for (int scale : {1, 2}) {
        const QString path = imagePath(entry.fileName, scale);
        const QImage committed(path);
        QVERIFY2(!committed.isNull(), qPrintable(path));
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
        // Tolerates a few stray pixels: in an 87 by 32 picture, 2 differing pixels of 2784 pass
        // (0.0007) and 3 fail (0.0011).
        QVERIFY2(share < 0.001, qPrintable(QStringLiteral("%1 differs from its drawing code in "
                                                         "%2% of its pixels; run product-art")
                                              .arg(path)
                                              .arg(share * 100, 0, 'f', 1)));
    }
}

void TestProductArt::descriptionsFitTheirLabel_data()
{
    QTest::addColumn<QString>("element");
    QTest::newRow("DVD") << QStringLiteral("DVDDescription");
    QTest::newRow("Video") << QStringLiteral("VideoDescription");
}

void TestProductArt::descriptionsFitTheirLabel()
{
    QFETCH(QString, element);
    const QString description = loadTexts().value(element);
    QVERIFY(!description.isEmpty());

    const QFont font = fontAt96Dpi(QFont(QStringLiteral("Verdana"), 12));
    // wrap() puts two line feeds before a numbered item, so splitting yields one empty string for
    // each: "a 1. b" becomes "a ", "" and "1. b".
    const QStringList lines = DescriptionWrapper(font, 341).wrap(description).split(QLatin1Char('\n'));
    const QFontMetrics metrics(font);
    QVERIFY2(lines.size() * metrics.lineSpacing() <= 171,
             qPrintable(QStringLiteral("%1 lines").arg(lines.size())));
    // Three numbered items, each after an empty line.
    QCOMPARE(lines.count(QString()), 3);
    // The text before the items is long enough to show the wrapping.
    QVERIFY(lines.indexOf(QString()) >= 2);
    // Adds single-character widths as DescriptionWrapper does, since measuring a whole line may
    // include kerning. This also catches a word wider than the label, which the wrapper leaves
    // unbroken.
    for (const QString &line : lines) {
        int width = 0;
        for (QChar c : line)
            width += metrics.horizontalAdvance(c);
        QVERIFY2(width <= 341, qPrintable(line));
    }
}

void TestProductArt::copyrightStaysClearOfTheLogo()
{
    const QString copyright = loadTexts().value(QStringLiteral("copyRight"));
    // Splits at the same percent signs that PreviewComposer turns into line feeds.
    const QStringList lines = copyright.split(QLatin1Char('%'));
    // The label is 41 pixels high: two lines at most.
    QCOMPARE(lines.size(), 2);

    QFont font = QGuiApplication::font();
    font.setPointSize(14);
    const QFontMetrics metrics(fontAt96Dpi(font));
    // The label starts at x 190, the logo at x 570.
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= 570 - 190, qPrintable(line));
}

// Supplies a main() that creates the application object the fonts need. The moc include has to
// follow because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestProductArt)
#include "tst_productart.moc"
