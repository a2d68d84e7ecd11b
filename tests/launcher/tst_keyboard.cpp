// The window driven from the keyboard alone: Tab and the arrow keys move the
// focus, which describes an application as the pointer does; Return, Enter
// and Space start what a click starts, once. Focus shows only where it is.
#include "activelauncherwindow.h"
#include "qimagebutton.h"

#include <QtTest>

#include <QApplication>
#include <QKeySequence>
#include <QLabel>

namespace {

const QString dvdName = QStringLiteral("Disc Forge");
const QString videoName = QStringLiteral("Clip Craft");
const QString orderAddress = QStringLiteral("https://store.example.com/buy?p=1");
const QString homeAddress = QStringLiteral("https://www.example.com/home");

const QString dvdFeature = QStringLiteral("Disc authoring");
const QString videoFeature = QStringLiteral("Video editing");
// Shown with the line breaks that the window inserts before a numbered item.
const QString dvdShown = QStringLiteral("Burn discs. \n\n1. Menus");
const QString videoShown = QStringLiteral("Cut clips");

// Where the arrow keys lead, as on a remote control: Up and Down between the
// applications, Left and Right between the links, Right from an application
// to Purchase and Left from Purchase back to the first application. Every
// other arrow leaves the focus where it is.
struct ArrowStep
{
    const char *from;
    Qt::Key key;
    const char *to; // nullptr: the focus stays
};
const ArrowStep arrowTable[] = {
    { "pbtnDVD", Qt::Key_Up, nullptr },        { "pbtnDVD", Qt::Key_Down, "pbtnVideo" },
    { "pbtnDVD", Qt::Key_Left, nullptr },      { "pbtnDVD", Qt::Key_Right, "pbtnOrder" },
    { "pbtnVideo", Qt::Key_Up, "pbtnDVD" },    { "pbtnVideo", Qt::Key_Down, nullptr },
    { "pbtnVideo", Qt::Key_Left, nullptr },    { "pbtnVideo", Qt::Key_Right, "pbtnOrder" },
    { "pbtnOrder", Qt::Key_Up, nullptr },      { "pbtnOrder", Qt::Key_Down, nullptr },
    { "pbtnOrder", Qt::Key_Left, "pbtnDVD" },  { "pbtnOrder", Qt::Key_Right, "pbtnHome" },
    { "pbtnHome", Qt::Key_Up, nullptr },       { "pbtnHome", Qt::Key_Down, nullptr },
    { "pbtnHome", Qt::Key_Left, "pbtnOrder" }, { "pbtnHome", Qt::Key_Right, nullptr },
};

// The keys that bring the focus to each button from a fresh window, and the
// application whose texts are shown then.
struct Approach
{
    const char *button;
    const char *keys;
    const char *described;
};
const Approach approaches[] = {
    { "pbtnDVD", "Tab", "pbtnDVD" },
    { "pbtnVideo", "Tab Tab", "pbtnVideo" },
    { "pbtnOrder", "Tab Tab Tab", "pbtnVideo" },
    { "pbtnHome", "Shift+Tab", "pbtnDVD" },
};

const Approach &approachTo(const QString &button)
{
    for (const Approach &approach : approaches) {
        if (button == QLatin1String(approach.button))
            return approach;
    }
    qFatal("no way to %s", qPrintable(button));
}

// Pixels that differ between two grabs of the same size.
QRegion changedPixels(const QImage &before, const QImage &after)
{
    QRegion changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    return changed;
}

} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithNoButtonFocused();
    void keysMoveFocusAndDescribe_data();
    void keysMoveFocusAndDescribe();
    void keysActivateOnce_data();
    void keysActivateOnce();
    void clickGivesNoFocus();
    void focusShowsOnlyWhereItIs();

private:
    void pressKeys(const QString &keys);
    QString focusedButton() const;

    ActiveLauncherWindow opened;
};

void tst_Keyboard::init()
{
    QVERIFY(opened.open({
            { QStringLiteral("DVDName"), dvdName },
            { QStringLiteral("DVDFeatureName"), dvdFeature },
            { QStringLiteral("DVDDescription"), QStringLiteral("Burn discs. 1. Menus") },
            { QStringLiteral("VideoName"), videoName },
            { QStringLiteral("VideoFeatureName"), videoFeature },
            { QStringLiteral("VideoDescription"), videoShown },
            { QStringLiteral("Order"), orderAddress },
            { QStringLiteral("HomePage"), homeAddress },
    }));
}

void tst_Keyboard::cleanup()
{
    opened.close();
}

// Each key as the window system delivers it, to whatever has the focus.
void tst_Keyboard::pressKeys(const QString &keys)
{
    const QStringList names = keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const QKeySequence sequence(name);
        QVERIFY2(sequence.count() == 1, qPrintable(name));
        QTest::keyClick(opened.window()->windowHandle(), sequence[0].key(),
                        sequence[0].keyboardModifiers());
    }
}

QString tst_Keyboard::focusedButton() const
{
    auto *button = qobject_cast<QImageButton *>(QApplication::focusWidget());
    return button ? button->objectName() : QString();
}

void tst_Keyboard::startsWithNoButtonFocused()
{
    QCOMPARE(focusedButton(), QString());
    // Deactivating and activating again gives no button the focus either.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    opened.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(opened.window()));
    QCOMPARE(focusedButton(), QString());
    QCOMPARE(opened.child<QLabel>("plblTitle")->text(), dvdFeature);
}

void tst_Keyboard::keysMoveFocusAndDescribe_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focused"); // empty: no button
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");

    QTest::newRow("no key") << ""
                            << "" << dvdFeature << dvdShown;
    QTest::newRow("first Tab: DVD") << "Tab"
                                    << "pbtnDVD" << dvdFeature << dvdShown;
    QTest::newRow("Tab: Video") << "Tab Tab"
                                << "pbtnVideo" << videoFeature << videoShown;
    // Leaving an application button changes the texts no more than the
    // pointer leaving it does.
    QTest::newRow("Tab: Purchase keeps Video's texts") << "Tab Tab Tab"
                                                       << "pbtnOrder" << videoFeature << videoShown;
    QTest::newRow("Tab: Homepage") << "Tab Tab Tab Tab"
                                   << "pbtnHome" << videoFeature << videoShown;
    QTest::newRow("Tab round again") << "Tab Tab Tab Tab Tab"
                                     << "pbtnDVD" << dvdFeature << dvdShown;
    QTest::newRow("Shift+Tab from DVD round to Homepage") << "Tab Shift+Tab"
                                                          << "pbtnHome" << dvdFeature << dvdShown;
    QTest::newRow("Shift+Tab backwards") << "Tab Tab Tab Tab Shift+Tab Shift+Tab"
                                         << "pbtnVideo" << videoFeature << videoShown;
    QTest::newRow("first Shift+Tab: Homepage") << "Shift+Tab"
                                               << "pbtnHome" << dvdFeature << dvdShown;
    QTest::newRow("arrows before any Tab do nothing") << "Down Right Up Left"
                                                      << "" << dvdFeature << dvdShown;
    QTest::newRow("keypad arrows") << "Tab Num+Down"
                                   << "pbtnVideo" << videoFeature << videoShown;
    QTest::newRow("Return on no button does nothing") << "Return Space"
                                                      << "" << dvdFeature << dvdShown;

    for (const ArrowStep &step : arrowTable) {
        const Approach &approach = approachTo(QLatin1String(step.from));
        const QString arrow = QKeySequence(step.key).toString();
        const QString to = QLatin1String(step.to ? step.to : step.from);
        // Arriving on an application button describes it; otherwise the
        // texts stay those shown on the way.
        const bool application = to == QLatin1String("pbtnDVD") || to == QLatin1String("pbtnVideo");
        const bool video = (application ? to : QLatin1String(approach.described))
                == QLatin1String("pbtnVideo");
        QTest::addRow("%s %s", step.from, qPrintable(arrow))
                << QLatin1String(approach.keys) + QLatin1Char(' ') + arrow << to
                << (video ? videoFeature : dvdFeature) << (video ? videoShown : dvdShown);
    }
}

void tst_Keyboard::keysMoveFocusAndDescribe()
{
    QFETCH(QString, keys);
    QFETCH(QString, focused);
    QFETCH(QString, title);
    QFETCH(QString, description);

    pressKeys(keys);

    QCOMPARE(focusedButton(), focused);
    QCOMPARE(opened.child<QLabel>("plblTitle")->text(), title);
    QCOMPARE(opened.child<QLabel>("plblDescription")->text(), description);
    QVERIFY(opened.product().openerCalls().isEmpty());
}

void tst_Keyboard::keysActivateOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("repeats"); // auto-repeated presses while held
    QTest::addColumn<QString>("expected"); // "@" stands for the product folder

    const QString dvdBundle = QStringLiteral("@/") + dvdName + QStringLiteral(".app");
    const QString videoBundle = QStringLiteral("@/") + videoName + QStringLiteral(".app");
    for (const char *key : { "Return", "Enter", "Space" }) {
        QTest::addRow("%s on DVD", key) << "pbtnDVD" << key << 0 << dvdBundle;
        QTest::addRow("%s on Video", key) << "pbtnVideo" << key << 0 << videoBundle;
        QTest::addRow("%s on Purchase", key) << "pbtnOrder" << key << 0 << orderAddress;
        QTest::addRow("%s on Homepage", key) << "pbtnHome" << key << 0 << homeAddress;
        QTest::addRow("%s held on Video", key) << "pbtnVideo" << key << 5 << videoBundle;
    }
}

void tst_Keyboard::keysActivateOnce()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(int, repeats);
    QFETCH(QString, expected);

    pressKeys(QLatin1String(approachTo(button).keys));
    QCOMPARE(focusedButton(), button);

    const QKeyCombination combination = QKeySequence(key)[0];
    const Qt::Key code = combination.key();
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QWidget *target = QApplication::focusWidget();
    QTest::keyPress(opened.window()->windowHandle(), code, modifiers);
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, code, modifiers, QString(), true);
        QApplication::sendEvent(target, &repeat);
    }
    QTest::keyRelease(opened.window()->windowHandle(), code, modifiers);

    expected.replace(QLatin1Char('@'), opened.product().directory());
    QCOMPARE(opened.product().openerCalls(), QList<QStringList> { { expected } });
    // Activation keeps the focus where it was.
    QCOMPARE(focusedButton(), button);
}

void tst_Keyboard::clickGivesNoFocus()
{
    QTest::mouseClick(opened.child<QImageButton>("pbtnVideo"), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(opened.product().openerCalls(),
             (QList<QStringList> { { opened.product().directory() + QLatin1Char('/') + videoName
                                     + QStringLiteral(".app") } }));
    QCOMPARE(focusedButton(), QString());

    // Focus that the keyboard gave stays where it is when another button is
    // clicked.
    pressKeys(QStringLiteral("Tab"));
    QTest::mouseClick(opened.child<QImageButton>("pbtnOrder"), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(focusedButton(), QStringLiteral("pbtnDVD"));
    QCOMPARE(opened.product().openerCalls().size(), 2);
}

void tst_Keyboard::focusShowsOnlyWhereItIs()
{
    const QImage start = opened.window()->grab().toImage();

    pressKeys(QStringLiteral("Tab"));
    const QImage dvdFocused = opened.window()->grab().toImage();
    const QRegion markedDvd = changedPixels(start, dvdFocused);
    // All around the button, and nowhere else.
    const QRect dvd = opened.child<QImageButton>("pbtnDVD")->geometry();
    QCOMPARE(markedDvd.subtracted(dvd), QRegion());
    QVERIFY(markedDvd.boundingRect().contains(dvd.adjusted(1, 1, -1, -1)));

    // Moving on, the first button is drawn exactly as before; only the
    // second one and the texts change.
    pressKeys(QStringLiteral("Down"));
    const QImage videoFocused = opened.window()->grab().toImage();
    const QRegion changed = changedPixels(start, videoFocused);
    QCOMPARE(changed.intersected(opened.child<QImageButton>("pbtnDVD")->geometry()), QRegion());
    const QRect video = opened.child<QImageButton>("pbtnVideo")->geometry();
    QVERIFY(changed.intersected(video).boundingRect().contains(video.adjusted(1, 1, -1, -1)));
    QCOMPARE(changed.subtracted(opened.child<QImageButton>("pbtnVideo")->geometry())
                     .subtracted(opened.child<QLabel>("plblTitle")->geometry())
                     .subtracted(opened.child<QLabel>("plblDescription")->geometry()),
             QRegion());

    // Focus leaving the window leaves every button as the pointer user sees it.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    const QImage inactive = opened.window()->grab().toImage();
    QCOMPARE(changedPixels(start, inactive)
                     .subtracted(opened.child<QLabel>("plblTitle")->geometry())
                     .subtracted(opened.child<QLabel>("plblDescription")->geometry()),
             QRegion());
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
