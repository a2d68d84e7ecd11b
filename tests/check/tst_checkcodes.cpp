// The codes of the report's lines: each well-formed and its own, given by a
// check somewhere, and explained in the guide that makers read.
#include "checkcode.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every source file of the check library that reports, the table left out.
QString reportingSources()
{
    const QDir folder(QStringLiteral(SUITE_CHECK_SOURCES));
    QString all;
    for (const QString &name : folder.entryList({ QStringLiteral("*.cpp") }, QDir::Files)) {
        if (name != QLatin1String("checkcode.cpp"))
            all += readText(folder.filePath(name));
    }
    return all;
}

} // namespace

class tst_CheckCodes : public QObject
{
    Q_OBJECT

private slots:
    void eachCode_data();
    void eachCode();
};

void tst_CheckCodes::eachCode_data()
{
    QTest::addColumn<int>("value");
    // Every enumerator, whether or not the table names it.
    const QMetaEnum codes = QMetaEnum::fromType<CheckCode>();
    for (int i = 0; i < codes.keyCount(); ++i)
        QTest::newRow(codes.key(i)) << codes.value(i);
}

void tst_CheckCodes::eachCode()
{
    QFETCH(int, value);
    const CheckCode code = CheckCode(value);
    const QString name = CheckCodes::name(code);

    // "area.kind-of-finding", lower case.
    static const QRegularExpression form(QStringLiteral("^[a-z]+\\.[a-z0-9]+(-[a-z0-9]+)*$"));
    QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
    QCOMPARE(CheckCodes::all().count(code), 1);
    int sameName = 0;
    for (const CheckCode other : CheckCodes::all())
        sameName += CheckCodes::name(other) == name ? 1 : 0;
    QCOMPARE(sameName, 1);

    static const QString sources = reportingSources();
    QVERIFY(!sources.isEmpty());
    const QString use =
            QStringLiteral("CheckCode::%1\\b")
                    .arg(QLatin1String(QMetaEnum::fromType<CheckCode>().valueToKey(value)));
    QVERIFY2(sources.contains(QRegularExpression(use)), "no check reports it");

    static const QString guide = readText(QStringLiteral(SUITE_PRODUCT_GUIDE));
    QVERIFY(!guide.isEmpty());
    QVERIFY2(guide.contains(QLatin1Char('`') + name + QLatin1Char('`')),
             "the guide does not explain it");
}

QTEST_GUILESS_MAIN(tst_CheckCodes)
#include "tst_checkcodes.moc"
