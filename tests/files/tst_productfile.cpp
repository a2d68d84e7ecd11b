// ProductFile::readAll on a file that changes between the open and the read:
// every byte, at most the limit; a file grown past the limit gives false,
// never its first limit + 1 bytes.

#include "productfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_ProductFile : public QObject
{
    Q_OBJECT

private slots:
    void readAllOfAChangingFile_data();
    void readAllOfAChangingFile();
};

void tst_ProductFile::readAllOfAChangingFile_data()
{
    QTest::addColumn<int>("atOpen"); // bytes when opened
    QTest::addColumn<int>("atRead"); // bytes when read
    QTest::addColumn<bool>("read");

    // The limit is 100 bytes.
    QTest::newRow("unchanged") << 40 << 40 << true;
    QTest::newRow("grown within the limit") << 40 << 90 << true;
    QTest::newRow("grown to the limit") << 40 << 100 << true;
    QTest::newRow("grown one byte past the limit") << 40 << 101 << false;
    QTest::newRow("grown far past the limit") << 40 << 5000 << false;
    QTest::newRow("shrunk") << 90 << 10 << true;
}

void tst_ProductFile::readAllOfAChangingFile()
{
    QFETCH(int, atOpen);
    QFETCH(int, atRead);
    QFETCH(bool, read);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f"));
    QByteArray bytes;
    for (int i = 0; i < qMax(atOpen, atRead); ++i)
        bytes += char('a' + i % 26);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.left(atOpen)), qint64(atOpen));
    file.flush();

    const ProductFile opened = ProductFile::open(path, 100);
    QVERIFY(opened.isOpen());
    QVERIFY(file.resize(atRead));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes.left(atRead)), qint64(atRead));
    file.close();

    QByteArray got("before");
    QCOMPARE(opened.readAll(got), read);
    QCOMPARE(got, read ? bytes.left(atRead) : QByteArray());
}

QTEST_GUILESS_MAIN(tst_ProductFile)
#include "tst_productfile.moc"
