// Which states, scales and languages a watched preview draws again when one
// file of the product changes: too few leaves a stale picture, too many
// costs the maker time at every save.
#include "previewimpact.h"
#include "windowpreview.h"

#include <QTest>

// Checks, row by row, what PreviewImpact::of() derives from a changed file's path alone: the
// states and scales to draw again, the language concerned and the plain picture's name. The data
// method fills a table of paths with expected results, and the test method runs once for each row.
// No product folder is set up and nothing is drawn.
class tst_PreviewImpact : public QObject
{
    Q_OBJECT

private slots:
    void impactOfAFile_data();
    void impactOfAFile();
};

void tst_PreviewImpact::impactOfAFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("states"); // {"*"}: every state
    QTest::addColumn<bool>("plainScale");
    QTest::addColumn<bool>("doubleScale");
    // Taken from the settings file's name: ProductConfig.pt_BR.xml gives pt_BR. Empty in the other
    // rows.
    QTest::addColumn<QString>("language");
    // The picture as the window names it, which can lack the suffix the path has. Empty for @2x
    // files and for files that change no state.
    QTest::addColumn<QString>("plainPicture");

    // Stands for the whole list, which impactOfAFile() puts in its place, so these rows need no
    // edit when a state is added.
    const QStringList every = { QStringLiteral("*") };
    QTest::newRow("settings") << "ProductConfig.xml" << every << true << true << QString()
                              << QString();
    QTest::newRow("language file") << "ProductConfig.pt_BR.xml" << every << true << true
                                   << QStringLiteral("pt_BR") << QString();
    QTest::newRow("painted picture") << "images/logo.png" << every << true << true << QString()
                                     << QStringLiteral("images/logo.png");
    // An @2x file counts at scale 2 alone, so plainScale is false.
    QTest::newRow("painted picture at scale 2")
            << "images/background@2x.png" << every << false << true << QString() << QString();
    QTest::newRow("normal picture: the button's size in every state")
            << "images/video_button.png" << every << true << true << QString()
            << QStringLiteral("images/video_button.png");
    QTest::newRow("hover picture: hover and keyboard focus")
            << "images/dvd_button_on.png"
            << QStringList { QStringLiteral("hover-dvd"), QStringLiteral("focus-dvd") } << true
            << true << QString() << QStringLiteral("images/dvd_button_on.png");
    QTest::newRow("hover picture of a button without a focus state")
            << "images/homepage_on@2x.png" << QStringList { QStringLiteral("hover-homepage") }
            << false << true << QString() << QString();
    QTest::newRow("pressed picture")
            << "images/video_button_down.png" << QStringList { QStringLiteral("pressed-video") }
            << true << true << QString() << QStringLiteral("images/video_button_down.png");
    // The window names this one without its suffix.
    QTest::newRow("pressed picture named without suffix")
            << "images/purchase_down.png" << QStringList { QStringLiteral("pressed-purchase") }
            << true << true << QString() << QStringLiteral("images/purchase_down");
    // With no states expected, the two scale values only fill their columns and are not compared.
    QTest::newRow("member bundle") << "TestDisc.app/Contents/Info.plist" << QStringList() << true
                                   << true << QString() << QString();
    QTest::newRow("picture the window does not use") << "images/dvd_button_old.png" << QStringList()
                                                     << true << true << QString() << QString();
    QTest::newRow("settings file of another name")
            << "ProductConfig.xml.orig" << QStringList() << true << true << QString() << QString();
}

void tst_PreviewImpact::impactOfAFile()
{
    // Each name and type here must match its addColumn() call, or the fetch fails at run time.
    QFETCH(QString, path);
    QFETCH(QStringList, states);
    QFETCH(bool, plainScale);
    QFETCH(bool, doubleScale);
    QFETCH(QString, language);
    QFETCH(QString, plainPicture);

    const PreviewImpact impact = PreviewImpact::of(path);
    // The order counts too: for dvd_button_on.png, hover-dvd must come before focus-dvd.
    QCOMPARE(impact.states,
             states == QStringList { QStringLiteral("*") } ? WindowPreview::stateNames() : states);
    if (!states.isEmpty()) {
        QCOMPARE(impact.plainScale, plainScale);
        QCOMPARE(impact.doubleScale, doubleScale);
    }
    // Compared even when no state is affected: dvd_button_old.png must leave both empty.
    QCOMPARE(impact.language, language);
    QCOMPARE(impact.plainPicture, plainPicture);
}

QTEST_MAIN(tst_PreviewImpact)
#include "tst_previewimpact.moc"
