// The window in the user's languages: the product's language file and the
// program's translation of the link words, chosen from LANGUAGE, LC_ALL and
// LANG as the desktop sets them, one launcher process per row.
#include "launcherprobe.h"
#include "productfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// The launcher probe on the product in the environment's languages.
ProbeRun runInLanguages(const ProductFolder &product,
                        const QList<QPair<QString, QString>> &variables)
{
    // Starts from the test's own environment, so the launcher keeps whatever else it needs to run.
    // insert() replaces a variable of the same name, so a value inherited from the desktop can't
    // reach the launcher for any name in the list; names left out of the list pass through
    // unchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    QProcess process;
    // QProcess reads its environment when it starts, so this has to come before the probe runs.
    process.setProcessEnvironment(environment);
    return runLauncherProbe(process, product.directory(), { QStringLiteral("report") }, 30000);
}

// The name goes into ProductName and so marks which file the launcher read. extra is inserted as
// it is, inside the root element and without escaping, so it must be complete XML elements.
QByteArray productFile(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root><ProductName>" + name
            + "</ProductName>" + extra + "</config_root>\n";
}

} // namespace

// Each row builds its own product folder and its own child process, so the class holds no state
// and the rows can run in any order.
class tst_Languages : public QObject
{
    Q_OBJECT

private slots:
    void chosenByLocale_data();
    void chosenByLocale();
    void brokenLanguageFileFallsBack_data();
    void brokenLanguageFileFallsBack();
};

// The product file and the link words are expected separately, because the launcher looks for each
// on its own: productName tells which file was read, the two words tell which translation was
// loaded. A row may therefore mix languages.
void tst_Languages::chosenByLocale_data()
{
    QTest::addColumn<QString>("language"); // LANGUAGE
    QTest::addColumn<QString>("lcAll"); // LC_ALL
    QTest::addColumn<QString>("lang"); // LANG
    QTest::addColumn<QString>("productName"); // names the file chosen
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<QString>("homepage");

    // The product has ProductConfig.xml ("default"), .de.xml and .pt_BR.xml;
    // the program has translations for de, es, fr, it, ja, pt_BR, zh_CN.
    QTest::newRow("English") << ""
                             << ""
                             << "en_US.UTF-8"
                             << "default"
                             << "Purchase"
                             << "Homepage";
    QTest::newRow("C locale") << ""
                              << ""
                              << "C"
                              << "default"
                              << "Purchase"
                              << "Homepage";
    // Nothing matches xx_YY or xx, so the file without a language suffix and the program's own
    // English words must appear.
    QTest::newRow("unknown language") << ""
                                      << ""
                                      << "xx_YY.UTF-8"
                                      << "default"
                                      << "Purchase"
                                      << "Homepage";
    QTest::newRow("German") << ""
                            << ""
                            << "de_DE.UTF-8"
                            << "de"
                            << "Kaufen"
                            << "Startseite";
    // Neither side has anything for de_CH, so both must drop the territory and find de.
    QTest::newRow("Swiss German falls back to German") << ""
                                                       << ""
                                                       << "de_CH.UTF-8"
                                                       << "de"
                                                       << "Kaufen"
                                                       << "Startseite";
    // QTestData reads these literals as UTF-8 when it fills the QString columns, so this source
    // must stay UTF-8 for the accented and East Asian words to match.
    QTest::newRow("Brazilian Portuguese") << ""
                                          << ""
                                          << "pt_BR.UTF-8"
                                          << "pt_BR"
                                          << "Comprar"
                                          << "Início";
    // Dropping the territory leads from pt_PT to pt, not across to pt_BR, although that is the
    // same language.
    QTest::newRow("Portugal's Portuguese has neither file") << ""
                                                            << ""
                                                            << "pt_PT.UTF-8"
                                                            << "default"
                                                            << "Purchase"
                                                            << "Homepage";
    QTest::newRow("French: translation, no product file") << ""
                                                          << ""
                                                          << "fr_FR.UTF-8"
                                                          << "default"
                                                          << "Acheter"
                                                          << "Accueil";
    QTest::newRow("Japanese") << ""
                              << ""
                              << "ja_JP.UTF-8"
                              << "default"
                              << "購入"
                              << "ホーム";
    QTest::newRow("Simplified Chinese") << ""
                                        << ""
                                        << "zh_CN.UTF-8"
                                        << "default"
                                        << "购买"
                                        << "主页";
    // Both languages have a file and a translation, so taking LANG by mistake would change all
    // three expected values.
    QTest::newRow("LC_ALL over LANG") << ""
                                      << "pt_BR.UTF-8"
                                      << "de_DE.UTF-8"
                                      << "pt_BR"
                                      << "Comprar"
                                      << "Início";
    // Each search walks the list by itself. The words stop at it, which has a translation; the
    // product has no file for it, so that search goes on to de.
    QTest::newRow("LANGUAGE list in order") << "it:de"
                                            << ""
                                            << "de_DE.UTF-8"
                                            << "de"
                                            << "Acquista"
                                            << "Sito web";
    QTest::newRow("LANGUAGE over LC_ALL") << "pt_BR"
                                          << "de_DE.UTF-8"
                                          << ""
                                          << "pt_BR"
                                          << "Comprar"
                                          << "Início";
    // English is the program's own language: a later German does not win.
    QTest::newRow("English before German") << "en:de"
                                           << ""
                                           << "en_US.UTF-8"
                                           << "de"
                                           << "Purchase"
                                           << "Homepage";
}

void tst_Languages::chosenByLocale()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lang);
    QFETCH(QString, productName);
    QFETCH(QString, purchase);
    QFETCH(QString, homepage);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    product.writeConfig(productFile("default"));
    for (const char *file : { "de", "pt_BR" }) {
        // Declared inside the loop, so each file is flushed and closed at the end of its pass,
        // before the launcher reads the folder.
        QFile out(product.path(QStringLiteral("ProductConfig.%1.xml").arg(QLatin1String(file))));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(productFile(file));
    }

    // LC_MESSAGES ranks between LC_ALL and LANG. It is overridden too, or a value from the
    // tester's desktop would win over the row's LANG.
    const ProbeRun run = runInLanguages(product,
                                        { { QStringLiteral("LANGUAGE"), language },
                                          { QStringLiteral("LC_ALL"), lcAll },
                                          { QStringLiteral("LC_MESSAGES"), QString() },
                                          { QStringLiteral("LANG"), lang } });
    QCOMPARE(run.exitCode, 0);
    // Must hold before first() is called, which requires a list that isn't empty; a failed
    // QCOMPARE leaves the function here.
    QCOMPARE(run.reports.size(), 1);
    const QJsonObject report = run.reports.first();
    QCOMPARE(report.value(QLatin1String("productName")).toString(), productName);
    // A missing button or key reads as an undefined value and then an empty string, so it shows up
    // as a failed comparison, not a crash.
    const QJsonObject buttons = report.value(QLatin1String("buttons")).toObject();
    QCOMPARE(buttons[QLatin1String("pbtnOrder")][QLatin1String("text")].toString(), purchase);
    QCOMPARE(buttons[QLatin1String("pbtnHome")][QLatin1String("text")].toString(), homepage);
}

void tst_Languages::brokenLanguageFileFallsBack_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("debugLine"); // in standard error; empty for none

    // No branch of the test handles this word, so no German file is created at all.
    QTest::newRow("missing") << "missing"
                             << "";
    // The text ends before the position, so the row doesn't depend on where the parser stops.
    QTest::newRow("not well-formed") << "malformed"
                                     << "Parse error at line(";
    QTest::newRow("a folder") << "folder"
                              << "";
    QTest::newRow("a link to nothing") << "dangling"
                                       << "";
}

// Whatever the fault, the outcome must be the same: the default file's name and Purchase word,
// with the program's German for Homepage. Shop also shows that a word in the product file wins
// over the translation, which would be Kaufen.
void tst_Languages::brokenLanguageFileFallsBack()
{
    QFETCH(QString, fault);
    QFETCH(QString, debugLine);

    ProductFolder product(ProductFolder::Empty);
    QVERIFY(product.isValid());
    // The default file sets a link word the German file does not: nothing of
    // a file passed over, and everything of the chosen one, is shown.
    product.writeConfig(productFile("default", "<PurchaseText>Shop</PurchaseText>"));
    const QString german = product.path(QStringLiteral("ProductConfig.de.xml"));
    // LC_ALL outranks LC_MESSAGES and LANG, so these can stay as inherited; LANGUAGE outranks
    // LC_ALL and has to be overridden.
    QList<QPair<QString, QString>> environment = {
        { QStringLiteral("LANGUAGE"), QString() },
        { QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8") },
    };
    if (fault == QLatin1String("malformed")) {
        QFile out(german);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Only the closing root tag is removed. The name de and the word Netz stand complete
        // before the error, so a reader that kept what it had parsed so far would show them and
        // fail the test.
        out.write(productFile("de", "<HomepageText>Netz</HomepageText>")
                          .replace("</config_root>", ""));
    } else if (fault == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(german));
    } else if (fault == QLatin1String("dangling")) {
        // The link's target comes first, its own name second. gone.xml is not created, so the
        // folder lists a German file that can't be opened.
        QVERIFY(QFile::link(product.path(QStringLiteral("gone.xml")), german));
    }

    const ProbeRun run = runInLanguages(product, environment);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.reports.size(), 1);
    const QJsonObject report = run.reports.first();
    QCOMPARE(report.value(QLatin1String("productName")).toString(), QStringLiteral("default"));
    const QJsonObject buttons = report.value(QLatin1String("buttons")).toObject();
    QCOMPARE(buttons[QLatin1String("pbtnOrder")][QLatin1String("text")].toString(),
             QStringLiteral("Shop"));
    // The German file's own word is passed over with it; the program's German
    // translation stays.
    QCOMPARE(buttons[QLatin1String("pbtnHome")][QLatin1String("text")].toString(),
             QStringLiteral("Startseite"));
    // The reports look alike for every fault, so standard error is what tells a file that failed
    // to parse from one that could not be read.
    if (debugLine.isEmpty())
        QVERIFY2(!run.standardError.contains(QLatin1String("Parse error")),
                 qPrintable(run.standardError));
    else
        QVERIFY2(run.standardError.contains(debugLine), qPrintable(run.standardError));
}

QTEST_MAIN(tst_Languages)
#include "tst_languages.moc"
