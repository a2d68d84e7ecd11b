// Opening, creating and saving at the level of the object's life:
// every row of the Initialize outcome table, the parse-error messages,
// read-only, the destructor, ReInitialize, and what a failure leaves (loaded flag cleared on
// every Initialize, no writes without a root element, no half-created or
// unnamed elements, failed ReInitialize changes nothing).

#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace XmlTest;

using Verdict = XmlLoadVerdict::Kind;
// Test data columns carry values by their meta-type, so addColumn<Verdict> and QFETCH depend on
// this type having one. The macro specializes a Qt template and therefore stands at global scope,
// ahead of the anonymous namespace.
Q_DECLARE_METATYPE(XmlLoadVerdict::Kind)

namespace {

// Compared byte for byte, down to the single quotes and the final line break, with what creation
// and ReInitialize write for the root name "cfg". A change in how a document is written out shows
// up here first.
const QByteArray kSkeleton("<?xml version='1.0' encoding='utf-8'?>\n<cfg/>\n");

} // namespace

// Most tests follow one pattern: write a file, pass it through AgeFile, record its StateOf, then
// use an XmlPartner in an inner block and compare the state after the block. The block matters,
// because the destructor may save; a comparison made while the object still lives would miss that
// write. Files are given by bare names and resolved through Path into a folder made anew for each
// data row, so rows cannot see each other's files.
class tst_XmlPartnerLifecycle : public QObject
{
    Q_OBJECT

private:
    // Owned by hand: init() makes it and cleanup() deletes it, so it is null outside a running
    // test row.
    QTemporaryDir *dir = nullptr;
    // Only builds the name; nothing is created. Valid between init() and cleanup(), since it
    // dereferences dir.
    QString Path(const QString &name) const { return dir->filePath(name); }
    // Compared before and after a call to show that no file was added, left behind or removed.
    QStringList Entries() const { return EntriesOf(dir->path()); }

private slots:
    // QtTest calls this by its name before each data row, not once per test function, and
    // cleanup() after each.
    void init();
    void cleanup();

    void initializeOutcome_data();
    void initializeOutcome();
    void parseErrorMessages_data();
    void parseErrorMessages();
    void otherRootStillReadable();
    void badByteKeepsWhatComesBefore();
    void skeletonCreated_data();
    void skeletonCreated();
    void failedSkeletonLeavesNothing_data();
    void failedSkeletonLeavesNothing();

    void readOnlyNeverWrites_data();
    void readOnlyNeverWrites();
    void destructorSavesOnlyWhenLoaded_data();
    void destructorSavesOnlyWhenLoaded();

    void reInitialize();
    void reInitializeFailureKeepsDocument_data();
    void reInitializeFailureKeepsDocument();

    void failedSecondInitializeNeverSaves_data();
    void failedSecondInitializeNeverSaves();
    void noRootElementWritesNothing();
    void invalidNamesCreateNothing_data();
    void invalidNamesCreateNothing();
};

// A failed QVERIFY here makes QtTest skip the test function, so no test runs with an unusable
// folder.
void tst_XmlPartnerLifecycle::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
}

// Deleting the QTemporaryDir removes the folder with its contents. The test function has returned
// by then, so its local XmlPartner objects are already destroyed and their last save still found
// the folder in place.
void tst_XmlPartnerLifecycle::cleanup()
{
    delete dir;
    dir = nullptr;
}

// ---------------------------------------------------------------- Initialize

void tst_XmlPartnerLifecycle::initializeOutcome_data()
{
    // Before the call under test, the object holds prior.xml (read-only,
    // loaded), so "document unchanged" shows as prior.xml's values.
    QTest::addColumn<QString>("setup"); // what is at the path
    // Passed on to the Initialize under test; prior.xml is opened read-only whatever this says.
    QTest::addColumn<bool>("readOnly");
    // What Initialize must return, and also what the verdict's isLoaded() must say: the two may
    // not drift apart.
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("probePath"); // a read after the call
    QTest::addColumn<bool>("probeExists");
    // Empty in the rows where the element does not exist, because a failed read must clear the
    // caller's string and not leave it alone.
    QTest::addColumn<QString>("probeValue");
    QTest::addColumn<bool>("writesBack"); // the destructor rewrites the file (loaded, writable)
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Verdict>("verdict");

    const QStringList none;
    // In "<cfg><a>1</a><b>2</c></cfg>" the text up to "2" takes 17 characters and "</c>" takes 18
    // to 21, so the error is reported at the ">" that completes the wrong end tag.
    const QStringList parseError { QStringLiteral("Parse error at line(1), column(21)"),
                                   QStringLiteral("Err Info: Opening and ending tag mismatch.") };

    // Read the values in column order: setup "match", not read-only, Initialize returns true,
    // element "a" exists with value "1", the destructor rewrites the file, no messages, verdict
    // Opened.
    QTest::newRow("opens, parses, root matches")
            << "match" << false << true << "a" << true << "1" << true << none << Verdict::Opened;
    QTest::newRow("opens, parses, root matches, read-only")
            << "match" << true << true << "a" << true << "1" << false << none << Verdict::Opened;
    // A wrong root name makes Initialize return false, yet the document is replaced: "a" comes
    // from the new file and not from prior.xml. Not being loaded is what keeps the destructor from
    // writing it back.
    QTest::newRow("opens, parses, another root name")
            << "other-root" << false << false << "a" << true << "1" << false << none
            << Verdict::OtherRoot;
    QTest::newRow("opens, parses, another root name, read-only")
            << "other-root" << true << false << "a" << true << "1" << false << none
            << Verdict::OtherRoot;
    // Element "a" was complete before the mismatch at column 21, so it stays readable although the
    // call failed.
    QTest::newRow("opens, does not parse: partial document")
            << "parse-error" << false << false << "a" << true << "1" << false << parseError
            << Verdict::ParseError;
    // "<!-- c -->" is 10 characters long, and the parser misses the root element at its end, hence
    // column 10. The probe for "prev" fails, which shows that prior.xml's document was dropped
    // even though nothing usable took its place.
    QTest::newRow("opens, no root element (parser reports an error)")
            << "comment-only" << false << false << "prev" << false << "" << false
            << QStringList { QStringLiteral("Parse error at line(1), column(10)"),
                             QStringLiteral("Err Info: Premature end of document.") }
            << Verdict::ParseError;
    // Read-only means a missing file is not created. As nothing was read, the document of
    // prior.xml stays, and "prev" still gives "P".
    QTest::newRow("does not open, read-only") << "missing" << true << false << "prev" << true << "P"
                                              << false << none << Verdict::Missing;
    QTest::newRow("does not open but exists (a directory)")
            << "directory" << false << false << "prev" << true << "P" << false << none
            << Verdict::NotReadable;
    // The path runs through folders that do not exist. Initialize must not make them, and the
    // earlier document stays in memory.
    QTest::newRow("missing, cannot be created") << "uncreatable" << false << false << "prev" << true
                                                << "P" << false << none << Verdict::NotCreated;
    QTest::newRow("a FIFO, read-only: not opened for long, not read")
            << "fifo" << true << false << "prev" << true << "P" << false << none
            << Verdict::NotReadable;
    QTest::newRow("a FIFO, writable: neither read nor replaced")
            << "fifo" << false << false << "prev" << true << "P" << false << none
            << Verdict::NotReadable;
    QTest::newRow("a link to /dev/zero: a device, never read")
            << "zero" << false << false << "prev" << true << "P" << false << none
            << Verdict::NotReadable;
    // The only row in which a missing file is created. The skeleton replaces the earlier document,
    // so "prev" is no longer found, and the object counts as loaded and writable from then on.
    QTest::newRow("missing, created: the skeleton") << "missing" << false << true << "prev" << false
                                                    << "" << true << none << Verdict::Created;
}

// Loads prior.xml first and then calls Initialize again on the same object, so that one probe read
// tells whether the second call kept the old document, replaced it or left it empty. The file is
// judged after the object is gone, when the destructor has had its chance to write.
void tst_XmlPartnerLifecycle::initializeOutcome()
{
    QFETCH(QString, setup);
    QFETCH(bool, readOnly);
    QFETCH(bool, result);
    QFETCH(QString, probePath);
    QFETCH(bool, probeExists);
    QFETCH(QString, probeValue);
    QFETCH(bool, writesBack);
    QFETCH(QStringList, messages);
    QFETCH(Verdict, verdict);

    const QString prior = Path(QStringLiteral("prior.xml"));
    QVERIFY(WriteBytes(prior, "<cfg><prev>P</prev></cfg>"));

    // Not const: the "uncreatable" row moves it to a path below folders that do not exist.
    QString file = Path(QStringLiteral("settings.xml"));
    if (setup == QLatin1String("match"))
        QVERIFY(WriteBytes(file, "<cfg><a>1</a></cfg>"));
    else if (setup == QLatin1String("other-root"))
        QVERIFY(WriteBytes(file, "<other><a>1</a></other>"));
    else if (setup == QLatin1String("parse-error"))
        QVERIFY(WriteBytes(file, "<cfg><a>1</a><b>2</c></cfg>"));
    else if (setup == QLatin1String("comment-only"))
        QVERIFY(WriteBytes(file, "<!-- c -->"));
    else if (setup == QLatin1String("directory"))
        QVERIFY(QDir().mkdir(file));
    else if (setup == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
    else if (setup == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    else if (setup == QLatin1String("uncreatable"))
        file = Path(QStringLiteral("no/such/dir/settings.xml"));
    else
        QCOMPARE(setup, QStringLiteral("missing"));

    // Taken before the call, to tell later a file that was there from one the call made.
    const bool existed = QFileInfo::exists(file);
    // Restricted to regular files: the directory, the FIFO and the link to /dev/zero are left as
    // they were made.
    if (existed && QFileInfo(file).isFile())
        QVERIFY(AgeFile(file));
    // Recorded after AgeFile, so that its effect on the file is not mistaken for a write by the
    // object under test.
    const FileState before = StateOf(file);

    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(prior, QStringLiteral("cfg"), /*readOnly=*/true));

        // QtTest fails the test when an announced message does not arrive, so this demands the
        // messages and does not merely silence them.
        for (const QString &message : messages)
            QTest::ignoreMessage(QtDebugMsg, message.toUtf8().constData());
        // Opening a FIFO for reading would wait for a writer for ever.
        QCOMPARE(partner.Initialize(file, QStringLiteral("cfg"), readOnly), result);
        QCOMPARE(partner.InitializeVerdict().kind, verdict);
        // The text has to name what was found at the path; the kind alone, NotReadable, is the
        // same for a directory, a FIFO and a device.
        if (setup == QLatin1String("fifo"))
            QCOMPARE(partner.InitializeVerdict().text(),
                     QStringLiteral("cannot be read (is a FIFO, not a regular file)"));
        if (setup == QLatin1String("zero"))
            QCOMPARE(partner.InitializeVerdict().text(),
                     QStringLiteral("cannot be read (is a character device, not a regular file)"));
        QCOMPARE(partner.InitializeVerdict().isLoaded(), result);

        // A marker that no document holds: if a failed read left the argument untouched, the
        // comparison with the expected empty string would fail.
        QString value = QStringLiteral("junk");
        QCOMPARE(partner.ReadConfig(probePath, value), probeExists);
        QCOMPARE(value, probeValue);

        if (setup == QLatin1String("missing") && !readOnly) {
            // Created holding the skeleton; every read reports a missing element.
            QCOMPARE(ReadBytes(file), kSkeleton);
            // Paths start below the root element. The skeleton's root has no children, so neither
            // the empty path nor the root's own name finds anything.
            QVERIFY(!partner.ReadConfig(QString(), value));
            QVERIFY(!partner.ReadConfig(QStringLiteral("cfg"), value));
            QVERIFY(AgeFile(file));
        }
        // Covers the read-only "missing" row and the "uncreatable" one, checked while the object
        // still exists.
        if (!existed && !(setup == QLatin1String("missing") && !readOnly))
            QVERIFY2(!QFileInfo::exists(file), "a failed Initialize created the file");
    }

    // The object was destroyed at the end of the block, so this state includes the destructor's
    // save, if there was one.
    const FileState after = StateOf(file);
    if (writesBack) {
        QVERIFY2(after.mtimeNs != StateOf(prior).mtimeNs || after.inode != before.inode,
                 "the destructor did not save the loaded document");
        // For a file that existed, a later time stamp is the evidence of a save. A file that was
        // missing has no earlier state to compare with, hence the second condition.
        QVERIFY(after.mtimeNs > before.mtimeNs || !before.exists);
    } else {
        QVERIFY2(after == before,
                 qPrintable(before.describe() + QStringLiteral(" -> ") + after.describe()));
    }
    // The second Initialize turns the object away from prior.xml. In the rows that keep its
    // document in memory, the destructor still has to leave the file alone.
    QCOMPARE(ReadBytes(prior), QByteArray("<cfg><prev>P</prev></cfg>"));
}

void tst_XmlPartnerLifecycle::parseErrorMessages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The first of the two debug messages, with the position; the next column holds the second,
    // with the reason. The verdict column has the same facts as one sentence.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("verdict");

    QTest::newRow("tag mismatch, line 3") << QByteArray("<cfg>\n  <a>1</a>\n  <b>2</c>\n</cfg>")
                                          << "Parse error at line(3), column(10)"
                                          << "Err Info: Opening and ending tag mismatch."
                                          << "not well-formed XML: line 3, column 10: Opening "
                                             "and ending tag mismatch.";
    // With no character read, the column stays 0 while the line is already 1.
    QTest::newRow("empty file") << QByteArray("") << "Parse error at line(1), column(0)"
                                << "Err Info: Premature end of document."
                                << "not well-formed XML: line 1, column 0: Premature end of "
                                   "document.";
    // The text is 13 characters long, so the error stands at its last one, where the end tag of
    // the root is still owed.
    QTest::newRow("unclosed root")
            << QByteArray("<cfg><a>1</a>") << "Parse error at line(1), column(13)"
            << "Err Info: Premature end of document."
            << "not well-formed XML: line 1, column 13: Premature end of document.";
    // Column 8 is the "1": "<cfg" fills 1 to 4, then come the blank, "a" and "=". The reason
    // quotes a character class, not the character that was found.
    QTest::newRow("bad attribute")
            << QByteArray("<cfg a=1/>") << "Parse error at line(1), column(8)"
            << "Err Info: Expected ''' or '\"', but got '[0-9]'."
            << "not well-formed XML: line 1, column 8: Expected ''' or '\"', but got '[0-9]'.";
    // A byte that is no UTF-8 on line 16 of 17: reported where it stands.
    QByteArray badByte("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cfg>\n");
    for (int line = 3; line <= 15; ++line)
        badByte += "  <k" + QByteArray::number(line) + ">v</k" + QByteArray::number(line) + ">\n";
    // Two blanks, "<Note>" and "caf" fill columns 1 to 11, so the byte is at 12. In UTF-8, 0xE9
    // opens a three-byte sequence, and the "<" after it cannot continue one. That "<" also ends
    // the hex escape in the C++ literal.
    badByte += "  <Note>caf\xe9</Note>\n</cfg>\n";
    QTest::newRow("a byte that is no UTF-8, line 16")
            << badByte << "Parse error at line(16), column(12)"
            << "Err Info: Encountered incorrectly encoded content."
            << "not well-formed XML: line 16, column 12: Encountered incorrectly encoded content.";
    QTest::newRow("a byte that is no UTF-8 after an error of the file's own")
            << QByteArray("<cfg>\n<a>1</b>\n<c>caf\xe9</c></cfg>")
            << "Parse error at line(2), column(8)"
            << "Err Info: Opening and ending tag mismatch."
            << "not well-formed XML: line 2, column 8: Opening and ending tag mismatch.";
    QByteArray deep("<cfg>\n");
    for (int level = 2; level <= 257; ++level)
        deep += "<e>";
    QTest::newRow("nested one level too deep")
            << deep << "Parse error at line(2), column(768)"
            << "Err Info: elements nested deeper than 256 levels"
            << "not read: elements nested deeper than 256 levels, at line 2, column 768";
}

// Checks one error in three places: the two debug messages, the verdict's text, and its line,
// column and message fields. The file is opened writable on purpose, so that only the failed load
// keeps the destructor from saving.
void tst_XmlPartnerLifecycle::parseErrorMessages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    QFETCH(QString, info);
    QFETCH(QString, verdict);

    const QString file = Path(QStringLiteral("broken.xml"));
    QVERIFY(WriteBytes(file, bytes));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);
    {
        XmlPartner partner;
        QTest::ignoreMessage(QtDebugMsg, where.toUtf8().constData());
        QTest::ignoreMessage(QtDebugMsg, info.toUtf8().constData());
        QVERIFY(!partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
        // The verdict says what the two messages say.
        QCOMPARE(partner.InitializeVerdict().text(), verdict);
        // Rebuilds the debug message from the verdict's numeric fields. This catches a position
        // that is right in the log but wrong in the fields, or the other way round.
        QCOMPARE(QStringLiteral("Parse error at line(%1), column(%2)")
                         .arg(partner.InitializeVerdict().line)
                         .arg(partner.InitializeVerdict().column),
                 where);
        QCOMPARE(QStringLiteral("Err Info: %1").arg(partner.InitializeVerdict().message), info);
    }
    // Not loaded: the destructor does not write over the damaged file.
    QVERIFY(StateOf(file) == before);
}

void tst_XmlPartnerLifecycle::badByteKeepsWhatComesBefore()
{
    // As after any other parse error, the settings before the bad byte are
    // read; before, the whole document was lost to it.
    const QByteArray head(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cfg>\n  <Name>Suite</Name>\n");
    const QByteArray tail("  <Note>caf\xe9</Note>\n  <Later>x</Later>\n</cfg>\n");
    const QString file = Path(QStringLiteral("bad.xml"));
    QVERIFY(WriteBytes(file, head + tail));
    XmlPartner partner;
    QTest::ignoreMessage(QtDebugMsg, "Parse error at line(4), column(12)");
    QTest::ignoreMessage(QtDebugMsg, "Err Info: Encountered incorrectly encoded content.");
    QVERIFY(!partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    QString value;
    QVERIFY(partner.ReadConfig(QStringLiteral("Name"), value));
    QCOMPARE(value, QStringLiteral("Suite"));
    // Later stands after the bad byte and must be absent: the document ends where the parser
    // stopped.
    QVERIFY(!partner.ReadConfig(QStringLiteral("Later"), value));

    // The same byte is a character in ISO-8859-1: the file loads whole.
    QByteArray latin1 = head + tail;
    // "UTF-8" occurs only in the declaration, so the encoding name changes and the bytes of the
    // text do not.
    latin1.replace("UTF-8", "ISO-8859-1");
    QVERIFY(WriteBytes(file, latin1));
    // The same object is used again: a failed Initialize must not hinder a later one.
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    QVERIFY(partner.ReadConfig(QStringLiteral("Note"), value));
    // 0xE9 is U+00E9 in ISO-8859-1, which is the pair C3 A9 in UTF-8.
    QCOMPARE(value, QString::fromUtf8("caf\xc3\xa9"));
}

// The root name decides whether the document counts as loaded, not whether it can be read: text,
// numbers and attributes are all found below the root that is there. Opened writable, the file
// must still come out unchanged.
void tst_XmlPartnerLifecycle::otherRootStillReadable()
{
    const QString file = Path(QStringLiteral("other.xml"));
    QVERIFY(WriteBytes(file, "<other><a><b>deep</b></a><n>7</n><e x=\"y\"/></other>"));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);
    {
        XmlPartner partner;
        QVERIFY(!partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
        QString value;
        QVERIFY(partner.ReadConfig(QStringLiteral("a/b"), value));
        QCOMPARE(value, QStringLiteral("deep"));
        int n = 0;
        QVERIFY(partner.ReadConfigInt(QStringLiteral("n"), n));
        QCOMPARE(n, 7);
        QVERIFY(partner.ReadAttr(QStringLiteral("e"), QStringLiteral("x"), value));
        QCOMPARE(value, QStringLiteral("y"));
        // The root's own name is not part of a path, so it is looked up among the children and not
        // found.
        QVERIFY(!partner.ReadConfig(QStringLiteral("other"), value));
    }
    QVERIFY(StateOf(file) == before);
}

void tst_XmlPartnerLifecycle::skeletonCreated_data()
{
    // Octal, as umask takes it. A new file starts from 0666, so 022 gives 0644, 077 gives 0600 and
    // 002 gives 0664.
    QTest::addColumn<unsigned>("mask");
    QTest::newRow("umask 022") << 022u;
    QTest::newRow("umask 077") << 077u;
    QTest::newRow("umask 002") << 002u;
}

void tst_XmlPartnerLifecycle::skeletonCreated()
{
    QFETCH(unsigned, mask);
    // The mask belongs to the whole process. It is put back before the first QVERIFY, because a
    // failing check returns from the function and would leave the changed mask to the tests that
    // follow. For the same reason the result goes into a variable first.
    const mode_t old = ::umask(mode_t(mask));
    const QString file = Path(QStringLiteral("new.xml"));
    bool ok = false;
    {
        XmlPartner partner;
        ok = partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false);
    }
    ::umask(old);
    QVERIFY(ok);
    // Read after the destructor's save, so that save must reproduce the skeleton byte for byte.
    QCOMPARE(ReadBytes(file), kSkeleton);
    const FileState state = StateOf(file);
    QVERIFY(S_ISREG(state.mode));
    // Readable and writable by its owner, mode as the umask gives (never 0666
    // forced, so no other user may rewrite it).
    QVERIFY((state.mode & 0600) == 0600);
    QCOMPARE(state.mode & 07777, 0666u & ~mask);
}

void tst_XmlPartnerLifecycle::failedSkeletonLeavesNothing_data()
{
    QTest::addColumn<QString>("rootName");
    QTest::addColumn<bool>("throughLink"); // the path is a dangling symbolic link

    QTest::newRow("root name starts with a digit") << "1bad" << false;
    QTest::newRow("root name with a space") << "a b" << false;
    QTest::newRow("empty root name") << "" << false;
    // This name and the next would look like markup if pasted into "<NAME/>": "a x='1'" gives a
    // well-formed element, and "a/><b" gives two elements side by side. The name itself has to be
    // judged, not just whether the resulting text parses.
    QTest::newRow("root name with an attribute") << "a x='1'" << false;
    QTest::newRow("root name that closes itself") << "a/><b" << false;
    // b.xml points to target.xml, which does not exist. Creating the file through the link would
    // make target.xml, so that one must not stay behind either.
    QTest::newRow("through a dangling link") << "1bad" << true;
}

void tst_XmlPartnerLifecycle::failedSkeletonLeavesNothing()
{
    // The object holds a.xml, loaded and changed; a new file whose skeleton
    // cannot be made must not receive a.xml's document, then or later.
    QFETCH(QString, rootName);
    QFETCH(bool, throughLink);

    const QString first = Path(QStringLiteral("a.xml"));
    const QString second = Path(QStringLiteral("b.xml"));
    const QString target = Path(QStringLiteral("target.xml"));
    QVERIFY(WriteBytes(first, "<cfg><a>1</a></cfg>"));
    // The relative target is resolved from the link's own folder, so it means the target.xml next
    // to it.
    if (throughLink)
        QVERIFY(QFile::link(QStringLiteral("target.xml"), second));
    QVERIFY(AgeFile(first));
    const FileState firstBefore = StateOf(first);
    const QStringList entriesBefore = Entries();
    {
        XmlPartner partner;
        // Loaded, writable and changed: the state in which a leftover loaded flag, combined with
        // the new path, would do the most damage.
        QVERIFY(partner.Initialize(first, QStringLiteral("cfg"), /*readOnly=*/false));
        QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("changed")));

        QVERIFY(!partner.Initialize(second, rootName, /*readOnly=*/false));
        QCOMPARE(partner.InitializeVerdict().kind, Verdict::NotCreated);
        QVERIFY2(partner.InitializeVerdict().text().contains(QLatin1String("no XML name")),
                 qPrintable(partner.InitializeVerdict().text()));
        QCOMPARE(Entries(), entriesBefore); // the empty file made is gone again
        // Nor does an explicit save put a.xml's document there, changed or not.
        QVERIFY(!partner.Flush());
        // The write succeeds, since a.xml's document and its root are still in memory. Only the
        // save is refused, so a true result from WriteConfig does not mean that the change can
        // reach a file.
        QVERIFY(partner.WriteConfig(QStringLiteral("b"), QStringLiteral("x")));
        QVERIFY(!partner.Flush());
        QCOMPARE(Entries(), entriesBefore);
    } // nor the destructor
    QCOMPARE(Entries(), entriesBefore);
    QVERIFY(!QFileInfo::exists(target));
    // The change made to "a" is not in a.xml: moving on to another file does not save the earlier
    // document first, so pending changes need a Flush before the second Initialize.
    QVERIFY2(StateOf(first) == firstBefore, qPrintable(StateOf(first).describe()));
}

// ---------------------------------------------------------------- read-only, destructor

void tst_XmlPartnerLifecycle::readOnlyNeverWrites_data()
{
    // Names the kind of change made in memory. Each one must leave the file untouched, both at an
    // explicit Flush and in the destructor.
    QTest::addColumn<QString>("change");
    QTest::newRow("no change") << "";
    QTest::newRow("element text") << "text";
    QTest::newRow("new chain") << "chain";
    QTest::newRow("attribute") << "attr";
}

void tst_XmlPartnerLifecycle::readOnlyNeverWrites()
{
    QFETCH(QString, change);
    const QString file = Path(QStringLiteral("ro.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>1</a></cfg>"));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);
    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
        QString value;
        if (change == QLatin1String("text")) {
            QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("2")));
            QVERIFY(partner.ReadConfig(QStringLiteral("a"), value));
            QCOMPARE(value, QStringLiteral("2")); // changes in memory are allowed
        } else if (change == QLatin1String("chain")) {
            // Creates two nested elements in memory, so a whole new branch is covered as well as a
            // changed text.
            QVERIFY(partner.WriteConfigInt(QStringLiteral("x/y"), 5));
        } else if (change == QLatin1String("attr")) {
            QVERIFY(partner.WriteAttr(QStringLiteral("a"), QStringLiteral("k"),
                                      QStringLiteral("v")));
        }
        // Flush reports failure on a read-only object, even in the row that changed nothing.
        QVERIFY(!partner.Flush());
        QVERIFY(StateOf(file) == before);
    }
    QVERIFY2(StateOf(file) == before, qPrintable(StateOf(file).describe()));
}

void tst_XmlPartnerLifecycle::destructorSavesOnlyWhenLoaded_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saves");
    QTest::newRow("loaded, writable") << "loaded" << true;
    // The destructor does not ask whether anything changed: a loaded, writable document is written
    // out again, and the time stamp shows it.
    QTest::newRow("loaded, writable, unchanged") << "loaded-unchanged" << true;
    QTest::newRow("loaded, read-only") << "read-only" << false;
    QTest::newRow("another root name") << "other-root" << false;
    QTest::newRow("never initialized") << "none" << false;
}

void tst_XmlPartnerLifecycle::destructorSavesOnlyWhenLoaded()
{
    QFETCH(QString, how);
    QFETCH(bool, saves);
    const QString file = Path(QStringLiteral("d.xml"));
    QVERIFY(WriteBytes(
            file, how == QLatin1String("other-root") ? "<x><a>1</a></x>" : "<cfg><a>1</a></cfg>"));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);
    {
        XmlPartner partner;
        // The result is ignored because it differs by row: with another root name the call returns
        // false, and that is the case under test.
        if (how != QLatin1String("none"))
            partner.Initialize(file, QStringLiteral("cfg"), how == QLatin1String("read-only"));
        // Without a prior Initialize there is no root element, so this write has no effect; in the
        // read-only and other-root rows it changes the document in memory only.
        if (how != QLatin1String("loaded-unchanged"))
            partner.WriteConfig(QStringLiteral("a"), QStringLiteral("changed"));
    }
    const FileState after = StateOf(file);
    if (!saves) {
        QVERIFY2(after == before, qPrintable(after.describe()));
        return;
    }
    QVERIFY(after.mtimeNs > before.mtimeNs);
    // A second object reads the file back, read-only so that its own destructor adds no write.
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    QString value;
    QVERIFY(reader.ReadConfig(QStringLiteral("a"), value));
    QCOMPARE(value,
             how == QLatin1String("loaded") ? QStringLiteral("changed") : QStringLiteral("1"));
}

// ---------------------------------------------------------------- ReInitialize

void tst_XmlPartnerLifecycle::reInitialize()
{
    const QString file = Path(QStringLiteral("re.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>1</a></cfg>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    QVERIFY(partner.ReInitialize(file, QStringLiteral("cfg")));
    // Checked while the object is alive, so ReInitialize itself wrote the skeleton and did not
    // leave that to the destructor.
    QCOMPARE(ReadBytes(file), kSkeleton);
    QString value;
    QVERIFY(!partner.ReadConfig(QStringLiteral("a"), value));

    // Read-only: the document is replaced but nothing is written.
    const QString ro = Path(QStringLiteral("ro.xml"));
    QVERIFY(WriteBytes(ro, "<cfg><a>1</a></cfg>"));
    QVERIFY(AgeFile(ro));
    const FileState before = StateOf(ro);
    XmlPartner reader;
    QVERIFY(reader.Initialize(ro, QStringLiteral("cfg"), /*readOnly=*/true));
    // Returns true although no file is written: on a read-only object, success refers to the
    // document in memory.
    QVERIFY(reader.ReInitialize(ro, QStringLiteral("cfg")));
    QVERIFY(!reader.ReadConfig(QStringLiteral("a"), value));
    QVERIFY(StateOf(ro) == before);
}

void tst_XmlPartnerLifecycle::reInitializeFailureKeepsDocument_data()
{
    QTest::addColumn<QString>("rootName");
    QTest::addColumn<QString>("target"); // "" = the loaded file, "dir" = a directory
    QTest::newRow("root name starts with a digit") << "1cfg"
                                                   << "";
    QTest::newRow("root name with a space") << "a b"
                                            << "";
    QTest::newRow("empty root name") << ""
                                     << "";
    QTest::newRow("file path is a directory") << "cfg"
                                              << "dir";
}

// ReInitialize either succeeds or leaves the object as it was: the same document with its unsaved
// change, and the same file to save to. The second part shows in the last check, where Flush
// writes to keep.xml and not to the path that failed.
void tst_XmlPartnerLifecycle::reInitializeFailureKeepsDocument()
{
    QFETCH(QString, rootName);
    QFETCH(QString, target);
    const QString file = Path(QStringLiteral("keep.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>1</a><b x=\"2\"/></cfg>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    // Never saved before the failing call, so finding it afterwards proves that the document was
    // kept and not loaded again from the file.
    QVERIFY(partner.WriteConfig(QStringLiteral("c"), QStringLiteral("3"))); // in memory only
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);

    QString path = file;
    if (target == QLatin1String("dir")) {
        path = Path(QStringLiteral("adir"));
        QVERIFY(QDir().mkdir(path));
    }
    QVERIFY(!partner.ReInitialize(path, rootName));
    QVERIFY(StateOf(file) == before);

    QString value;
    QVERIFY(partner.ReadConfig(QStringLiteral("a"), value));
    QCOMPARE(value, QStringLiteral("1"));
    QVERIFY(partner.ReadConfig(QStringLiteral("c"), value));
    QCOMPARE(value, QStringLiteral("3"));
    QVERIFY(partner.ReadAttr(QStringLiteral("b"), QStringLiteral("x"), value));
    QCOMPARE(value, QStringLiteral("2"));
    QVERIFY(partner.Flush());
    // The expected bytes come from parsing and serializing a literal, so the test does not depend
    // on layout details. The new element "c" follows the existing ones.
    QCOMPARE(ReadBytes(file), PlainSerialization(Parse("<cfg><a>1</a><b x=\"2\"/><c>3</c></cfg>")));
}

// ------------------------------------------------- what a failure leaves

void tst_XmlPartnerLifecycle::failedSecondInitializeNeverSaves_data()
{
    QTest::addColumn<QByteArray>("secondBytes"); // empty: a directory
    QTest::addColumn<bool>("secondReadOnly");
    // Used only as a yes or no: nonzero announces the two parse-error messages.
    QTest::addColumn<int>("messages");

    QTest::newRow("parse error") << QByteArray("<cfg><a>1</a><b>2</c></cfg>") << false << 2;
    QTest::newRow("another root name") << QByteArray("<other><a>1</a></other>") << false << 0;
    QTest::newRow("read-only, another root") << QByteArray("<other/>") << true << 0;
    QTest::newRow("exists, does not open") << QByteArray() << false << 0;
}

// The first Initialize succeeds writable and the second fails. The object must then count as not
// loaded, whatever document it still holds: a partial one, a foreign one, or that of good.xml when
// the second path is a directory.
void tst_XmlPartnerLifecycle::failedSecondInitializeNeverSaves()
{
    QFETCH(QByteArray, secondBytes);
    QFETCH(bool, secondReadOnly);
    QFETCH(int, messages);

    const QString good = Path(QStringLiteral("good.xml"));
    const QString second = Path(QStringLiteral("second.xml"));
    QVERIFY(WriteBytes(good, "<cfg><a>good</a></cfg>"));
    if (secondBytes.isEmpty())
        QVERIFY(QDir().mkdir(second));
    else
        QVERIFY(WriteBytes(second, secondBytes));
    QVERIFY(AgeFile(good));
    QVERIFY(AgeFile(second));
    const FileState goodBefore = StateOf(good);
    const FileState secondBefore = StateOf(second);
    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(good, QStringLiteral("cfg"), /*readOnly=*/false));
        if (messages) {
            QTest::ignoreMessage(QtDebugMsg, "Parse error at line(1), column(21)");
            QTest::ignoreMessage(QtDebugMsg, "Err Info: Opening and ending tag mismatch.");
        }
        QVERIFY(!partner.Initialize(second, QStringLiteral("cfg"), secondReadOnly));
        // The result does not matter here; the call makes the document differ from both files, so
        // that any save would show.
        partner.WriteConfig(QStringLiteral("a"), QStringLiteral("changed"));
        // With a loaded flag kept from the first call the destructor would now save the partial or
        // foreign document over second.xml.
    }
    QVERIFY2(StateOf(second) == secondBefore, qPrintable(StateOf(second).describe()));
    // The first file is not saved either, although the object had it loaded and writable before
    // the second call.
    QVERIFY(StateOf(good) == goodBefore);
}

// Covers two ways to have no root element: an object that was never initialized, and one whose
// file held just a comment. Writes must report failure and must not build a root of their own.
void tst_XmlPartnerLifecycle::noRootElementWritesNothing()
{
    const QStringList before = Entries();
    {
        XmlPartner fresh;
        QVERIFY(!fresh.WriteConfig(QStringLiteral("a"), QStringLiteral("x")));
        QVERIFY(!fresh.WriteConfigInt(QStringLiteral("a/b"), 1));
        QVERIFY(!fresh.WriteAttr(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")));
        QString value;
        QVERIFY(!fresh.ReadConfig(QStringLiteral("a"), value));
        QVERIFY(!fresh.ReadConfig(QString(), value));
        QVERIFY(!fresh.Flush()); // no file name
    }
    QCOMPARE(Entries(), before);

    // After an Initialize that loaded nothing (no root element).
    const QString file = Path(QStringLiteral("c.xml"));
    QVERIFY(WriteBytes(file, "<!-- only a comment -->"));
    QVERIFY(AgeFile(file));
    const FileState fileBefore = StateOf(file);
    {
        XmlPartner partner;
        // The comment is 23 characters long, and the missing root is noticed at its end.
        QTest::ignoreMessage(QtDebugMsg, "Parse error at line(1), column(23)");
        QTest::ignoreMessage(QtDebugMsg, "Err Info: Premature end of document.");
        QVERIFY(!partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
        QVERIFY(!partner.WriteConfig(QStringLiteral("a"), QStringLiteral("x")));
        QVERIFY(!partner.WriteAttrDouble(QStringLiteral("a"), QStringLiteral("k"), 1.5));
        QString value;
        QVERIFY(!partner.ReadConfig(QStringLiteral("a"), value));
    }
    QVERIFY(StateOf(file) == fileBefore);
}

// The ok column holds for all three write calls in the test. Both starting documents matter: an
// empty path segment can match an existing element but cannot name a new one, so the same kind of
// path may fail on one document and work on the other.
void tst_XmlPartnerLifecycle::invalidNamesCreateNothing_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");

    const QByteArray empty("<cfg/>");
    const QByteArray some("<cfg><a><b>1</b></a><leaf/></cfg>");
    QTest::newRow("starts with a digit") << empty << "1abc" << false;
    QTest::newRow("contains a space") << empty << "a b" << false;
    QTest::newRow("markup") << empty << "<x>" << false;
    QTest::newRow("ampersand") << empty << "a&b" << false;
    QTest::newRow("starts with a hyphen") << empty << "-x" << false;
    QTest::newRow("empty path, no child element") << empty << "" << false;
    QTest::newRow("leading separator, no child element") << empty << "/x" << false;
    QTest::newRow("double separator below new element") << empty << "a//b" << false;
    QTest::newRow("trailing separator below new element") << empty << "n/" << false;
    QTest::newRow("trailing separator below childless element") << some << "leaf/" << false;
    // Here "a" exists and "new" would be a valid name, but "1bad" is not. The whole path has to be
    // checked before the first element is made, or an empty "new" would remain.
    QTest::newRow("bad name after good ones: nothing half-created")
            << some << "a/new/1bad/c" << false;
    QTest::newRow("bad name at the end") << some << "x/y/a b" << false;
    // Valid names are created.
    QTest::newRow("underscore") << empty << "_x" << true;
    QTest::newRow("hyphen and digit inside") << empty << "x-1" << true;
    QTest::newRow("non-ASCII letter") << empty << QString::fromUtf8("é") << true;
    // Nothing declares the prefix "p", yet the saved file has to load again in the test's second
    // half.
    QTest::newRow("prefixed") << empty << "p:x" << true;
    // Element "a" has the child "b", which the empty segment matches, so only "c" has to be made.
    // With the childless root, "a//b" above fails because the empty segment would have to become a
    // new element.
    QTest::newRow("empty segment matching an element") << some << "a//c" << true;
}

void tst_XmlPartnerLifecycle::invalidNamesCreateNothing()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, path);
    QFETCH(bool, ok);

    const QString file = Path(QStringLiteral("n.xml"));
    QVERIFY(WriteBytes(file, initial));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    // Saves once before anything is changed, so that "before" is already in the form the save
    // writes. Otherwise a difference in layout from the handwritten input could pass for a change.
    QVERIFY(partner.Flush());
    const QByteArray before = ReadBytes(file);

    // The order shows in the result: the text is first "v", then an attribute is added to the same
    // element, then the text becomes 3. A reader therefore finds "3" as text and "v" in attribute
    // "k".
    QCOMPARE(partner.WriteConfig(path, QStringLiteral("v")), ok);
    QCOMPARE(partner.WriteAttr(path, QStringLiteral("k"), QStringLiteral("v")), ok);
    QCOMPARE(partner.WriteConfigInt(path, 3), ok);
    // A refused write does not spoil the object: the save after it still succeeds.
    QVERIFY(partner.Flush());
    const QByteArray after = ReadBytes(file);
    if (!ok) {
        QCOMPARE(after, before); // the document is exactly as it was
        return;
    }
    // Created, saved and read back from the file.
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    QString value;
    QVERIFY(reader.ReadConfig(path, value));
    QCOMPARE(value, QStringLiteral("3"));
    QVERIFY(reader.ReadAttr(path, QStringLiteral("k"), value));
    QCOMPARE(value, QStringLiteral("v"));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_XmlPartnerLifecycle)
#include "tst_xmlpartner_lifecycle.moc"
