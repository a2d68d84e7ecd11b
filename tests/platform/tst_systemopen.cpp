/*
 * Checks which program opens files and addresses, and that it receives its target as one untouched
 * argument. The second test builds a folder holding a copy of the probe program and a small script
 * in place of the real opener. The probe finds the script beside itself, and the script records
 * what it was given.
 */
#include "systemopen.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_SystemOpen : public QObject
{
    Q_OBJECT

private slots:
    void programIsBesideTheApplication();
    void runPassesOneUnchangedArgumentAndWaits_data();
    void runPassesOneUnchangedArgumentAndWaits();
};

void tst_SystemOpen::programIsBesideTheApplication()
{
#ifdef Q_OS_MACOS
    QCOMPARE(systemOpenProgram(), QStringLiteral("/usr/bin/open"));
#else
    QCOMPARE(systemOpenProgram(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/suite-open"));
#endif
}

void tst_SystemOpen::runPassesOneUnchangedArgumentAndWaits_data()
{
    QTest::addColumn<QString>("target");

    // None of these may be split, expanded or taken for an option on the way.
    QTest::newRow("bundle path with spaces") << QStringLiteral("/opt/Suite Apps/Disc Forge.app");
    QTest::newRow("quotes") << QStringLiteral("/opt/it's \"quoted\".app");
    QTest::newRow("non-ASCII") << QStringLiteral("/opt/Clip Wéaver ディスク ✓.app");
    QTest::newRow("shell characters") << QStringLiteral("$(touch x); `id` | a & b > c * ?\\");
    QTest::newRow("leading dash") << QStringLiteral("-n");
    QTest::newRow("address") << QStringLiteral("https://example.test/order?item=1&lang=de#top");
}

void tst_SystemOpen::runPassesOneUnchangedArgumentAndWaits()
{
    QFETCH(QString, target);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString probe = dir.filePath(QStringLiteral("open-probe"));
    QVERIFY(QFile::copy(QStringLiteral(OPEN_PROBE), probe));
    // A stand-in opener that takes its time, then records its arguments.
    QFile opener(dir.filePath(QStringLiteral("suite-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // The pause lets a caller that does not wait finish first, before the record exists. printf
    // repeats its format for each argument and ends each with a zero byte, so a split target would
    // show as extra zero bytes.
    opener.write("#!/bin/sh\nsleep 0.3\nprintf '%s\\0' \"$@\" > \"$0.args\"\n");
    opener.close();
    // Made executable only after closing, since a file still open for writing cannot be run.
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess process;
    process.start(probe, { target });
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);

    // Recorded before the probe returned: the helper waited for the opener.
    QFile args(dir.filePath(QStringLiteral("suite-open.args")));
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(args.readAll(), target.toUtf8() + '\0');
}

QTEST_GUILESS_MAIN(tst_SystemOpen)
#include "tst_systemopen.moc"
