/*
 * Checks the window form by itself, without the launcher's own window class: every test runs on a
 * plain QMainWindow that setupUi() has just filled. init() builds that window before each test
 * function and data row, and cleanup() deletes it, so a test may resize or show it without
 * affecting the next. The expected names, places, fonts, colours, stacking and tab order are
 * written out as literal values, so a deliberate change to the form has to be repeated here.
 */
#include "ui_mainwindow.h"

#include <QtTest>

#include <QMainWindow>

namespace {

// Minimum, maximum and actual size are all compared with this one value.
const QSize WindowSize(688, 419);
// Qt's own default maximum, which a widget has when the form sets no limit.
const QSize NoMaximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

// The members in their declaration order.
QList<QObject *> formMembers(const Ui_MainWindow &ui)
{
    // The order matters to membersBearTheirObjectNames(), which compares position by position.
    // widgets() uses the same list only to look a widget up.
    return { ui.actionAbout, ui.centralwidget,   ui.pbtnOrder,     ui.pbtnHome,
             ui.plblTitle,   ui.plblDescription, ui.plblCopyright, ui.pbtnDVD,
             ui.pbtnVideo,   ui.plblProductName, ui.menubar };
}

// Keeps the order of the input and leaves nothing out, so that comparing two name lists also
// compares order and number.
QStringList objectNames(const QList<QObject *> &objects)
{
    QStringList names;
    for (const QObject *object : objects)
        names.append(object->objectName());
    return names;
}

} // namespace

class tst_Form : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds init() and cleanup() by their names and runs them around every test function,
    // and around each row of widgets_data().
    void init();
    void cleanup();

    void membersBearTheirObjectNames();
    void windowHasFixedSize();
    void widgets_data();
    void widgets();
    void descriptionLabelProperties();
    void actionAboutStandsNowhere();
    void textsAreEmpty();
    void childrenAreStackedInFormOrder();
    void buttonsAreInTabOrder();

private:
    // Owns the window and, through Qt's parent and child relation, everything that setupUi()
    // creates in it.
    std::unique_ptr<QMainWindow> window;
    // Holds plain pointers to objects that belong to the window; they are valid only between
    // init() and cleanup().
    Ui_MainWindow ui {};
};

void tst_Form::init()
{
    window = std::make_unique<QMainWindow>();
    ui.setupUi(window.get());
}

void tst_Form::cleanup()
{
    // Deletes the whole tree of widgets together with the window, so nothing in the form is
    // deleted singly.
    window.reset();
    // The members would otherwise keep pointing at the deleted widgets until the next setupUi();
    // after this they are null.
    ui = Ui_MainWindow {};
}

void tst_Form::membersBearTheirObjectNames()
{
    // A member put in the wrong place shows up as a wrong name at its position, even though all
    // the objects exist.
    QCOMPARE(objectNames(formMembers(ui)),
             (QStringList { QStringLiteral("actionAbout"), QStringLiteral("centralwidget"),
                            QStringLiteral("pbtnOrder"), QStringLiteral("pbtnHome"),
                            QStringLiteral("plblTitle"), QStringLiteral("plblDescription"),
                            QStringLiteral("plblCopyright"), QStringLiteral("pbtnDVD"),
                            QStringLiteral("pbtnVideo"), QStringLiteral("plblProductName"),
                            QStringLiteral("menubar") }));
}

void tst_Form::windowHasFixedSize()
{
    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window->minimumSize(), WindowSize);
    QCOMPARE(window->maximumSize(), WindowSize);
    QCOMPARE(window->size(), WindowSize);
    QVERIFY(window->hasMouseTracking());
    // The form's central widget and menu bar must be installed in the window, not merely be its
    // children.
    QCOMPARE(window->centralWidget(), ui.centralwidget);
    QCOMPARE(window->menuBar(), ui.menubar);

    // Asking for another size changes nothing.
    window->resize(800, 600);
    // With equal minimum and maximum Qt limits every requested size to that value, here a larger
    // one and below a smaller one in both directions.
    QCOMPARE(window->size(), WindowSize);
    window->resize(300, 200);
    QCOMPARE(window->size(), WindowSize);
}

// One row for each widget the form places, with everything that widgets() compares. In several
// columns a special value stands for inheritance, so that the test does not depend on the
// machine's default font or palette.
void tst_Form::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("minimumSize");
    QTest::addColumn<QSize>("maximumSize");
    QTest::addColumn<QString>("family"); // empty: the parent's
    QTest::addColumn<int>("pointSize"); // -1: the parent's
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("focusPolicy");
    QTest::addColumn<int>("alignment"); // labels only
    QTest::addColumn<QList<QColor>>(
            "windowText"); // active, inactive, disabled; empty: the parent's

    // The class is compared by its exact name, so a plain QPushButton in the place of one of these
    // would fail.
    const QByteArray button("QImageButton");
    const QByteArray label("QLabel");
    const QString central(QStringLiteral("centralwidget"));
    const int noFocus = Qt::NoFocus;
    // The buttons take the focus from the keyboard only, never from a click.
    const int tabFocus = Qt::TabFocus;
    // Left whatever the direction of the text: the places are fixed.
    const int labelDefault = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
    // An empty list makes widgets() compare the colour with the parent's instead of a fixed one.
    const QList<QColor> inherited;

    QTest::newRow("pbtnOrder") << "pbtnOrder" << button << central << QRect(488, 10, 81, 32)
                               << QSize(0, 0) << NoMaximum << "" << 12 << false << tabFocus << 0
                               << inherited;
    QTest::newRow("pbtnHome") << "pbtnHome" << button << central << QRect(582, 10, 91, 32)
                              << QSize(0, 0) << NoMaximum << "" << 12 << false << tabFocus << 0
                              << inherited;
    QTest::newRow("plblTitle") << "plblTitle" << label << central << QRect(330, 90, 341, 31)
                               << QSize(0, 0) << NoMaximum << "Arial" << 18 << false
                               << int(Qt::NoFocus) << labelDefault << inherited;
    // The only widget with a maximum of its own. Its text starts at the top, while the other
    // labels centre theirs vertically.
    QTest::newRow("plblDescription")
            << "plblDescription" << label << central << QRect(330, 130, 341, 171) << QSize(0, 0)
            << QSize(400, 171) << "Verdana" << 12 << false << noFocus
            << int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop) << inherited;
    // The three colours are in the order active, inactive, disabled; the disabled one is a lighter
    // grey than the other two.
    QTest::newRow("plblCopyright")
            << "plblCopyright" << label << central << QRect(190, 374, 451, 41) << QSize(0, 0)
            << NoMaximum << "" << 14 << false << int(Qt::NoFocus) << labelDefault
            << QList<QColor> { QColor(51, 51, 51), QColor(51, 51, 51), QColor(127, 127, 127) };
    // The only widget with a minimum of its own, a width equal to the one it has in the form; the
    // height is left free.
    QTest::newRow("pbtnDVD") << "pbtnDVD" << button << central << QRect(20, 120, 141, 51)
                             << QSize(141, 0) << NoMaximum << "Verdana" << 14 << false << tabFocus
                             << 0 << inherited;
    QTest::newRow("pbtnVideo") << "pbtnVideo" << button << central << QRect(20, 210, 141, 51)
                               << QSize(0, 0) << NoMaximum << "Verdana" << 14 << false << tabFocus
                               << 0 << inherited;
    // Reaches from column 60 to column 490 (60 + 431 - 1), which is over the left edge of
    // pbtnOrder at 488. childrenAreStackedInFormOrder() checks which of the two lies on top there.
    QTest::newRow("plblProductName")
            << "plblProductName" << label << central << QRect(60, 10, 431, 40) << QSize(0, 0)
            << NoMaximum << "" << 23 << true << int(Qt::NoFocus) << labelDefault
            << QList<QColor> { QColor(0, 0, 0), QColor(0, 0, 0), QColor(127, 127, 127) };
    // The one row whose parent is the window itself and not the central widget.
    QTest::newRow("menubar") << "menubar" << QByteArray("QMenuBar") << "MainWindow"
                             << QRect(0, 0, 688, 22) << QSize(0, 0) << NoMaximum << "" << -1
                             << false << int(Qt::NoFocus) << 0 << inherited;
}

void tst_Form::widgets()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QSize, minimumSize);
    QFETCH(QSize, maximumSize);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(int, focusPolicy);
    QFETCH(int, alignment);
    QFETCH(QList<QColor>, windowText);

    // Looked up by object name from the window; the next check but one makes sure that it is the
    // same object the form's member points to.
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QVERIFY(formMembers(ui).contains(widget));
    QCOMPARE(widget->metaObject()->className(), className.constData());
    // Checked before the parent's name, font and palette are read through this pointer.
    QVERIFY(widget->parentWidget());
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->minimumSize(), minimumSize);
    QCOMPARE(widget->maximumSize(), maximumSize);

    const QFont font = widget->font();
    const QFont parentFont = widget->parentWidget()->font();
    // An empty family in the row means that the widget must have the family of its parent,
    // whatever that is on this machine.
    QCOMPARE(font.family(), family.isEmpty() ? parentFont.family() : family);
    QCOMPARE(font.pointSize(), pointSize < 0 ? parentFont.pointSize() : pointSize);
    QCOMPARE(font.bold(), bold);
    // The weight is compared as well, because bold() is true for weights other than QFont::Bold
    // too.
    QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    QVERIFY(!font.strikeOut());

    QCOMPARE(int(widget->focusPolicy()), focusPolicy);
    // The alignment column counts for labels only; the 0 in the rows of the buttons and the menu
    // bar is never compared.
    if (auto *labelWidget = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(int(labelWidget->alignment()), alignment);
        QCOMPARE(labelWidget->frameShape(), QFrame::NoFrame);
    }

    const QPalette palette = widget->palette();
    const QPalette parentPalette = widget->parentWidget()->palette();
    const QPalette::ColorGroup groups[] = { QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled };
    // The index goes through the groups and the row's colours together, so a list in the
    // windowText column needs three entries in the order of groups, or none at all.
    for (int i = 0; i < 3; ++i) {
        const QColor expected = windowText.isEmpty()
                ? parentPalette.color(groups[i], QPalette::WindowText)
                : windowText.at(i);
        QCOMPARE(palette.color(groups[i], QPalette::WindowText), expected);
        // A colour alone does not show how it is painted: a brush with a pattern could have the
        // right colour too.
        QCOMPARE(palette.brush(groups[i], QPalette::WindowText).style(), Qt::SolidPattern);
        // Only the window text is the form's own.
        for (QPalette::ColorRole role : { QPalette::Window, QPalette::Text, QPalette::Button,
                                          QPalette::ButtonText, QPalette::Base })
            QCOMPARE(palette.color(groups[i], role), parentPalette.color(groups[i], role));
    }
}

void tst_Form::descriptionLabelProperties()
{
    const QLabel *label = ui.plblDescription;
    QCOMPARE(label->windowModality(), Qt::NonModal);
    QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(label->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(label->sizePolicy().horizontalStretch(), 0);
    QCOMPARE(label->sizePolicy().verticalStretch(), 0);
    // Compared with a freshly made label instead of a fixed value: the form must leave this at the
    // default of the Qt in use.
    QCOMPARE(label->sizePolicy().hasHeightForWidth(), QLabel().sizePolicy().hasHeightForWidth());
    QVERIFY(!label->acceptDrops());
    QCOMPARE(label->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(label->frameShadow(), QFrame::Plain);
    QCOMPARE(label->lineWidth(), 1);
    QCOMPARE(label->midLineWidth(), 0);
    QCOMPARE(label->textFormat(), Qt::AutoText);
    QVERIFY(!label->hasScaledContents());
    // Lines are broken by the window, never by the label.
    QVERIFY(!label->wordWrap());
    // Minus one is Qt's default, with which the label works out the indent itself.
    QCOMPARE(label->indent(), -1);
    QVERIFY(!label->openExternalLinks());
    QCOMPARE(label->textInteractionFlags(), Qt::LinksAccessibleByMouse);

    const QLabel *copyright = ui.plblCopyright;
    QCOMPARE(copyright->margin(), 0);
    QCOMPARE(copyright->indent(), -1);

    QCOMPARE(ui.pbtnVideo->layoutDirection(), Qt::LeftToRight);
    QVERIFY(!ui.pbtnVideo->isCheckable());
}

void tst_Form::actionAboutStandsNowhere()
{
    // The window owns the action, so it is deleted with the window although no menu refers to it.
    QCOMPARE(ui.actionAbout->parent(), window.get());
    QCOMPARE(ui.actionAbout->text(), QStringLiteral("About"));
    // Asks from the action's side whether any widget shows it; the lines after it ask the same of
    // the window and the menu bar.
    QVERIFY(ui.actionAbout->associatedObjects().isEmpty());
    QVERIFY(window->actions().isEmpty());
    QVERIFY(ui.menubar->actions().isEmpty());
    QVERIFY(ui.menubar->findChildren<QMenu *>().isEmpty());
}

void tst_Form::textsAreEmpty()
{
    QVERIFY(window->windowTitle().isEmpty());
    // The form carries no texts of its own, so a text seen in the finished window must have been
    // put there by the program.
    for (const QAbstractButton *button : { ui.pbtnOrder, ui.pbtnHome, ui.pbtnDVD, ui.pbtnVideo })
        QVERIFY2(button->text().isEmpty(), qPrintable(button->objectName()));
    for (const QLabel *label :
         { ui.plblTitle, ui.plblDescription, ui.plblCopyright, ui.plblProductName })
        QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName()));
}

void tst_Form::childrenAreStackedInFormOrder()
{
    // children() lists widgets from the bottom of the stack to the top, so a later name is drawn
    // over an earlier one where they overlap. Being a full list, it also fails on any additional
    // child of the central widget.
    QCOMPARE(objectNames(ui.centralwidget->children()),
             (QStringList { QStringLiteral("pbtnOrder"), QStringLiteral("pbtnHome"),
                            QStringLiteral("plblTitle"), QStringLiteral("plblDescription"),
                            QStringLiteral("plblCopyright"), QStringLiteral("pbtnDVD"),
                            QStringLiteral("pbtnVideo"), QStringLiteral("plblProductName") }));
    // The product name reaches three columns into the purchase button and
    // lies above it there.
    window->show();
    // Waits until the window is really on the screen before asking which widget lies at a point.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Column 488 is the first of the button and still inside the label, which ends at 490. Column
    // 491 in the next line is the first that belongs to the button alone.
    QCOMPARE(ui.centralwidget->childAt(488, 20), ui.plblProductName);
    QCOMPARE(ui.centralwidget->childAt(491, 20), ui.pbtnOrder);
}

void tst_Form::buttonsAreInTabOrder()
{
    // Tab goes from the applications to the links and round again; nothing
    // else in the form stops it.
    QStringList order;
    // The focus chain is a ring through all the widgets of the window, so the walk may start
    // anywhere; starting at the DVD button makes it the first name in the list.
    QWidget *widget = ui.pbtnDVD;
    do {
        // Tests the bit and not equality, since wider policies such as Qt::StrongFocus contain
        // Qt::TabFocus and would stop the Tab key as well.
        if (widget->focusPolicy() & Qt::TabFocus)
            order.append(widget->objectName());
        // The walk ends when it is back at the start. The limit of ten names ends it too if the
        // ring holds more tab stops than expected, and the comparison then fails.
        widget = widget->nextInFocusChain();
    } while (widget != ui.pbtnDVD && order.size() < 10);
    QCOMPARE(order,
             (QStringList { QStringLiteral("pbtnDVD"), QStringLiteral("pbtnVideo"),
                            QStringLiteral("pbtnOrder"), QStringLiteral("pbtnHome") }));
}

// A full QApplication is needed for the widgets, and the moc output below it for the test class
// defined in this source file.
QTEST_MAIN(tst_Form)
#include "tst_form.moc"
