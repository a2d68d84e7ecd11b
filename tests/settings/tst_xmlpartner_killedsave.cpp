// A save killed at every file-system call it makes, each occurrence in turn:
// what is left at the path loads as the old or the new document (never a mix,
// never padding), any file left beside it is no more readable than the
// settings file, and the next save of the file removes it. strace enumerates
// the calls of one save and then kills the helper at each of them
// (inject=CALL:signal=KILL:when=N).

#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace XmlTest;

namespace {

const QString kRoot = QStringLiteral("cfg");

// The document saved with value, in the encoding named: "utf-8", or
// "UTF-16" (little-endian without a byte-order mark, as the save writes it).
QByteArray DocumentWith(const QString &value, const QString &encoding = QStringLiteral("utf-8"))
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>"
                                        "<cfg><a>%2</a><b>kept</b></cfg>")
                                 .arg(encoding, value);
    return PlainSerialization(Parse(encoding == QLatin1String("UTF-16")
                                            ? QStringEncoder(QStringConverter::Utf16LE).encode(text)
                                            : text.toUtf8()));
}

// The document without the comments after its root element: a save in place
// leaves its journal there between its steps, which reads as nothing.
QString TextWithoutTrailingComments(const QDomDocument &document)
{
    QDomDocument copy = document.cloneNode(true).toDocument();
    for (QDomNode node = copy.lastChild(); !node.isNull() && node.isComment();
         node = copy.lastChild())
        copy.removeChild(node);
    return DocumentText(copy);
}

// One file-system call of the save: its name and which occurrence of that
// name it is, counted from the start of the process.
struct KillPoint
{
    QString call;
    int occurrence = 0;
};

// The calls between the helper's two markers in an strace log.
QList<KillPoint> CallsOfTheSave(const QByteArray &log)
{
    static const QRegularExpression callLine(QStringLiteral("^(?:\\d+\\s+)?([a-z0-9_]+)\\("));
    QHash<QString, int> seen;
    QList<KillPoint> points;
    bool inSave = false;
    for (const QByteArray &line : log.split('\n')) {
        const QRegularExpressionMatch match = callLine.match(QString::fromLatin1(line));
        if (!match.hasMatch())
            continue; // "<... resumed>", signals, the exit
        const QString call = match.captured(1);
        const int occurrence = ++seen[call];
        if (line.contains("\"suite-save-begin\"")) {
            inSave = true;
            continue;
        }
        if (line.contains("\"suite-save-end\""))
            break;
        if (inSave)
            points.append({ call, occurrence });
    }
    return points;
}

} // namespace

class tst_XmlPartnerKilledSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedAtEveryCall_data();
    void killedAtEveryCall();
    void inPlaceStepsReachTheDiskInOrder();

private:
    QString strace;
};

void tst_XmlPartnerKilledSave::initTestCase()
{
    strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (tools/setup/debian-packages.txt lists it)");
    QProcess probe;
    probe.start(strace,
                { QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                  QStringLiteral("true") });
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("strace cannot trace here (no ptrace): ")
                         + QString::fromLocal8Bit(probe.readAllStandardError())));
}

void tst_XmlPartnerKilledSave::killedAtEveryCall_data()
{
    QTest::addColumn<bool>("secondLink");
    QTest::addColumn<QString>("oldValue"); // null: no file yet
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<bool>("underSanitizer"); // also run where every start is slow
    QTest::addColumn<QString>("encoding");

    const QString longValue(160, QLatin1Char('g'));
    const QString utf8 = QStringLiteral("utf-8");
    QTest::newRow("plain file, growing: renamed") << false << "short" << longValue << false << utf8;
    QTest::newRow("plain file, shrinking: renamed") << false << longValue << "s" << false << utf8;
    QTest::newRow("hard-linked file, growing: in place")
            << true << "short" << longValue << true << utf8;
    QTest::newRow("hard-linked file, shrinking: in place")
            << true << longValue << "s" << false << utf8;
    // Its padding and journal are white space and ASCII of its own encoding.
    QTest::newRow("hard-linked UTF-16LE file without a byte-order mark, growing: in place")
            << true << "short" << longValue << false << "UTF-16";
    QTest::newRow("no file yet: created, then saved")
            << false << QString() << "new" << false << utf8;
}

void tst_XmlPartnerKilledSave::killedAtEveryCall()
{
    QFETCH(bool, secondLink);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    QFETCH(bool, underSanitizer);
    QFETCH(QString, encoding);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's own calls more than double the kill points, and each
    // helper start takes about a quarter of a second: some 20 s a row.
    if (!underSanitizer)
        QSKIP("only the in-place row under AddressSanitizer: the dev build runs every row");
#else
    Q_UNUSED(underSanitizer);
#endif

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString folder = top.filePath(QStringLiteral("settings"));
    const QString file = folder + QStringLiteral("/s.xml");
    const QString link = folder + QStringLiteral("/second-name.xml");
    const QByteArray oldBytes = oldValue.isNull() ? QByteArray() : DocumentWith(oldValue, encoding);
    // A new file holds only what the helper writes.
    const QByteArray newBytes = oldValue.isNull()
            ? PlainSerialization(Parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                                      "<cfg><a>%1</a></cfg>")
                                               .arg(newValue)
                                               .toUtf8()))
            : DocumentWith(newValue, encoding);
    const QString oldText = DocumentText(Parse(oldBytes));
    const QString newText = DocumentText(Parse(newBytes));
    // A created file holds the empty root element until the value is saved.
    const QString skeletonText =
            DocumentText(Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cfg/>"));
    QStringList entries { QStringLiteral("s.xml") };
    if (secondLink)
        entries << QStringLiteral("second-name.xml");
    const auto sortedEntries = [&folder]() {
        QStringList names = EntriesOf(folder);
        names.sort();
        return names;
    };

    // A private file: a copy more readable than it would show.
    const auto prepare = [&]() {
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            return false;
        if (oldValue.isNull())
            return true;
        if (!WriteBytes(file, oldBytes) || ::chmod(QFile::encodeName(file).constData(), 0600) != 0)
            return false;
        return !secondLink
                || ::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData())
                == 0;
    };
    const auto runHelper = [&](const QStringList &straceArguments, QByteArray &output) {
        QProcess helper;
        helper.start(strace,
                     straceArguments
                             + QStringList { QStringLiteral(XMLPARTNER_KILLEDSAVE_HELPER), file,
                                             QStringLiteral("write"), newValue });
        if (!helper.waitForFinished(30000))
            return false;
        output = helper.readAllStandardOutput();
        return true;
    };

    // Every file-system call of one save, from a traced run of it.
    QVERIFY(prepare());
    const QString log = top.filePath(QStringLiteral("save.strace"));
    QByteArray output;
    QVERIFY(runHelper({ QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                        QStringLiteral("-e"), QStringLiteral("trace=%file,%desc") },
                      output));
    QVERIFY2(output.contains("flush=1"), output.constData());
    QCOMPARE(ReadBytes(file), newBytes);
    const QList<KillPoint> points = CallsOfTheSave(ReadBytes(log));
    QVERIFY2(points.size() > 10, "the trace shows too few calls of the save");

    int leftOld = 0;
    int leftNew = 0;
    int leftNothing = 0;
    int leftovers = 0;
    QStringList calls;
    for (const KillPoint &point : points) {
        const QString where = QStringLiteral("%1 #%2").arg(point.call).arg(point.occurrence);
        if (!calls.contains(point.call))
            calls << point.call;
        QVERIFY(prepare());
        QVERIFY2(runHelper({ QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                             QStringLiteral("/dev/null"), QStringLiteral("-e"),
                             QStringLiteral("trace=") + point.call, QStringLiteral("-e"),
                             QStringLiteral("inject=%1:signal=KILL:when=%2")
                                     .arg(point.call)
                                     .arg(point.occurrence) },
                           output),
                 qPrintable(where));
        QVERIFY2(!output.contains("flush="), qPrintable(where + QStringLiteral(": not killed")));

        // What is at the path: the old document or the new one, whole.
        const FileState state = StateOf(file);
        if (!state.exists) {
            QVERIFY2(oldValue.isNull(), qPrintable(where + QStringLiteral(": the file is gone")));
            ++leftNothing;
        } else {
            // Well-formed to its end: the old document followed by anything
            // would give the old document from a lenient parse.
            QDomDocument left;
            QVERIFY2(left.setContent(state.bytes, false),
                     qPrintable(where + QStringLiteral(": left ") + state.describe()));
            const QString text = TextWithoutTrailingComments(left);
            const bool isOld = oldValue.isNull() ? text == skeletonText : text == oldText;
            QVERIFY2(isOld || text == newText,
                     qPrintable(where + QStringLiteral(": left ") + state.describe()));
            isOld ? ++leftOld : ++leftNew;
            XmlPartner reader;
            QVERIFY2(reader.Initialize(file, kRoot, /*readOnly=*/true), qPrintable(where));
            QString value;
            reader.ReadConfig(QStringLiteral("a"), value);
            // A whole journal after the old document gives the new one.
            QVERIFY2(value == newValue || (isOld && value == oldValue), qPrintable(where));
            if (secondLink)
                QVERIFY2(StateOf(link).inode == state.inode, qPrintable(where));
        }

        // Whatever else was left is no more readable than the file (than the
        // new file it was to become, when there is none).
        const unsigned allowed = state.exists ? state.mode & 0777 : 0666 & ~CurrentUmask();
        const QStringList present = EntriesOf(folder);
        for (const QString &name : present) {
            if (entries.contains(name))
                continue;
            ++leftovers;
            const FileState extra = StateOf(folder + QLatin1Char('/') + name);
            QVERIFY2((extra.mode & 0777 & ~allowed) == 0,
                     qPrintable(where + QStringLiteral(": left ") + name + QLatin1Char(' ')
                                + extra.describe()));
        }

        // The next save of the file clears it away.
        {
            XmlPartner next;
            QVERIFY2(next.Initialize(file, kRoot, /*readOnly=*/false), qPrintable(where));
            QVERIFY2(next.Flush(), qPrintable(where));
        }
        QVERIFY2(sortedEntries() == entries,
                 qPrintable(where + QStringLiteral(": ") + sortedEntries().join(u' ')));
    }
    qInfo("%lld kill points in %lld calls (%s): the old document left %d times, the new one %d, "
          "no file %d; %d files left beside it, removed by the next save",
          qlonglong(points.size()), qlonglong(calls.size()), qPrintable(calls.join(u' ')), leftOld,
          leftNew, leftNothing, leftovers);
}

// A growing save in place: the white space and journal after the old
// document reach the disk before the start of the file is overwritten, and
// that before the file is cut. Without the first flush a power cut could keep
// the overwritten start and lose the journal that recovers it.
void tst_XmlPartnerKilledSave::inPlaceStepsReachTheDiskInOrder()
{
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString file = top.filePath(QStringLiteral("s.xml"));
    QVERIFY(WriteBytes(file, DocumentWith(QStringLiteral("short"))));
    QCOMPARE(::link(QFile::encodeName(file).constData(),
                    QFile::encodeName(top.filePath(QStringLiteral("second.xml"))).constData()),
             0);
    const qint64 oldSize = ReadBytes(file).size();
    const QString log = top.filePath(QStringLiteral("save.strace"));
    QProcess helper;
    helper.start(strace,
                 { QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                   QStringLiteral("-e"),
                   QStringLiteral("trace=write,pwrite64,fsync,fdatasync,ftruncate"),
                   QStringLiteral(XMLPARTNER_KILLEDSAVE_HELPER), file, QStringLiteral("write"),
                   QString(300, QLatin1Char('g')) });
    QVERIFY(helper.waitForFinished(30000));
    QVERIFY(helper.readAllStandardOutput().contains("flush=1"));

    // The calls of the save, each as "pwrite@OFFSET", "fsync" or "ftruncate".
    static const QRegularExpression pwrite(
            QStringLiteral("^(?:\\d+\\s+)?pwrite64\\(\\d+, .*, \\d+, (\\d+)\\) = \\d+$"));
    static const QRegularExpression other(
            QStringLiteral("^(?:\\d+\\s+)?(fsync|fdatasync|ftruncate)\\("));
    QStringList calls;
    bool inSave = false;
    for (const QByteArray &line : ReadBytes(log).split('\n')) {
        if (line.contains("\"suite-save-begin\"")) {
            inSave = true;
            continue;
        }
        if (line.contains("\"suite-save-end\""))
            break;
        if (!inSave)
            continue;
        const QString text = QString::fromLatin1(line);
        const QRegularExpressionMatch write = pwrite.match(text);
        if (write.hasMatch()) {
            calls << (write.captured(1).toLongLong() == 0 ? QStringLiteral("pwrite@start")
                                                          : QStringLiteral("pwrite@end"));
            QVERIFY2(write.captured(1).toLongLong() == 0
                             || write.captured(1).toLongLong() == oldSize,
                     line.constData());
            continue;
        }
        const QRegularExpressionMatch call = other.match(text);
        if (call.hasMatch())
            calls << (call.captured(1) == QLatin1String("ftruncate") ? QStringLiteral("ftruncate")
                                                                     : QStringLiteral("fsync"));
    }
    QCOMPARE(calls.join(u' '),
             QStringLiteral("pwrite@end fsync pwrite@start fsync ftruncate fsync"));
}

QTEST_GUILESS_MAIN(tst_XmlPartnerKilledSave)
#include "tst_xmlpartner_killedsave.moc"
