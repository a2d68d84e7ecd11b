// lintian, Debian's package checker, on the package: no errors. Its warnings
// and notes are printed, to read.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class tst_PackageLint : public QObject
{
    Q_OBJECT

private slots:
    void lintianFindsNoErrors();
};

void tst_PackageLint::lintianFindsNoErrors()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QFAIL("lintian is needed (package lintian)");
    const QStringList packages =
            QDir(QStringLiteral(PACKAGE_DIR)).entryList({ QStringLiteral("*.deb") }, QDir::Files);
    // first() below needs a list that is not empty, and a second package in the folder would leave
    // open which one is meant.
    QCOMPARE(packages.size(), 1);

    QProcess lintian;
    // Both streams in one, so that readAll() below also gives what lintian writes to its error
    // stream.
    lintian.setProcessChannelMode(QProcess::MergedChannels);
    lintian.start(QStringLiteral("lintian"),
                  { QStringLiteral("--fail-on"), QStringLiteral("error"),
                    QStringLiteral("--display-info"),
                    QDir(QStringLiteral(PACKAGE_DIR)).filePath(packages.first()) });
    QVERIFY2(lintian.waitForFinished(540000), "lintian did not finish");
    const QString output = QString::fromUtf8(lintian.readAll());
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        qInfo().noquote() << line;
    QCOMPARE(lintian.exitStatus(), QProcess::NormalExit);
    // An error tag is a line that starts with "E: ". The first line of the output has no line
    // break before it, so it needs the second check.
    QVERIFY2(!output.contains(QLatin1String("\nE: ")) && !output.startsWith(QLatin1String("E: ")),
             "lintian reports errors");
    QCOMPARE(lintian.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_PackageLint)
#include "tst_packagelint.moc"
