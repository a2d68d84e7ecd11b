/*
 * Checks how InfoPlist finds the string that belongs to a key, first in XML held in memory, then
 * in what lies at a path on disk. The second test's rows carry functions that put something at the
 * path, so one body serves ordinary files, oversized ones, a FIFO and a device link. An empty
 * result stands for every refusal.
 */
#include "infoplist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

class tst_InfoPlist : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void onlyARegularFileIsRead_data();
    void onlyARegularFileIsRead();
};

void tst_InfoPlist::value_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");

    const QByteArray head =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    const QByteArray tail = "</dict>\n</plist>\n";
    // The + operators bind tighter than <<, so head, entries and tail form one column. The other
    // entries make sure that the value is the one following its key, not just the first string.
    QTest::newRow("string entry among others") << head
                    + "  <key>CFBundleName</key>\n  <string>Disc Forge</string>\n"
                      "  <key>CFBundleVersion</key>\n  <integer>3</integer>\n"
                      "  <key>CFBundleExecutable</key>\n  <string>DiscForge</string>\n"
                    + tail << QStringLiteral("DiscForge");
    QTest::newRow("entities and non-ASCII")
            << head + "<key>CFBundleExecutable</key><string>Disc &amp; Wéaver</string>" + tail
            << QStringLiteral("Disc & Wéaver");
    QTest::newRow("only in a nested dictionary") << head
                    + "<key>Inner</key><dict><key>CFBundleExecutable</key><string>Inner</string></"
                      "dict>"
                    + tail << QString();
    // Neither the string inside the array nor the stray one after it may be taken for the key's
    // value.
    QTest::newRow("value is not a string") << head
                    + "<key>CFBundleExecutable</key><array><string>Listed</string></array>"
                      "<string>Stray</string>"
                    + tail << QString();
    QTest::newRow("root is not plist")
            << QByteArray("<dict><key>CFBundleExecutable</key><string>Loose</string></dict>")
            << QString();
    // The entry itself is complete, but a document that fails to parse later yields nothing at
    // all. The expected null QString also compares equal to an empty one.
    QTest::newRow("document broken after the entry")
            << head + "<key>CFBundleExecutable</key><string>Early</string><key>" << QString();
    QTest::newRow("empty document") << QByteArray() << QString();
}

void tst_InfoPlist::value()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);

    QCOMPARE(InfoPlist::fromXml(xml).value(QStringLiteral("CFBundleExecutable")), expected);
}

using Placing = std::function<bool(const QString &path, const QByteArray &xml)>;
// Test columns are stored and fetched through QMetaType, which has to know the function type.
Q_DECLARE_METATYPE(Placing)

void tst_InfoPlist::onlyARegularFileIsRead_data()
{
    QTest::addColumn<Placing>("place");
    QTest::addColumn<QString>("expected");

    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The lambda is wrapped explicitly because a value's type must match that of its column.
    QTest::newRow("a file") << Placing(write) << QStringLiteral("Player");
    // The limit itself is read, a byte more is not.
    QTest::newRow("padded to the limit") << Placing(
            [write](const QString &path, const QByteArray &xml) {
                // Spaces after the root element are still well-formed XML, so the size alone
                // changes: 100 bytes of XML get the limit less 100 spaces.
                return write(path, xml + QByteArray(int(InfoPlist::fileLimit) - xml.size(), ' '));
            }) << QStringLiteral("Player");
    QTest::newRow("a byte over the limit") << Placing([write](const QString &path,
                                                              const QByteArray &xml) {
        return write(path, xml + QByteArray(int(InfoPlist::fileLimit) - xml.size() + 1, ' '));
    }) << QString();
    // Each of these kept the reader waiting, or reading, for ever.
    QTest::newRow("a FIFO") << Placing([](const QString &path, const QByteArray &) {
        // Nobody writes to this FIFO, so a plain blocking open for reading would not return.
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    }) << QString();
    QTest::newRow("a link to /dev/zero") << Placing([](const QString &path, const QByteArray &) {
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }) << QString();
}

void tst_InfoPlist::onlyARegularFileIsRead()
{
    QFETCH(Placing, place);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The folder is new for each row, so the name is free, as mkfifo and link require.
    const QString path = folder.filePath(QStringLiteral("Info.plist"));
    // A failed placement must stop here, or a missing file could pass for a refusal.
    QVERIFY(place(path,
                  "<plist><dict><key>CFBundleExecutable</key><string>Player</string>"
                  "</dict></plist>\n"));
    QCOMPARE(InfoPlist::fromFile(path).value(QStringLiteral("CFBundleExecutable")), expected);
}

QTEST_GUILESS_MAIN(tst_InfoPlist)
#include "tst_infoplist.moc"
