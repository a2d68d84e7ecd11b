// What a screen reader gets from the window through the toolkit's
// accessibility interfaces: push buttons named as they read, descriptions of
// the applications, a press action that does what a click does, and the new
// description when the focus moves.
#include "activelauncherwindow.h"

#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

namespace {

using Settings = QList<QPair<QString, QString>>;

// The tests below take their expected strings from these values, so a change here has to be
// carried into them. The numbered points in DVDDescription are there because the label breaks the
// text at such points while the spoken description must not. The two addresses come back unchanged
// as the opener's arguments.
const Settings describedProduct = {
    { QStringLiteral("Title"), QStringLiteral("Brightwater Studio") },
    { QStringLiteral("DVDName"), QStringLiteral("Disc Forge") },
    { QStringLiteral("DVDFeatureName"), QStringLiteral("Disc authoring") },
    { QStringLiteral("DVDDescription"),
      QStringLiteral("Burn discs. 1. Menus from themes. 2. Chapters") },
    { QStringLiteral("VideoName"), QStringLiteral("Clip Craft") },
    { QStringLiteral("VideoFeatureName"), QStringLiteral("Video editing") },
    { QStringLiteral("VideoDescription"), QStringLiteral("Cut clips") },
    { QStringLiteral("Order"), QStringLiteral("https://store.example.com/buy?p=1") },
    { QStringLiteral("HomePage"), QStringLiteral("https://www.example.com/home") },
};

// Takes the list by value, so the shared describedProduct stays as it is for the other rows. Only
// a name already in the list is changed: replaced(describedProduct, "DVDName", "") keeps the
// DVDName entry with an empty value, while an unknown name gives back an equal list without any
// warning.
Settings replaced(Settings settings, const char *name, const char *value)
{
    // The loop variable has to be a reference, or the new value would go into a temporary pair and
    // be lost.
    for (auto &setting : settings) {
        if (setting.first == QLatin1String(name))
            setting.second = QString::fromUtf8(value);
    }
    return settings;
}

// Every object below the interface, depth first.
void collect(QAccessibleInterface *parent, QList<QAccessibleInterface *> &found)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        // Qt may return null for a child it has no interface for; the walk goes on with the next
        // one.
        if (!child)
            continue;
        // Added before its own children are visited, which puts a parent ahead of everything below
        // it.
        found.append(child);
        collect(child, found);
    }
}

} // namespace

// Lets a test-data column carry the whole settings list. The macro specialises a Qt template, so
// it has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Settings)

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name after every test function and after every data row, also
    // when a check has failed and left the test early.
    void cleanup();

    void windowNamedByTitleHoldsFourPushButtons();
    void buttonNamesAndDescriptions_data();
    void buttonNamesAndDescriptions();
    void pressActionDoesWhatAClickDoes_data();
    void pressActionDoesWhatAClickDoes();
    void focusMoveChangesWhatIsRead();

private:
    // Shared by all the tests: each opens it with its own settings, and cleanup() closes it again
    // before the next test or row begins.
    ActiveLauncherWindow opened;
};

void tst_Accessibility::cleanup()
{
    opened.close();
}

void tst_Accessibility::windowNamedByTitleHoldsFourPushButtons()
{
    QVERIFY(opened.open(describedProduct));

    // Qt owns the interfaces it hands out here and deletes them with their widgets, so the tests
    // only borrow these pointers and never delete them.
    QAccessibleInterface *windowInterface = QAccessible::queryAccessibleInterface(opened.window());
    QVERIFY(windowInterface);
    QCOMPARE(windowInterface->role(), QAccessible::Window);
    QCOMPARE(windowInterface->text(QAccessible::Name), QStringLiteral("Brightwater Studio"));

    // Reached from the window as a screen reader walks it.
    QList<QAccessibleInterface *> all;
    collect(windowInterface, all);
    QStringList buttons;
    for (QAccessibleInterface *each : std::as_const(all)) {
        // The role leaves out the labels and containers that the walk also finds.
        if (each->role() == QAccessible::Button)
            buttons.append(each->text(QAccessible::Name));
    }
    // The names are compared as a set: sorting takes away the order in which the walk met the
    // buttons.
    buttons.sort();
    // The whole list is compared, so an additional push button anywhere in the window fails the
    // test just as a missing one does.
    QCOMPARE(buttons,
             (QStringList { QStringLiteral("Clip Craft"), QStringLiteral("Disc Forge"),
                            QStringLiteral("Homepage"), QStringLiteral("Purchase") }));
}

// Each row gives the settings, the object name of one button and the two texts expected from it.
// Most rows change a single setting of describedProduct, so a failure points at the rule for that
// setting.
void tst_Accessibility::buttonNamesAndDescriptions_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The feature name, then the description without the line breaks that
    // the label shows.
    const QString dvdSpoken =
            QStringLiteral("Disc authoring. Burn discs. 1. Menus from themes. 2. Chapters");
    QTest::newRow("DVD") << describedProduct << "pbtnDVD"
                         << "Disc Forge" << dvdSpoken;
    QTest::newRow("Video") << describedProduct << "pbtnVideo"
                           << "Clip Craft"
                           << "Video editing. Cut clips";
    QTest::newRow("Purchase") << describedProduct << "pbtnOrder"
                              << "Purchase"
                              << "";
    QTest::newRow("Homepage") << describedProduct << "pbtnHome"
                              << "Homepage"
                              << "";
    // An empty name is replaced by a fixed one for the button, and the description is still made
    // from the other two settings.
    QTest::newRow("DVD without a name") << replaced(describedProduct, "DVDName", "") << "pbtnDVD"
                                        << "First application" << dvdSpoken;
    QTest::newRow("Video without a name")
            << replaced(describedProduct, "VideoName", "") << "pbtnVideo"
            << "Second application"
            << "Video editing. Cut clips";
    QTest::newRow("no product file at all") << Settings {} << "pbtnDVD"
                                            << "First application"
                                            << "";
    // In a Qt button text a single ampersand marks a shortcut letter and is not shown; the name
    // read aloud must still contain it.
    QTest::newRow("an ampersand read as shown")
            << replaced(describedProduct, "DVDName", "Cut & Burn") << "pbtnDVD"
            << "Cut & Burn" << dvdSpoken;
    // The two parts are normally joined by a full stop and a space, as in "Video editing. Cut
    // clips". After "Edit video!" only the space is expected, not "Edit video!. Cut clips".
    QTest::newRow("feature name ending its own sentence")
            << replaced(describedProduct, "VideoFeatureName", "Edit video!") << "pbtnVideo"
            << "Clip Craft"
            << "Edit video! Cut clips";
    // With one part empty the joining full stop goes too: neither ". Cut clips" here nor "Video
    // editing. " in the next row.
    QTest::newRow("description alone")
            << replaced(describedProduct, "VideoFeatureName", "") << "pbtnVideo"
            << "Clip Craft"
            << "Cut clips";
    QTest::newRow("feature name alone")
            << replaced(describedProduct, "VideoDescription", "") << "pbtnVideo"
            << "Clip Craft"
            << "Video editing";
    QTest::newRow("formatted description read as plain text")
            << replaced(describedProduct, "VideoDescription", "<b>Bold</b> cuts") << "pbtnVideo"
            << "Clip Craft"
            << "Video editing. Bold cuts";
}

void tst_Accessibility::buttonNamesAndDescriptions()
{
    QFETCH(Settings, settings);
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QVERIFY(opened.open(settings));
    auto *widget = opened.window()->findChild<QPushButton *>(button);
    QVERIFY(widget);
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(interface);

    QCOMPARE(interface->role(), QAccessible::Button);
    QCOMPARE(interface->text(QAccessible::Name), name);
    QCOMPARE(interface->text(QAccessible::Description), description);
    QVERIFY(interface->state().focusable);
}

// The expected text is the single argument the opener gets: a bundle path in the product folder,
// made from the application's name, or the address from the settings.
void tst_Accessibility::pressActionDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected"); // "@" stands for the product folder

    QTest::newRow("DVD") << "pbtnDVD"
                         << "@/Disc Forge.app";
    QTest::newRow("Video") << "pbtnVideo"
                           << "@/Clip Craft.app";
    QTest::newRow("Purchase") << "pbtnOrder"
                              << "https://store.example.com/buy?p=1";
    QTest::newRow("Homepage") << "pbtnHome"
                              << "https://www.example.com/home";
}

void tst_Accessibility::pressActionDoesWhatAClickDoes()
{
    QFETCH(QString, button);
    QFETCH(QString, expected);

    QVERIFY(opened.open(describedProduct));
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(
            opened.window()->findChild<QPushButton *>(button));
    QVERIFY(interface && interface->actionInterface());
    QAccessibleActionInterface *actions = interface->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());

    // The folder is a new temporary one for each run, so its path can be filled in only after the
    // window has been opened.
    expected.replace(QLatin1Char('@'), opened.product().directory());
    const QList<QStringList> once { { expected } };
    // Polls until the record matches, since the call arrives some time after doAction() has
    // returned. The value is one call holding one argument.
    QTRY_COMPARE(opened.product().openerCalls(), once);
    // The toolkit clicks a moment after the action; a second click would
    // come as late.
    QTest::qWait(300);
    QCOMPARE(opened.product().openerCalls(), once);
}

// The toolkit announces a label's new text only to a running assistive
// technology (the headless platform has none): the end-to-end test on the
// accessibility bus hears it. Here, what is read once the focus has moved.
void tst_Accessibility::focusMoveChangesWhatIsRead()
{
    QVERIFY(opened.open(describedProduct));
    QAccessibleInterface *video =
            QAccessible::queryAccessibleInterface(opened.child<QPushButton>("pbtnVideo"));
    QAccessibleInterface *title =
            QAccessible::queryAccessibleInterface(opened.child<QLabel>("plblTitle"));
    QAccessibleInterface *description =
            QAccessible::queryAccessibleInterface(opened.child<QLabel>("plblDescription"));
    QVERIFY(video && title && description);
    QCOMPARE(description->role(), QAccessible::StaticText);
    // Checked before the move, so that the focused state found afterwards must come from
    // setFocus().
    QVERIFY(!video->state().focused);
    // At the start the labels describe the first application, although nothing has been pointed at
    // yet.
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Disc authoring"));

    opened.child<QPushButton>("pbtnVideo")->setFocus(Qt::TabFocusReason);

    QVERIFY(video->state().focused);
    // Read through the interfaces fetched before the move: they give the label's present text, not
    // a copy from the time they were queried.
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Video editing"));
    QCOMPARE(description->text(QAccessible::Name), QStringLiteral("Cut clips"));
}

// Creates the QApplication that widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
