// The interface languages a drawing program takes on for a preview in a
// language, against those the toolkit gives a program started in that
// language's environment (this test, started again): they choose the
// product's language file and the translation, so a preview drawn by a
// program that serves several languages must choose as one of its own would.
#include "previewenvironment.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

// Set in the environment of this test started again: it then prints its
// interface languages, one a line, and ends.
const char printOnly[] = "TST_PREVIEWENVIRONMENT_PRINT";

} // namespace

class tst_PreviewEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void uiLanguagesAsInTheirEnvironment_data();
    void uiLanguagesAsInTheirEnvironment();
};

void tst_PreviewEnvironment::uiLanguagesAsInTheirEnvironment_data()
{
    QTest::addColumn<QString>("language");
    // With and without a region and a script, right to left, one the
    // toolkit does not know.
    for (const char *language : { "de", "pt_BR", "ja", "ar", "zh_CN", "zh_TW", "sr_Latn", "xx" })
        QTest::newRow(language) << QString::fromLatin1(language);
}

void tst_PreviewEnvironment::uiLanguagesAsInTheirEnvironment()
{
    QFETCH(QString, language);
    QProcess alone;
    QProcessEnvironment environment = previewEnvironment(language);
    environment.insert(QLatin1String(printOnly), QStringLiteral("1"));
    alone.setProcessEnvironment(environment);
    alone.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(alone.waitForFinished(30000));
    QCOMPARE(alone.exitCode(), 0);
    const QStringList own = QString::fromUtf8(alone.readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!own.isEmpty());
    QCOMPARE(previewUiLanguages(language), own);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(printOnly)) {
        for (const QString &language : QLocale::system().uiLanguages())
            std::printf("%s\n", qPrintable(language));
        return 0;
    }
    tst_PreviewEnvironment test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_previewenvironment.moc"
