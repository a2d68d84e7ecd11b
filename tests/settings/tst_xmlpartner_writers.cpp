// Several processes saving one file at once, each its own setting, where the
// save overwrites it in place (a second hard link; another user's file in a
// folder they may not write), while this process reads it over and over:
// every save succeeds, every read loads, and the file ends holding every
// process's last value. Without a lock the saves cut each other's documents
// short; without taking in what the others saved since it read the file, a
// save drops their settings.

#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace XmlTest;

class tst_XmlPartnerWriters : public QObject
{
    Q_OBJECT

private slots:
    void savesFollowOneAnother_data();
    void savesFollowOneAnother();
};

void tst_XmlPartnerWriters::savesFollowOneAnother_data()
{
    QTest::addColumn<bool>("asAnotherUser");
    QTest::newRow("hard-linked file") << false;
    QTest::newRow("another user's file in a folder they may not write") << true;
}

void tst_XmlPartnerWriters::savesFollowOneAnother()
{
    QFETCH(bool, asAnotherUser);
    if (asAnotherUser && ::geteuid() != 0)
        QSKIP("needs root to hand the folder to root and to become user 65534");

    // In memory where there is a tmpfs: each save flushes to disk three
    // times, which on a busy disk takes most of the time of thousands.
    QTemporaryDir top(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                              ? QStringLiteral("/dev/shm/tst_xmlpartner_writers-XXXXXX")
                              : QDir::tempPath()
                                      + QStringLiteral("/tst_xmlpartner_writers-XXXXXX"));
    QVERIFY(top.isValid());
    QCOMPARE(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QString file = top.filePath(QStringLiteral("s.xml"));
    QVERIFY(WriteBytes(file, PlainSerialization(Parse("<cfg><a>start</a><b>kept</b></cfg>"))));
    if (asAnotherUser) {
        // Root's file, writable by all, in root's folder: the rename is not
        // open to them, so every save is in place.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    } else {
        QCOMPARE(::link(QFile::encodeName(file).constData(),
                        QFile::encodeName(top.filePath(QStringLiteral("second.xml"))).constData()),
                 0);
    }
    const FileState before = StateOf(file);

    constexpr int writers = 3;
    constexpr int saves = 1000;
    std::vector<std::unique_ptr<QProcess>> helpers;
    for (int i = 0; i < writers; ++i) {
        auto helper = std::make_unique<QProcess>();
        // Two read the file before each save, one only once, as a
        // program that keeps its settings open does.
        QStringList arguments { file,
                                i == writers - 1 ? QStringLiteral("keeps")
                                                 : QStringLiteral("saves"),
                                QStringLiteral("p%1").arg(i), QString::number(saves) };
        if (asAnotherUser)
            helper->start(QStringLiteral("setpriv"),
                          QStringList { QStringLiteral("--reuid=65534"),
                                        QStringLiteral("--regid=65534"),
                                        QStringLiteral("--clear-groups"),
                                        QStringLiteral(XMLPARTNER_KILLEDSAVE_HELPER) }
                                  + arguments);
        else
            helper->start(QStringLiteral(XMLPARTNER_KILLEDSAVE_HELPER), arguments);
        QVERIFY(helper->waitForStarted());
        helpers.push_back(std::move(helper));
    }

    // Reads while they save: each one whole, every setting not yet saved or
    // a value its writer saved.
    int reads = 0;
    const auto running = [&helpers]() {
        for (const auto &helper : helpers) {
            if (helper->state() != QProcess::NotRunning)
                return true;
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    while (running() && clock.elapsed() < 240000) {
        XmlPartner reader;
        QVERIFY2(reader.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true),
                 qPrintable(QStringLiteral("read %1: %2")
                                    .arg(reads)
                                    .arg(reader.InitializeVerdict().message)));
        QString value;
        for (int i = 0; i < writers; ++i) {
            const QString name = QStringLiteral("p%1").arg(i);
            if (reader.ReadConfig(name, value))
                QVERIFY2(QRegularExpression(QStringLiteral("^%1-[0-9]+$").arg(name))
                                 .match(value)
                                 .hasMatch(),
                         qPrintable(value));
        }
        QVERIFY(reader.ReadConfig(QStringLiteral("a"), value));
        QCOMPARE(value, QStringLiteral("start"));
        reader.ReadConfig(QStringLiteral("b"), value);
        QCOMPARE(value, QStringLiteral("kept"));
        ++reads;
        for (const auto &helper : helpers)
            helper->waitForFinished(0);
    }
    for (int i = 0; i < writers; ++i) {
        QProcess &helper = *helpers[size_t(i)];
        QVERIFY2(helper.state() == QProcess::NotRunning || helper.waitForFinished(240000),
                 "a writer did not finish");
        QCOMPARE(helper.exitCode(), 0);
        const QByteArray output = helper.readAllStandardOutput();
        QVERIFY2(output.contains("failed=0"),
                 qPrintable(QStringLiteral("writer %1: %2 %3")
                                    .arg(i)
                                    .arg(QString::fromLocal8Bit(output),
                                         QString::fromLocal8Bit(helper.readAllStandardError()))));
    }

    // Every writer's last value, and the settings none of them wrote.
    XmlPartner last;
    QVERIFY(last.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    QString value;
    for (int i = 0; i < writers; ++i) {
        QVERIFY(last.ReadConfig(QStringLiteral("p%1").arg(i), value));
        QCOMPARE(value, QStringLiteral("p%1-%2").arg(i).arg(saves - 1));
    }
    QVERIFY(last.ReadConfig(QStringLiteral("a"), value));
    QCOMPARE(value, QStringLiteral("start"));
    // Saved in place, and nothing left beside it; the file as plain XML.
    const FileState after = StateOf(file);
    QCOMPARE(after.inode, before.inode);
    QVERIFY(!Parse(after.bytes).documentElement().isNull());
    QCOMPARE(EntriesOf(top.path()).size(), asAnotherUser ? 1 : 2);
    qInfo("%d writers saved %d times each while %d reads loaded", writers, saves, reads);
}

QTEST_GUILESS_MAIN(tst_XmlPartnerWriters)
#include "tst_xmlpartner_writers.moc"
