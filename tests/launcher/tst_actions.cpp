// Hovering an application button describes it; clicking a button hands one
// argument to the system's opener.
#include "mainwindow.h"
#include "pointerevents.h"
#include "productfolder.h"
#include "qimagebutton.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QTest>

namespace Place = ProductLayout::Place;

// The tests share no window or folder: each builds a ProductFolder, writes its settings and only
// then constructs a MainWindow on that directory, so the order of the tests does not matter.
class tst_Actions : public QObject
{
    Q_OBJECT

private slots:
    void hover_data();
    void hover();
    void richTextDescription();
    void launchArguments_data();
    void launchArguments();
    void emptyGuardStartsNothing();
};

namespace {

// Texts for both applications, different from each other, so that a label shows which button was
// described last.
const ProductFolder::Settings describedProduct = {
    { QStringLiteral("DVDFeatureName"), QStringLiteral("Disc authoring") },
    { QStringLiteral("DVDDescription"), QStringLiteral("Burn discs. 1. Menus") },
    { QStringLiteral("VideoFeatureName"), QStringLiteral("Video editing") },
    { QStringLiteral("VideoDescription"), QStringLiteral("Cut clips") },
};

// Pointer moves named "enter=BUTTON" or "leave=BUTTON".
void movePointer(MainWindow &window, const QStringList &moves)
{
    // The check inside the loop returns from this helper only, not from the test that called it. A
    // caller therefore has to ask QTest::currentTestFailed() before it goes on.
    for (const QString &move : moves) {
        // The part after the equals sign is the object name: "enter=pbtnVideo" looks up pbtnVideo.
        QImageButton *button = window.findChild<QImageButton *>(move.section(QLatin1Char('='), 1));
        QVERIFY2(button, qUtf8Printable(move));
        // Whatever does not begin with "enter=" is taken as a leave, so a misspelt move would
        // count as one.
        if (move.startsWith(QLatin1String("enter=")))
            sendPointerEnter(button);
        else
            sendPointerLeave(button);
    }
}

} // namespace

void tst_Actions::hover_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");

    // The setting reads "Burn discs. 1. Menus". The window puts two line breaks before the
    // numbered point and keeps the space that stood there, hence the blank between the full stop
    // and the first break.
    const QString dvdDescription = QStringLiteral("Burn discs. \n\n1. Menus");
    QTest::newRow("DVD texts right after start-up")
            << QStringList {} << "Disc authoring" << dvdDescription;
    QTest::newRow("entering Video shows its texts")
            << QStringList { QStringLiteral("enter=pbtnVideo") } << "Video editing"
            << "Cut clips";
    // Goes to Video first, because the DVD texts already stand there at the start and entering DVD
    // alone would prove nothing.
    QTest::newRow("entering DVD again shows the DVD texts")
            << QStringList { QStringLiteral("enter=pbtnVideo"), QStringLiteral("enter=pbtnDVD") }
            << "Disc authoring" << dvdDescription;
    QTest::newRow("leaving changes nothing")
            << QStringList { QStringLiteral("enter=pbtnVideo"), QStringLiteral("leave=pbtnVideo") }
            << "Video editing"
            << "Cut clips";
    // Video is entered first here as well: its texts differ from those at start-up, so a web
    // button that cleared or reset the labels would be noticed.
    QTest::newRow("web buttons change nothing")
            << QStringList { QStringLiteral("enter=pbtnVideo"), QStringLiteral("enter=pbtnOrder"),
                             QStringLiteral("enter=pbtnHome") }
            << "Video editing"
            << "Cut clips";
}

void tst_Actions::hover()
{
    QFETCH(QStringList, moves);
    QFETCH(QString, title);
    QFETCH(QString, description);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeSettings(describedProduct);

    MainWindow window(product.directory());
    window.show();
    movePointer(window, moves);
    // Needed because a failure in movePointer() does not end this function; without it the labels
    // would be compared after an incomplete series of moves.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(windowLabel(window, Place::featureName)->text(), title);
    QCOMPARE(windowLabel(window, Place::description)->text(), description);
}

void tst_Actions::richTextDescription()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // VideoDescription is left out on purpose: entering the Video button later must replace the
    // formatted text with nothing.
    product.writeSettings(
            { { QStringLiteral("DVDFeatureName"), QStringLiteral("Rich") },
              { QStringLiteral("VideoFeatureName"), QStringLiteral("Empty") },
              { QStringLiteral("DVDDescription"), QStringLiteral("<b>Bold</b> words") } });

    MainWindow window(product.directory());
    window.show();
    const QLabel *label = windowLabel(window, Place::description);
    // Either way of getting formatted text is accepted: the format set outright, or automatic
    // detection together with a text that Qt recognises as rich. Plain text format would show the
    // tags themselves.
    QVERIFY(label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())));
    // An empty description empties the label and still shows the feature name.
    sendPointerEnter(windowButton(window, Place::videoButton));
    QCOMPARE(windowLabel(window, Place::featureName)->text(), QStringLiteral("Empty"));
    QCOMPARE(label->text(), QString());
}

void tst_Actions::launchArguments_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // "@" stands for the product folder

    // Both kinds of quotes, spaces and letters outside ASCII: a command line put together as one
    // string and split again would break this name up or lose its quotes.
    const QString name = QStringLiteral("Disc \"Forge\" 'Pro' Ünïcode 製品");
    QTest::newRow("DVD bundle") << "pbtnDVD"
                                << "DVDName" << name
                                << QLatin1String("@/") + name + QLatin1String(".app");
    QTest::newRow("Video bundle") << "pbtnVideo"
                                  << "VideoName" << name
                                  << QLatin1String("@/") + name + QLatin1String(".app");
    QTest::newRow("home page") << "pbtnHome"
                               << "HomePage"
                               << "https://www.example.com/a b?q=\"x\"&r='y'"
                               << "https://www.example.com/a b?q=\"x\"&r='y'";
    QTest::newRow("order page") << "pbtnOrder"
                                << "Order"
                                << "https://store.example.com/buy?p=1"
                                << "https://store.example.com/buy?p=1";
    // The value goes to the opener as it stands, with nothing added before it and no special
    // treatment of the dash.
    QTest::newRow("leading dash stays one argument") << "pbtnHome"
                                                     << "HomePage"
                                                     << "--help"
                                                     << "--help";
}

void tst_Actions::launchArguments()
{
    QFETCH(QString, button);
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // Only the setting of the clicked button is written, so the click must work without any of the
    // others.
    product.writeSettings({ { setting, value } });
    // Comes before the click, so that the call reaches the recorder and not the system's own
    // opener.
    product.recordOpenerCalls();

    MainWindow window(product.directory());
    QImageButton *clicked = window.findChild<QImageButton *>(button);
    QVERIFY(clicked);
    clicked->click();
    expected.replace(QLatin1Char('@'), product.directory());
    // One call with exactly one argument. A value split at its spaces, or a second call, would
    // give a longer list.
    QCOMPARE(product.openerCalls(), QList<QStringList> { { expected } });
}

void tst_Actions::emptyGuardStartsNothing()
{
    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // Every guard empty; the other settings present.
    product.writeSettings(
            { { QStringLiteral("DVDFeatureName"), QStringLiteral("x") },
              { QStringLiteral("RegnowURL"), QStringLiteral("https://s.example.org/%s") } });
    // The recorder is in place although no call is expected; the empty record at the end has a
    // meaning only because a call would have been written to it.
    product.recordOpenerCalls();

    MainWindow window(product.directory());
    // All four buttons are clicked in the same window, and the record is read once after the last
    // click.
    for (QImageButton *button :
         { windowButton(window, Place::dvdButton), windowButton(window, Place::videoButton),
           windowButton(window, Place::homepageButton),
           windowButton(window, Place::purchaseButton) })
        button->click();
    QVERIFY(product.openerCalls().isEmpty());
}

// The test needs a full QApplication, since it builds real widgets and sends them pointer events.
QTEST_MAIN(tst_Actions)
#include "tst_actions.moc"
