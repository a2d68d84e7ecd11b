// The window reads the product folder it is given, not the one beside the
// program; without one it reads the program's own. This program runs from a
// folder of its own (see CMakeLists.txt), where it puts a product of its own.
#include "mainwindow.h"
#include "productfolder.h"
#include "qimagebutton.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace Place = ProductLayout::Place;

namespace {

// The two colours are far apart, so a single pixel of the window tells which of the two
// backgrounds was painted.
const QColor programColour(200, 30, 30);
const QColor folderColour(30, 30, 200);

QString besideProgram(const QString &relative)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
}

} // namespace

// initTestCase() puts a complete product beside the program for the whole run, and the tests set
// folders with other values against it. A value from the wrong place is therefore a visible wrong
// text or colour, not just a missing one.
class tst_ProductDirectory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void givenFolderIsRead();
    void programFolderByDefault();
    void bundleFromGivenFolderOpenerBesideProgram();
};

void tst_ProductDirectory::initTestCase()
{
    QFile config(besideProgram(QStringLiteral("ProductConfig.xml")));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>"
                 "<ProductName>Beside the program</ProductName><Title>Program title</Title>"
                 "<DVDName>ProgramDisc</DVDName></config_root>\n");
    config.close();
    // QImage::save() does not create folders, so images has to exist first. mkpath() also succeeds
    // if an earlier run left the folder behind.
    QVERIFY(QDir().mkpath(besideProgram(QStringLiteral("images"))));
    QImage background(10, 10, QImage::Format_RGB32);
    background.fill(programColour);
    QVERIFY(background.save(besideProgram(QStringLiteral("images/background.png")), "PNG"));
}

// Removes what initTestCase() wrote, so that the folder of the program holds no product once the
// run is over.
void tst_ProductDirectory::cleanupTestCase()
{
    QFile::remove(besideProgram(QStringLiteral("ProductConfig.xml")));
    QDir(besideProgram(QStringLiteral("images"))).removeRecursively();
}

void tst_ProductDirectory::givenFolderIsRead()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // Title is left out on purpose. The file beside the program has one, so an empty window title
    // below shows that the two files are not merged.
    product.writeSettings({ { QStringLiteral("ProductName"), QStringLiteral("In the folder") },
                            { QStringLiteral("DVDName"), QStringLiteral("FolderDisc") } });
    product.writeImage(QStringLiteral("images/background.png"), QSize(10, 10), folderColour);

    MainWindow window(product.directory());
    window.show();
    QCOMPARE(windowLabel(window, Place::productName)->text(), QStringLiteral("In the folder"));
    QCOMPARE(windowButton(window, Place::dvdButton)->text(), QStringLiteral("FolderDisc"));
    // Nothing from beside the program fills in what the folder leaves out.
    QCOMPARE(window.windowTitle(), QString());
    // The point lies far outside the 10 by 10 picture, so it has the colour only if the background
    // is extended over the window.
    QCOMPARE(QColor(window.grab().toImage().pixel(300, 60)), folderColour);
}

void tst_ProductDirectory::programFolderByDefault()
{
    // Built without a folder, which is the only difference from the test above: the same label,
    // title and pixel now have to show the values written by initTestCase().
    MainWindow window;
    window.show();
    QCOMPARE(windowLabel(window, Place::productName)->text(), QStringLiteral("Beside the program"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Program title"));
    QCOMPARE(QColor(window.grab().toImage().pixel(300, 60)), programColour);
}

void tst_ProductDirectory::bundleFromGivenFolderOpenerBesideProgram()
{
    // suite-open belongs to the program, the bundles to the product.
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings({ { QStringLiteral("DVDName"), QStringLiteral("FolderDisc") } });
    product.recordOpenerCalls();

    MainWindow window(product.directory());
    windowButton(window, Place::dvdButton)->click();
    // The DVDName that serves as the caption of the button also names the bundle: "FolderDisc"
    // becomes FolderDisc.app inside the product folder, passed as a full path and as the only
    // argument.
    QCOMPARE(product.openerCalls(),
             QList<QStringList> { { product.path(QStringLiteral("FolderDisc.app")) } });
}

QTEST_MAIN(tst_ProductDirectory)
#include "tst_productdirectory.moc"
