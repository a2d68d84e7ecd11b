// Every text of the window takes its base direction from the language of the
// settings file it comes from, never from its first letter; a right-to-left
// paragraph ends every line at the right edge of its place, clear of the
// pictures painted over that place, while the captions beside the art start
// next to their pictures.
#include "mainwindow.h"
#include "product.h"
#include "productfolder.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QFile>
#include <QtTest>

namespace Place = ProductLayout::Place;

class tst_TextDirection : public QObject
{
    Q_OBJECT

private slots:
    void directionFromTheLanguage_data();
    void directionFromTheLanguage();
    void linesEndAtTheReadingEdge_data();
    void linesEndAtTheReadingEdge();
};

namespace {

// The Arabic sample file of the tests: descriptions that begin with a Latin
// name and hold "4K", numbered items and "LUT".
QByteArray arabicFile()
{
    QFile file(QStringLiteral(SUITE_TEST_LANGUAGES "/ProductConfig.ar.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct InkLine
{
    int first; // leftmost and rightmost inked column of one line of text
    int last;
};

// Where the ink of each line of text the label shows starts and ends, as it
// paints itself over its background. Lines are the bands of rows with ink;
// where the marks of two lines touch, a band taller than a line is split at
// its emptiest row.
QList<InkLine> inkLines(QLabel *label)
{
    const QImage shot = label->grab().toImage();
    const int background = qGray(shot.pixel(shot.width() - 1, shot.height() - 1));
    const int pitch = QFontMetrics(label->font()).lineSpacing();
    QList<int> inked; // ink per row
    for (int y = 0; y < shot.height(); ++y) {
        int count = 0;
        for (int x = 0; x < shot.width(); ++x)
            count += qGray(shot.pixel(x, y)) < background - 80;
        inked.append(count);
    }
    QList<QPair<int, int>> bands; // first row, one past the last
    for (int y = 0; y < shot.height(); ++y) {
        if (inked.at(y) == 0)
            continue;
        int end = y;
        while (end < shot.height() && inked.at(end) > 0)
            ++end;
        int from = y;
        while (end - from > pitch * 3 / 2) {
            int split = from + pitch / 2;
            for (int row = split; row < end - pitch / 2; ++row) {
                if (inked.at(row) < inked.at(split))
                    split = row;
            }
            bands.append({ from, split });
            from = split;
        }
        bands.append({ from, end });
        y = end;
    }
    QList<InkLine> found;
    for (const auto &band : bands) {
        InkLine ink { shot.width(), -1 };
        for (int y = band.first; y < band.second; ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (qGray(shot.pixel(x, y)) < background - 80) {
                    ink.first = qMin(ink.first, x);
                    ink.last = qMax(ink.last, x);
                }
            }
        }
        found.append(ink);
    }
    return found;
}

} // namespace

void tst_TextDirection::directionFromTheLanguage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("languageSetting"); // the Language element; empty: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("expected");

    const QString arabic = QStringLiteral(u"قوائم جاهزة");
    const QString latinFirst = QStringLiteral(u"DiscForge يحوّل مقاطعك");
    QTest::newRow("Arabic file, Latin name first")
            << "ProductConfig.ar.xml" << QString() << latinFirst << Qt::RightToLeft;
    QTest::newRow("Hebrew file") << "ProductConfig.he.xml" << QString()
                                 << QStringLiteral(u"ClipCraft עורך") << Qt::RightToLeft;
    QTest::newRow("German file, Arabic word first")
            << "ProductConfig.de.xml" << QString() << arabic << Qt::LeftToRight;
    QTest::newRow("main file, Arabic word first")
            << "ProductConfig.xml" << QString() << arabic << Qt::LeftToRight;
    QTest::newRow("main file in Arabic by its Language") << "ProductConfig.xml"
                                                         << "ar" << latinFirst << Qt::RightToLeft;
    QTest::newRow("main file in a language unknown") << "ProductConfig.xml"
                                                     << "xx" << arabic << Qt::LeftToRight;
    // A language file's name wins over what it says inside.
    QTest::newRow("Arabic file that names English") << "ProductConfig.ar.xml"
                                                    << "en" << latinFirst << Qt::RightToLeft;
}

void tst_TextDirection::directionFromTheLanguage()
{
    QFETCH(QString, file);
    QFETCH(QString, languageSetting);
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, expected);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    ProductFolder::Settings settings { { QStringLiteral("DVDFeatureName"), text },
                                       { QStringLiteral("DVDDescription"), text } };
    if (!languageSetting.isEmpty())
        settings.append({ QStringLiteral("Language"), languageSetting });
    product.writeSettings(settings);
    if (file != ProductLayout::configFileName())
        QVERIFY(QFile::rename(product.path(ProductLayout::configFileName()), product.path(file)));
    const QString language = ProductLayout::configFileLanguage(file);

    const Product read = Product::read(product.directory(), { language });
    QCOMPARE(read.configFileName(), file);
    QCOMPARE(read.textDirection(), expected);

    // As laid out: the paragraph starts at the edge its language reads from.
    MainWindow window(read);
    QLabel *description = windowLabel(window, Place::description);
    QCOMPARE(description->text().isRightToLeft(), expected == Qt::RightToLeft);
    QCOMPARE(bool(description->alignment() & Qt::AlignRight), expected == Qt::RightToLeft);
}

void tst_TextDirection::linesEndAtTheReadingEdge_data()
{
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<Qt::AlignmentFlag>("edge");
    QTest::addColumn<int>("lines"); // at least

    QTest::newRow("description") << QByteArray(Place::description) << Qt::AlignRight << 5;
    QTest::newRow("feature name") << QByteArray(Place::featureName) << Qt::AlignRight << 1;
    QTest::newRow("copyright, beside the logo")
            << QByteArray(Place::copyright) << Qt::AlignRight << 2;
    QTest::newRow("product name, beside the icon")
            << QByteArray(Place::productName) << Qt::AlignLeft << 1;
}

void tst_TextDirection::linesEndAtTheReadingEdge()
{
    QFETCH(QByteArray, place);
    QFETCH(Qt::AlignmentFlag, edge);
    QFETCH(int, lines);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    const QByteArray arabic = arabicFile();
    QVERIFY(!arabic.isEmpty());
    product.writeFile(QStringLiteral("ProductConfig.ar.xml"), arabic);
    MainWindow window(product.directory(), { QStringLiteral("ar") });
    QLabel *label = windowLabel(window, place.constData());

    const QList<InkLine> found = inkLines(label);
    QString bands;
    for (const InkLine &line : found)
        bands += QStringLiteral(" %1..%2").arg(line.first).arg(line.last);
    QVERIFY2(found.size() >= lines, qPrintable(bands));
    const QRect room = label->contentsRect();
    for (const InkLine &line : found) {
        // Within the place, and at its edge to a pixel or two.
        QVERIFY2(line.first >= room.left() && line.last <= room.right(),
                 qPrintable(QStringLiteral("ink %1..%2 in %3..%4")
                                    .arg(line.first)
                                    .arg(line.last)
                                    .arg(room.left())
                                    .arg(room.right())));
        if (edge == Qt::AlignRight)
            QVERIFY2(line.last >= room.right() - 2,
                     qPrintable(QStringLiteral("a line ends at %1, the place at %2")
                                        .arg(line.last)
                                        .arg(room.right())));
        else
            QVERIFY2(line.first <= room.left() + 2,
                     qPrintable(QStringLiteral("a line starts at %1, the place at %2")
                                        .arg(line.first)
                                        .arg(room.left())));
    }
    // No line runs under a picture painted over the window, such as the logo.
    const QRect inWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        if (picture.role != ProductLayout::PictureRole::Painted || picture.target.contains(inWindow)
            || !picture.target.intersects(inWindow))
            continue;
        for (const InkLine &line : found)
            QVERIFY2(inWindow.left() + line.last < picture.target.left(), picture.file);
    }
}

QTEST_MAIN(tst_TextDirection)
#include "tst_textdirection.moc"
