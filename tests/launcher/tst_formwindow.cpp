#include "mainwindow.h"
#include "productfolder.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QtTest>

#include <QMenuBar>

// The form inside the real window, on an empty product folder, so the window
// opens with its form alone.
namespace Place = ProductLayout::Place;

class tst_FormWindow : public QObject
{
    Q_OBJECT

private slots:
    void menuBarTakesNoRoom();
    void tabMovesFocusThroughTheButtons();
};

void tst_FormWindow::menuBarTakesNoRoom()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    MainWindow window(product.directory());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.size(), QSize(688, 419));
    QCOMPARE(window.centralWidget(), windowPart(window, "centralwidget"));
    QCOMPARE(windowPart(window, "centralwidget")->geometry(), QRect(0, 0, 688, 419));
    // So the form's coordinates are window coordinates, down to the last row
    // of the copyright label.
    QCOMPARE(windowButton(window, Place::dvdButton)->mapTo(&window, QPoint(0, 0)), QPoint(20, 120));
    QCOMPARE(windowLabel(window, Place::copyright)->mapTo(&window, QPoint(0, 40)),
             QPoint(190, 414));
    QCOMPARE(window.childAt(5, 5), windowPart(window, "centralwidget"));
    // The window adds no menu of its own.
    QVERIFY(windowPart(window, "menubar")->actions().isEmpty());
}

void tst_FormWindow::tabMovesFocusThroughTheButtons()
{
    // Without a product the buttons have no pictures and no names; the
    // keyboard reaches them all the same, and none before the first Tab.
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    MainWindow window(product.directory());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), &window);

    const QList<QWidget *> order { windowButton(window, Place::dvdButton),
                                   windowButton(window, Place::videoButton),
                                   windowButton(window, Place::purchaseButton),
                                   windowButton(window, Place::homepageButton),
                                   windowButton(window, Place::dvdButton) };
    for (QWidget *expected : order) {
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

QTEST_MAIN(tst_FormWindow)
#include "tst_formwindow.moc"
