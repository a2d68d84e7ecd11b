// The real window as readers of each locale see it, on a private X server:
// the same pixels for the English product whatever the locale, and the
// preview of a language equal to the window of a user of that language.
#include "builtlauncher.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_ReaderLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameWindowInEveryLocale_data();
    void sameWindowInEveryLocale();
    void previewIsTheReadersWindow_data();
    void previewIsTheReadersWindow();

private:
    QImage windowIn(const QString &program, const QString &locale, const QString &languages);

    XSession session;
    QTemporaryDir root;
    QString product; // the built product, its programs and the tests' language files
    QImage english; // the English window in the C locale
};

namespace {

// The pixels in which two pictures of one size differ; -1 for other sizes.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x)
            differing += left.pixel(x, y) != right.pixel(x, y);
    }
    return differing;
}

} // namespace

void tst_ReaderLocale::initTestCase()
{
    const QString problem = session.start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(root.isValid());
    product = root.filePath(QStringLiteral("product"));
    QVERIFY(copyBuiltLauncher(product));
    QVERIFY(QFile::copy(builtApplicationDirectory() + QStringLiteral("/ProductConfig.xml"),
                        product + QStringLiteral("/ProductConfig.xml")));
    QVERIFY(QFile::copy(QStringLiteral(SUITE_LAUNCHER_CHECK),
                        product + QStringLiteral("/suite-launcher-check")));
    for (const char *file : { "ProductConfig.ar.xml", "ProductConfig.ja.xml" })
        QVERIFY(QFile::copy(QStringLiteral(SUITE_TEST_LANGUAGES "/") + QLatin1String(file),
                            product + QLatin1Char('/') + QLatin1String(file)));
    english = windowIn(QStringLiteral(SUITE_LAUNCHER), QStringLiteral("C.UTF-8"),
                       QStringLiteral("en"));
    QCOMPARE(english.size(), QSize(688, 419));
}

QImage tst_ReaderLocale::windowIn(const QString &program, const QString &locale,
                                  const QString &languages)
{
    QProcessEnvironment environment = session.environment();
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_CTYPE"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LANGUAGE"), languages);
    QProcess *launcher = session.launch(program, {}, environment);
    const QString window = session.findWindow(launcher->processId());
    if (window.isEmpty())
        return QImage();
    const QImage shot = session.grabPainted(
            window, root.filePath(QStringLiteral("window-%1-%2.png").arg(locale, languages)));
    session.close(window);
    launcher->waitForFinished(XSession::WaitMs);
    return shot;
}

void tst_ReaderLocale::sameWindowInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("German") << "de_DE.UTF-8";
    QTest::newRow("Arabic") << "ar_EG.UTF-8";
    // fontconfig answers the locale's face for every family it has no face
    // of; the Latin texts stay in the faces they were measured in.
    QTest::newRow("Japanese") << "ja_JP.UTF-8";
}

void tst_ReaderLocale::sameWindowInEveryLocale()
{
    QFETCH(QString, locale);
    const QImage shot = windowIn(QStringLiteral(SUITE_LAUNCHER), locale, QStringLiteral("en"));
    QCOMPARE(differingPixels(shot, english), 0);
}

void tst_ReaderLocale::previewIsTheReadersWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::newRow("de") << "de"
                        << "de_DE.UTF-8";
    QTest::newRow("ar") << "ar"
                        << "ar_EG.UTF-8";
    QTest::newRow("ja") << "ja"
                        << "ja_JP.UTF-8";
}

void tst_ReaderLocale::previewIsTheReadersWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);

    const QString output = root.filePath(QStringLiteral("preview"));
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(product + QStringLiteral("/suite-launcher-check"),
                { QStringLiteral("--preview"), output, QStringLiteral("--language"), language });
    QVERIFY(check.waitForFinished(120000));
    // 1: problems found (the member bundles are not copied); the preview is
    // drawn all the same.
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() <= 1,
             check.readAll().constData());
    const QImage preview(QStringLiteral("%1/%2/start.png").arg(output, language));
    QCOMPARE(preview.size(), QSize(688, 419));

    const QImage shot = windowIn(product + QStringLiteral("/suite-launcher"), locale, language);
    QCOMPARE(differingPixels(shot, preview), 0);
    // Not the English window: the language's own file or words are shown.
    QVERIFY(differingPixels(shot, english) > 0);
}

QTEST_GUILESS_MAIN(tst_ReaderLocale)
#include "tst_readerlocale.moc"
