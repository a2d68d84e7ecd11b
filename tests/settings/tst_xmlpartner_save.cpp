// Saving (Flush) and its safeguards, each shown against the fault it
// prevents on real files:
//  1. atomic save that reports failure (a real full file system),
//  2. no world-writable files: modes, owner and group kept,
//  3. only regular files replaced; symbolic links written through,
//  4. no text silently lost to the declared encoding.

#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace XmlTest;

namespace {

// What XmlPartner::WriteConfig / WriteAttr do to the existing element "a".
void ApplyWrite(QDomDocument &document, const QString &value, bool attribute)
{
    QDomElement element = document.documentElement().firstChildElement(QStringLiteral("a"));
    if (attribute) {
        element.setAttribute(QStringLiteral("k"), value);
        return;
    }
    QDomNode first = element.firstChild();
    if (first.isText())
        first.setNodeValue(value);
    else
        element.appendChild(document.createTextNode(value));
}

QString ValueIn(const QDomDocument &document, bool attribute)
{
    const QDomElement element = document.documentElement().firstChildElement(QStringLiteral("a"));
    return attribute ? element.attribute(QStringLiteral("k")) : element.text();
}

} // namespace

class TestXmlPartnerSave : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *dir = nullptr;
    QString Path(const QString &name) const { return dir->filePath(name); }
    QStringList Entries() const { return EntriesOf(dir->path()); }

private slots:
    void init();
    void cleanup();

    // atomic saving
    void fullDiskLeavesFileAndReportsFailure();
    void unwritableDirectoryReportsFailure();

    // modes and owners
    void existingModeKept_data();
    void existingModeKept();
    void ownerAndGroupKept();
    void newFileGetsUmaskMode_data();
    void newFileGetsUmaskMode();

    // only regular files replaced
    void symlinkWrittenThrough_data();
    void symlinkWrittenThrough();
    void specialFilesNotReplaced_data();
    void specialFilesNotReplaced();
    void reInitializeOnFifoDoesNotBlock();

    // no text lost to the declared encoding
    void encoding_data();
    void encoding();
};

void TestXmlPartnerSave::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
}

void TestXmlPartnerSave::cleanup()
{
    delete dir;
    dir = nullptr;
}

// ------------------------------------------------------- atomic saving

void TestXmlPartnerSave::fullDiskLeavesFileAndReportsFailure()
{
    const QString mountPoint = Path(QStringLiteral("tiny"));
    QVERIFY(QDir().mkdir(mountPoint));

    QProcess helper;
    helper.start(QStringLiteral(XMLPARTNER_FULLDISK_HELPER), { mountPoint });
    QVERIFY2(helper.waitForFinished(60000), "the full-disk helper did not finish");
    const QByteArray output = helper.readAllStandardOutput();
    QHash<QByteArray, QByteArray> figure;
    for (const QByteArray &line : output.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            figure.insert(line.left(eq), line.mid(eq + 1));
    }
    if (helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 77)
        QSKIP(qPrintable(
                QStringLiteral("cannot mount a tiny tmpfs for the full-disk test (needs root "
                               "or user namespaces): ")
                + QString::fromUtf8(figure.value("skip"))));
    QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0,
             output + helper.readAllStandardError());

    qInfo("tmpfs capacity %s bytes, filled with %s bytes, %s bytes free",
          figure.value("capacity").constData(), figure.value("filled").constData(),
          figure.value("free").constData());
    qInfo("settings.xml before: %s bytes; small save -> Flush %s, %s bytes after; "
          "20000-character save -> Flush %s, %s bytes after",
          figure.value("before.size").constData(), figure.value("small.flush").constData(),
          figure.value("small.after.size").constData(), figure.value("big.flush").constData(),
          figure.value("big.after.size").constData());
    qInfo("fault, truncate-in-place: result %s, file %s -> %s bytes (%s wanted)",
          figure.value("inplace.result").constData(),
          figure.value("inplace.size.before").constData(),
          figure.value("inplace.size.after").constData(),
          figure.value("inplace.size.wanted").constData());
    qInfo("fault, bare QSaveFile: commit() %s, file %s -> %s bytes",
          figure.value("naive.commit").constData(), figure.value("naive.size.before").constData(),
          figure.value("naive.size.after").constData());

    QCOMPARE(figure.value("init"), QByteArray("1"));
    QCOMPARE(figure.value("free"), QByteArray("0"));
    QVERIFY(!figure.value("before").isEmpty());
    QCOMPARE(figure.value("small.flush"), QByteArray("0"));
    QCOMPARE(figure.value("small.after"), figure.value("before")); // byte for byte
    QCOMPARE(figure.value("big.flush"), QByteArray("0"));
    QCOMPARE(figure.value("big.after"), figure.value("before"));
    QCOMPARE(figure.value("leftovers"), QByteArray()); // no temporary file left behind
    // The fault is real on this file system: saving in place loses the file.
    QCOMPARE(figure.value("inplace.result"), QByteArray("1"));
    QVERIFY(figure.value("inplace.size.after").toLongLong()
            < figure.value("inplace.size.wanted").toLongLong());
    // With room again the same object saves everything.
    QCOMPARE(figure.value("freed.flush"), QByteArray("1"));
    QCOMPARE(figure.value("freed.reload"), QByteArray("1"));
}

void TestXmlPartnerSave::unwritableDirectoryReportsFailure()
{
    if (::geteuid() == 0)
        QSKIP("root writes into any directory; the full-disk test covers failure as root");
    const QString sub = Path(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(sub));
    const QString file = sub + QStringLiteral("/s.xml");
    QVERIFY(WriteBytes(file, "<cfg/>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), false));
    QVERIFY(QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner));
    const FileState before = StateOf(file);
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("1")));
    const bool flushed = partner.Flush();
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!flushed);
    QVERIFY(StateOf(file) == before);
}

// -------------------------------------------------- modes and owners

void TestXmlPartnerSave::existingModeKept_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::newRow("0600") << 0600u;
    QTest::newRow("0640") << 0640u;
    QTest::newRow("0644") << 0644u;
    QTest::newRow("0660") << 0660u;
    QTest::newRow("0666 stays what it was") << 0666u;
    QTest::newRow("0604") << 0604u;
}

void TestXmlPartnerSave::existingModeKept()
{
    QFETCH(unsigned, mode);
    const QString file = Path(QStringLiteral("m.xml"));
    QVERIFY(WriteBytes(file, "<cfg/>"));
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), false));
        QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY(partner.Flush());
    } // and the destructor's save
    const FileState after = StateOf(file);
    QCOMPARE(after.mode & 07777, mode); // a save that forces 0666 would not
    QCOMPARE(after.bytes, PlainSerialization(Parse("<cfg><a>1</a></cfg>")));
}

void TestXmlPartnerSave::ownerAndGroupKept()
{
    const QString file = Path(QStringLiteral("o.xml"));
    QVERIFY(WriteBytes(file, "<cfg/>"));
    if (::chown(QFile::encodeName(file).constData(), 65534, 65534) != 0)
        QSKIP("cannot give the file to another user (needs root)");
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const FileState before = StateOf(file);
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("1")));
    QVERIFY(partner.Flush());
    const FileState after = StateOf(file);
    qInfo("owner %u:%u mode %o -> owner %u:%u mode %o (a bare QSaveFile gives the saving user's "
          "owner)",
          before.uid, before.gid, before.mode & 07777, after.uid, after.gid, after.mode & 07777);
    QCOMPARE(after.uid, 65534u);
    QCOMPARE(after.gid, 65534u);
    QCOMPARE(after.mode & 07777, 0640u);
    QCOMPARE(after.bytes, PlainSerialization(Parse("<cfg><a>1</a></cfg>")));
}

void TestXmlPartnerSave::newFileGetsUmaskMode_data()
{
    QTest::addColumn<unsigned>("mask");
    QTest::newRow("umask 022") << 022u;
    QTest::newRow("umask 027") << 027u;
    QTest::newRow("umask 077") << 077u;
}

void TestXmlPartnerSave::newFileGetsUmaskMode()
{
    // A save to a file name that has no file (it was removed after loading)
    // creates the file as a new one.
    QFETCH(unsigned, mask);
    const QString file = Path(QStringLiteral("n.xml"));
    QVERIFY(WriteBytes(file, "<cfg/>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), false));
    QVERIFY(QFile::remove(file));
    const mode_t old = ::umask(mode_t(mask));
    const bool flushed = partner.Flush();
    ::umask(old);
    QVERIFY(flushed);
    const FileState state = StateOf(file);
    QVERIFY(S_ISREG(state.mode));
    QCOMPARE(state.mode & 07777, 0666u & ~mask);
}

// ---------------------------------------------- only regular files

void TestXmlPartnerSave::symlinkWrittenThrough_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("relative link") << "relative";
    QTest::newRow("absolute link") << "absolute";
    QTest::newRow("link into a subdirectory") << "subdir";
    QTest::newRow("chain of two links") << "chain";
    QTest::newRow("dangling link: Initialize creates the target") << "dangling";
}

void TestXmlPartnerSave::symlinkWrittenThrough()
{
    QFETCH(QString, layout);
    const QString link = Path(QStringLiteral("link.xml"));
    QString real = Path(QStringLiteral("real.xml"));
    QString linkText = QStringLiteral("real.xml");
    if (layout == QLatin1String("absolute")) {
        linkText = real;
    } else if (layout == QLatin1String("subdir")) {
        QVERIFY(QDir().mkdir(Path(QStringLiteral("sub"))));
        real = Path(QStringLiteral("sub/real.xml"));
        linkText = QStringLiteral("sub/real.xml");
    } else if (layout == QLatin1String("chain")) {
        QVERIFY(QFile::link(QStringLiteral("real.xml"), Path(QStringLiteral("middle.xml"))));
        linkText = QStringLiteral("middle.xml");
    }
    if (layout != QLatin1String("dangling")) {
        QVERIFY(WriteBytes(real, "<cfg><a>old</a></cfg>"));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    }
    QCOMPARE(
            ::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()),
            0);

    XmlPartner partner;
    QVERIFY(partner.Initialize(link, QStringLiteral("cfg"), false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("new")));
    QVERIFY(partner.Flush());

    const FileState linkState = StateOf(link);
    QVERIFY2(S_ISLNK(linkState.mode), "the link was replaced by a file");
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    QCOMPARE(QByteArray(buffer, int(n)), QFile::encodeName(linkText));
    if (layout == QLatin1String("chain"))
        QVERIFY(S_ISLNK(StateOf(Path(QStringLiteral("middle.xml"))).mode));

    const FileState realState = StateOf(real);
    QVERIFY(S_ISREG(realState.mode));
    if (layout == QLatin1String("dangling")) {
        // Created from the skeleton, through the link.
        QCOMPARE(realState.bytes,
                 PlainSerialization(
                         Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?><cfg><a>new</a></cfg>")));
    } else {
        QCOMPARE(realState.bytes, PlainSerialization(Parse("<cfg><a>new</a></cfg>")));
        QCOMPARE(realState.mode & 07777, 0640u);
    }
}

void TestXmlPartnerSave::specialFilesNotReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("directory") << "directory" << false;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("character device") << "device" << false;
    QTest::newRow("link to a FIFO") << "fifo" << true;
    QTest::newRow("link to a device") << "device" << true;
    QTest::newRow("link to a directory") << "directory" << true;
}

void TestXmlPartnerSave::specialFilesNotReplaced()
{
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);

    const QString file = Path(QStringLiteral("s.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>1</a></cfg>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("2")));

    // The file name now names something else than a regular file.
    QVERIFY(QFile::remove(file));
    const QString special = throughLink ? Path(QStringLiteral("special")) : file;
    const QByteArray encoded = QFile::encodeName(special);
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(special));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
    } else if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        QSKIP("cannot create a device node here (needs root)");
    }
    if (throughLink)
        QCOMPARE(::symlink("special", QFile::encodeName(file).constData()), 0);
    const FileState nameBefore = StateOf(file);
    const FileState specialBefore = StateOf(special);
    const QStringList entriesBefore = Entries();

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!partner.Flush());
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY2(StateOf(file) == nameBefore, qPrintable(StateOf(file).describe()));
    QVERIFY2(StateOf(special) == specialBefore, qPrintable(StateOf(special).describe()));
    QCOMPARE(Entries(), entriesBefore);

    // The fault: a bare QSaveFile, run by root, replaces such a file.
    if (!throughLink && kind != QLatin1String("directory")) {
        const QString victim = Path(QStringLiteral("victim"));
        const QByteArray victimName = QFile::encodeName(victim);
        const bool made = kind == QLatin1String("fifo")
                ? ::mkfifo(victimName.constData(), 0644) == 0
                : ::mknod(victimName.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        if (made) {
            QSaveFile bare(victim);
            if (bare.open(QIODevice::WriteOnly)) {
                bare.write("x");
                const bool committed = bare.commit();
                qInfo("fault: bare QSaveFile on a %s: commit() %d, now %s", qPrintable(kind),
                      committed, S_ISREG(StateOf(victim).mode) ? "a regular file" : "unchanged");
            }
        }
    }
}

void TestXmlPartnerSave::reInitializeOnFifoDoesNotBlock()
{
    const QString fifo = Path(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString file = Path(QStringLiteral("f.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>1</a></cfg>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), true));
    const FileState before = StateOf(fifo);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!partner.ReInitialize(
            fifo, QStringLiteral("cfg"))); // no reader: cannot be opened for writing
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY(StateOf(fifo) == before);
    QString value;
    QVERIFY(partner.ReadConfig(QStringLiteral("a"), value));
    QCOMPARE(value, QStringLiteral("1"));
}

// ------------------------------------------- no text lost to encoding

void TestXmlPartnerSave::encoding_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("value"); // null: no write
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<bool>("ok");

    const QByteArray utf8("<?xml version=\"1.0\" encoding=\"utf-8\"?><cfg><a>x</a></cfg>");
    const QByteArray latin1(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><cfg><a>\xe9</a></cfg>");
    const QByteArray latin1Ref(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><cfg><a>&#x20AC;</a></cfg>");
    const QByteArray cp1252Ascii(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><cfg><a>plain</a></cfg>");
    const QByteArray cp1252(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><cfg><a>\xe9</a></cfg>");
    const QByteArray ascii("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><cfg><a>plain</a></cfg>");
    const QByteArray none("<cfg><a>x</a></cfg>");
    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = toUtf16.encode(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><cfg><a>x</a></cfg>"));
    const QString euro = QString::fromUtf8("\xe2\x82\xac");
    QString lone = QStringLiteral("a");
    lone += QChar(0xD800);

    QTest::newRow("UTF-8, euro sign") << utf8 << euro << false << true;
    QTest::newRow("ISO-8859-1, e acute kept") << latin1 << QString() << false << true;
    QTest::newRow("ISO-8859-1, u umlaut written")
            << latin1 << QString::fromUtf8("\xc3\xbc") << false << true;
    QTest::newRow("ISO-8859-1, euro sign in text") << latin1 << euro << false << false;
    QTest::newRow("ISO-8859-1, euro sign in attribute") << latin1 << euro << true << false;
    QTest::newRow("ISO-8859-1, euro sign loaded from a reference")
            << latin1Ref << QString() << false << false;
    QTest::newRow("UTF-16, e acute and euro sign")
            << utf16 << QString::fromUtf8("\xc3\xa9") + euro << false << true;
    QTest::newRow("windows-1252, ASCII only")
            << cp1252Ascii << QStringLiteral("text") << false << true;
    QTest::newRow("windows-1252, e acute (written as UTF-8 by Qt)")
            << cp1252 << QString() << false << false;
    QTest::newRow("US-ASCII, ASCII only") << ascii << QStringLiteral("text") << false << true;
    QTest::newRow("US-ASCII, e acute") << ascii << QString::fromUtf8("\xc3\xa9") << false << false;
    QTest::newRow("UTF-8, lone surrogate") << utf8 << lone << false << false;
    QTest::newRow("no declaration, e acute and euro sign")
            << none << QString::fromUtf8("\xc3\xa9") + euro << false << true;
}

void TestXmlPartnerSave::encoding()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, value);
    QFETCH(bool, attribute);
    QFETCH(bool, ok);

    const QString file = Path(QStringLiteral("e.xml"));
    QVERIFY(WriteBytes(file, initial));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);

    // The document the object will hold, and what a plain save would write.
    QDomDocument expected = Parse(initial);
    QVERIFY(!expected.documentElement().isNull());
    if (!value.isNull())
        ApplyWrite(expected, value, attribute);
    const QString wanted = ValueIn(expected, attribute);
    const QByteArray plainBytes = PlainSerialization(expected);
    const bool plainKeepsText = ValueIn(Parse(plainBytes), attribute) == wanted;

    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), false));
        if (!value.isNull()) {
            if (attribute)
                QVERIFY(partner.WriteAttr(QStringLiteral("a"), QStringLiteral("k"), value));
            else
                QVERIFY(partner.WriteConfig(QStringLiteral("a"), value));
        }
        QCOMPARE(partner.Flush(), ok);
        if (!ok) {
            // The fault prevented: a plain save would change the text.
            QVERIFY2(!plainKeepsText, "the plain bytes would have kept the text; the row is wrong");
            qInfo("fault: a plain save writes %s, which reads back as \"%s\" instead of \"%s\"",
                  plainBytes.toHex().constData(), qPrintable(ValueIn(Parse(plainBytes), attribute)),
                  qPrintable(wanted));
            QVERIFY2(StateOf(file) == before, qPrintable(StateOf(file).describe()));
        }
    } // the destructor fails the same way

    if (!ok) {
        QVERIFY(StateOf(file) == before);
        return;
    }
    QVERIFY(plainKeepsText);
    QCOMPARE(ReadBytes(file), plainBytes); // exactly the plain bytes
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, QStringLiteral("cfg"), true));
    QString back;
    if (attribute)
        QVERIFY(reader.ReadAttr(QStringLiteral("a"), QStringLiteral("k"), back));
    else
        QVERIFY(reader.ReadConfig(QStringLiteral("a"), back));
    QCOMPARE(back, wanted);
}

QTEST_GUILESS_MAIN(TestXmlPartnerSave)
#include "tst_xmlpartner_save.moc"
