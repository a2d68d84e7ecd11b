// The preview in one language, as suite-launcher-check --language writes it,
// against the window built here in the same language the way the launcher
// builds it: the environment's LANGUAGE (set by CTest, one run each for de,
// fr, ja and ar) chooses the product's file and the translation. The link
// words the preview names are those of the check's Languages section, and
// its pictures are the window's.
#include "mainwindow.h"
#include "pointerevents.h"
#include "productfolder.h"
#include "qimagebutton.h"
#include "userlanguages.h"
#include "productlayout.h"
#include "windowparts.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace Place = ProductLayout::Place;

class tst_PreviewLanguage : public QObject
{
    Q_OBJECT

private slots:
    void previewEqualsTheWindow();
};

void tst_PreviewLanguage::previewEqualsTheWindow()
{
    const QString language = qEnvironmentVariable("LANGUAGE");
    QVERIFY2(!language.isEmpty(), "run with LANGUAGE set");

    // A product of our own with German, French, Japanese and Arabic files;
    // the Arabic one with link words of its own, right to left.
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n";
    const QByteArray common = "<DVDName>TestDisc</DVDName><VideoName>TestClip</VideoName>"
                              "<HomePage>https://www.example.com/</HomePage>"
                              "<Order>https://store.example.com/buy</Order>";
    product.writeFile(QStringLiteral("ProductConfig.de.xml"),
                      header
                              + "<ProductName>Seeblick Teststudio</ProductName>"
                                "<Title>Seeblick</Title>"
                              + common + "</config_root>\n");
    product.writeFile(QStringLiteral("ProductConfig.fr.xml"),
                      header
                              + "<ProductName>Studio d'essai</ProductName>"
                                "<Title>Essai</Title>"
                              + common + "</config_root>\n");
    product.writeFile(QStringLiteral("ProductConfig.ja.xml"),
                      header
                              + QStringLiteral(u"<ProductName>テストスタジオ</ProductName>"
                                               u"<Title>テスト</Title>")
                                        .toUtf8()
                              + common + "</config_root>\n");
    product.writeFile(QStringLiteral("ProductConfig.ar.xml"),
                      header
                              + QStringLiteral(u"<ProductName>استوديو الاختبار</ProductName>"
                                               u"<Title>اختبار</Title>"
                                               u"<copyRight>© 2026 شركة البحيرة%جميع الحقوق "
                                               u"محفوظة</copyRight>"
                                               u"<PurchaseText>شراء</PurchaseText>"
                                               u"<HomepageText>الرئيسية</HomepageText>")
                                        .toUtf8()
                              + common + "</config_root>\n");

    QTemporaryDir output;
    QVERIFY(output.isValid());
    QProcess check;
    check.start(QStringLiteral(SUITE_LAUNCHER_CHECK),
                { QStringLiteral("--preview"), output.path(), QStringLiteral("--language"),
                  language, product.directory() });
    QVERIFY(check.waitForFinished(120000));
    const QString report = QString::fromUtf8(check.readAllStandardOutput());
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() <= 1,
             qPrintable(report + QString::fromUtf8(check.readAllStandardError())));

    // What it wrote where, and with which words: as the Languages section
    // says for this language.
    const QString folder = output.filePath(language);
    const QRegularExpression previewLine(
            QStringLiteral("^Preview in %1 \\((\\S+), (\".*\" and \".*\")\\): 21 pictures in %2$")
                    .arg(QRegularExpression::escape(language), QRegularExpression::escape(folder)),
            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch preview = previewLine.match(report);
    QVERIFY2(preview.hasMatch(), qPrintable(report));
    QCOMPARE(preview.captured(1), QStringLiteral("ProductConfig.%1.xml").arg(language));
    const QString languagesLine = QStringLiteral("  note     %1: %2, %3")
                                          .arg(language, preview.captured(1), preview.captured(2));
    QVERIFY2(report.split(QLatin1Char('\n')).contains(languagesLine),
             qPrintable(languagesLine + QLatin1String("\nnot in:\n") + report));

    // The window as the launcher builds it in this environment: the
    // translation of the first of the user's languages that it has.
    QTranslator translator;
    for (const QString &candidate : userLanguageCandidates(QLocale::system().uiLanguages())) {
        if (translator.load(QStringLiteral(SUITE_TRANSLATIONS_DIR "/suite-launcher_") + candidate
                            + QLatin1String(".qm")))
            break;
    }
    QCoreApplication::installTranslator(&translator);
    for (const char *state : { "start", "hover-purchase" }) {
        MainWindow window(product.directory(), QLocale::system().uiLanguages());
        if (qstrcmp(state, "hover-purchase") == 0)
            sendPointerEnter(windowButton(window, Place::purchaseButton));
        const QImage expected = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage written =
                QImage(folder + QLatin1Char('/') + QLatin1String(state) + QLatin1String(".png"))
                        .convertToFormat(QImage::Format_RGB32);
        QVERIFY2(written == expected, state);
    }
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(tst_PreviewLanguage)
#include "tst_previewlanguage.moc"
