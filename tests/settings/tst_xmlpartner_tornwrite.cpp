// A power cut inside one write of a save: a preloaded library (the shim)
// lets only the first bytes of a chosen write reach the disk and kills the
// saving process, at several cut points of every write the save makes. The
// next load gives the old value or the new one, never neither, and the save
// after it leaves plain XML. Kills between calls are tst_xmlpartner_killedsave's.

#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace XmlTest;

namespace {

const QString kRoot = QStringLiteral("cfg");

QByteArray DocumentWith(const QString &value)
{
    return PlainSerialization(Parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                                   "<cfg><a>%1</a><b>kept</b></cfg>")
                                            .arg(value)
                                            .toUtf8()));
}

} // namespace

class tst_XmlPartnerTornWrite : public QObject
{
    Q_OBJECT

private slots:
    void cutInsideAWrite_data();
    void cutInsideAWrite();
};

void tst_XmlPartnerTornWrite::cutInsideAWrite_data()
{
    QTest::addColumn<bool>("secondLink");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");

    const QString longValue(200, QLatin1Char('g'));
    QTest::newRow("hard-linked, growing: in place") << true << "short" << longValue;
    QTest::newRow("hard-linked, shrinking: in place") << true << longValue << "s";
    // The same length: a cut start would read as a third value.
    QTest::newRow("hard-linked, the same length: in place") << true << "short"
                                                            << "0hort0";
    QTest::newRow("one link: renamed") << false << "short" << longValue;
}

void tst_XmlPartnerTornWrite::cutInsideAWrite()
{
    QFETCH(bool, secondLink);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
#ifdef __SANITIZE_ADDRESS__
    QSKIP("the sanitizer's runtime must come first in the helper: no library preloaded before it");
#endif

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString file = top.filePath(QStringLiteral("s.xml"));
    const QString link = top.filePath(QStringLiteral("second.xml"));
    const QByteArray oldBytes = DocumentWith(oldValue);

    int cuts = 0;
    int gaveOld = 0;
    int gaveNew = 0;
    bool sawWholeSave = false;
    // Every write the save makes, until one run is not cut at all.
    for (int write = 1; write <= 20 && !sawWholeSave; ++write) {
        QStringList keeps { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };
        for (int percent = 5; percent < 100; percent += 5)
            keeps << QStringLiteral("%1%").arg(percent);
        keeps << QStringLiteral("99%");
        for (const QString &keep : keeps) {
            const QString where = QStringLiteral("write %1, %2 kept").arg(write).arg(keep);
            QFile::remove(link);
            QVERIFY(WriteBytes(file, oldBytes));
            if (secondLink)
                QCOMPARE(::link(QFile::encodeName(file).constData(),
                                QFile::encodeName(link).constData()),
                         0);

            QProcess helper;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TORNWRITE_SHIM));
            environment.insert(QStringLiteral("TORN_WRITE_AT"), QString::number(write));
            environment.insert(QStringLiteral("TORN_WRITE_KEEP"), keep);
            helper.setProcessEnvironment(environment);
            helper.start(QStringLiteral(XMLPARTNER_KILLEDSAVE_HELPER),
                         { file, QStringLiteral("write"), newValue });
            QVERIFY2(helper.waitForFinished(30000), qPrintable(where));
            if (helper.exitStatus() == QProcess::NormalExit) {
                // Fewer writes than that: the save ran whole.
                QVERIFY2(helper.readAllStandardOutput().contains("flush=1"), qPrintable(where));
                sawWholeSave = true;
                break;
            }
            ++cuts;

            XmlPartner reader;
            QVERIFY2(reader.Initialize(file, kRoot, /*readOnly=*/true),
                     qPrintable(where + QStringLiteral(": ") + reader.InitializeVerdict().message
                                + QStringLiteral(" in ")
                                + QString::fromUtf8(ReadBytes(file).toHex())));
            QString value;
            reader.ReadConfig(QStringLiteral("a"), value);
            QVERIFY2(
                    value == oldValue || value == newValue,
                    qPrintable(where + QStringLiteral(": read \"") + value + QStringLiteral("\"")));
            value == oldValue ? ++gaveOld : ++gaveNew;
            reader.ReadConfig(QStringLiteral("b"), value);
            QCOMPARE(value, QStringLiteral("kept"));

            // The next save leaves plain XML with what it saved.
            {
                XmlPartner next;
                QVERIFY2(next.Initialize(file, kRoot, /*readOnly=*/false), qPrintable(where));
                QVERIFY(next.WriteConfig(QStringLiteral("a"), QStringLiteral("next")));
                QVERIFY2(next.Flush(), qPrintable(where));
            }
            QCOMPARE(ReadBytes(file), DocumentWith(QStringLiteral("next")));
        }
    }
    QVERIFY2(sawWholeSave, "the save never ran whole");
    QVERIFY(cuts > 0);
    qInfo("%d cuts inside writes: the old value loaded %d times, the new one %d", cuts, gaveOld,
          gaveNew);
}

QTEST_GUILESS_MAIN(tst_XmlPartnerTornWrite)
#include "tst_xmlpartner_tornwrite.moc"
