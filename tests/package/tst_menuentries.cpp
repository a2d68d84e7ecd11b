// The menu entry and the metainfo of a product that is not the sample, made
// by the same script the build uses: a name and a comment in each language
// the product has a file for, and both still pass their validators.
#include "productfolder.h"
#include "toolrun.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray languageFile(const QString &title, const QString &summary)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n    <Title>"
            + title.toUtf8() + "</Title>\n";
    if (!summary.isEmpty())
        xml += "    <Summary>" + summary.toUtf8() + "</Summary>\n";
    return xml + "</config_root>\n";
}

} // namespace

class tst_MenuEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namedInEveryLanguage();
    void passesItsValidators_data();
    void passesItsValidators();

private:
    ProductFolder product { ProductFolder::SoundProduct, QStringLiteral("Seeblick Produkt") };
    QTemporaryDir output;
    QString desktopFile;
    QString metainfoFile;
};

void tst_MenuEntries::initTestCase()
{
    QVERIFY(product.isValid() && output.isValid());
    product.setSetting(QStringLiteral("Title"), QStringLiteral("Lakeside Test Suite"));
    product.writeFile(QStringLiteral("ProductConfig.de.xml"),
                      languageFile(QStringLiteral("Seeblick Teststudio &amp; Co"),
                                   QStringLiteral("Startfenster der Seeblick-Suite")));
    product.writeFile(QStringLiteral("ProductConfig.pt_BR.xml"),
                      languageFile(QStringLiteral(u"Estúdio de Testes"), QString()));
    product.writeFile(
            QStringLiteral("ProductConfig.ar.xml"),
            languageFile(QStringLiteral(u"استوديو الاختبار"), QStringLiteral(u"نافذة البدء")));
    // Not a locale name: left out, with a warning.
    product.writeFile(QStringLiteral("ProductConfig.backup.xml"),
                      languageFile(QStringLiteral("Old"), QString()));

    const ToolRun script = runTool(
            QStringLiteral("cmake"),
            { QStringLiteral("-DSUITE_PRODUCT_DIR=") + product.directory(),
              QStringLiteral("-DSUITE_MENU_ENTRY_DIR=") + output.path(),
              QStringLiteral("-DSUITE_PRODUCT_TITLE=Lakeside Test Suite"),
              QStringLiteral("-DSUITE_PRODUCT_HOMEPAGE=https://www.example.com/lakeside/"),
              QStringLiteral("-DSUITE_PACKAGE_ID=com.example.lakeside"),
              QStringLiteral("-DSUITE_PACKAGE_SUMMARY=Start window of the test suite"),
              QStringLiteral("-DSUITE_PACKAGE_VENDOR=Lakeside Test Makers"),
              QStringLiteral("-DSUITE_PACKAGE_LICENSE=LicenseRef-proprietary"),
              QStringLiteral("-DSUITE_PACKAGE_VERSION=2.1"),
              QStringLiteral("-DSUITE_PACKAGE_DATE=2026-03-01"),
              QStringLiteral("-DSUITE_PACKAGE_DESCRIPTION=The start window of Lakeside Test "
                             "Suite: it starts the suite's applications, describes each one and "
                             "opens the product's home and order pages."),
              QStringLiteral("-P"), QStringLiteral(SUITE_MENU_ENTRIES_SCRIPT) });
    QVERIFY2(script.exitCode == 0, qPrintable(script.output));
    QVERIFY2(script.output.contains(QLatin1String("ProductConfig.backup.xml")),
             qPrintable(script.output));
    desktopFile = output.filePath(QStringLiteral("suite-launcher.desktop"));
    metainfoFile = output.filePath(QStringLiteral("com.example.lakeside.metainfo.xml"));
}

void tst_MenuEntries::namedInEveryLanguage()
{
    // Key=value lines, as a desktop entry file holds them.
    QFile desktop(desktopFile);
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    QHash<QString, QString> entry;
    for (const QString &line : QString::fromUtf8(desktop.readAll()).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Lakeside Test Suite"));
    QCOMPARE(entry.value(QStringLiteral("Name[de]")), QStringLiteral("Seeblick Teststudio & Co"));
    QCOMPARE(entry.value(QStringLiteral("Comment[de]")),
             QStringLiteral("Startfenster der Seeblick-Suite"));
    QCOMPARE(entry.value(QStringLiteral("Name[pt_BR]")), QStringLiteral(u"Estúdio de Testes"));
    QCOMPARE(entry.value(QStringLiteral("Name[ar]")), QStringLiteral(u"استوديو الاختبار"));
    // No comment without a Summary, and nothing from a file of no language.
    QVERIFY(!entry.contains(QStringLiteral("Comment[pt_BR]")));
    QVERIFY(!entry.contains(QStringLiteral("Name[backup]")));

    QFile metainfo(metainfoFile);
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(metainfo.readAll());
    QVERIFY2(xml.contains(QLatin1String("<name xml:lang=\"de\">Seeblick Teststudio &amp; "
                                        "Co</name>")),
             qPrintable(xml));
    QVERIFY2(xml.contains(QLatin1String("<summary xml:lang=\"de\">Startfenster der "
                                        "Seeblick-Suite</summary>")),
             qPrintable(xml));
    QVERIFY2(xml.contains(QStringLiteral(u"<name xml:lang=\"ar\">استوديو الاختبار</name>")),
             qPrintable(xml));
}

void tst_MenuEntries::passesItsValidators_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("desktop");

    QTest::newRow("desktop entry")
            << QStringLiteral("desktop-file-validate") << QStringList() << true;
    QTest::newRow("AppStream metainfo")
            << QStringLiteral("appstreamcli")
            << QStringList { QStringLiteral("validate"), QStringLiteral("--no-net") } << false;
}

void tst_MenuEntries::passesItsValidators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, options);
    QFETCH(bool, desktop);

    const ToolRun validation = runTool(program, options << (desktop ? desktopFile : metainfoFile));
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
    // Warnings do not change the exit status of desktop-file-validate.
    QVERIFY2(!validation.output.contains(QLatin1String("warning"), Qt::CaseInsensitive),
             qPrintable(validation.output));
}

QTEST_GUILESS_MAIN(tst_MenuEntries)
#include "tst_menuentries.moc"
