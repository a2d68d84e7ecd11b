// Saving (Flush) and its safeguards, each shown against the fault it
// prevents on real files:
//  1. no short or empty file on a full disk, and failure reported, on either
//     way of saving (a real full file system),
//  2. in place where a rename would lose something: another user's file, a
//     directory the user may not write, a second hard link; modes, owner,
//     group, extended attributes and access control lists kept either way,
//  3. only regular files replaced; symbolic links written through,
//  4. no text lost to the declared encoding: references where XML has them.

#include "xmlpartner.h"
#include "xmltestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace XmlTest;

namespace {

// What XmlPartner::WriteConfig / WriteAttr do to the existing element "a".
void ApplyWrite(QDomDocument &document, const QString &value, bool attribute)
{
    // QDomElement is a handle on a node it shares with the document, so the changes below reach
    // the caller's document without being put back. The documents passed in have an "a" under the
    // root. With none the handle would be null and the write would be lost without a word.
    QDomElement element = document.documentElement().firstChildElement(QStringLiteral("a"));
    if (attribute) {
        element.setAttribute(QStringLiteral("k"), value);
        return;
    }
    // Only the first child is looked at. In <a>old</a> it is the text "old", which is overwritten
    // where it stands. An empty <a/> has no first child, so isText() is false and a text node is
    // added instead.
    QDomNode first = element.firstChild();
    if (first.isText())
        first.setNodeValue(value);
    else
        element.appendChild(document.createTextNode(value));
}

// Reads back what ApplyWrite sets: the attribute "k" or the text of the first "a" under the root.
// An attribute that is not there comes back as an empty string. Running it on a document and again
// on that document saved and parsed shows whether the text survived.
QString ValueIn(const QDomDocument &document, bool attribute)
{
    const QDomElement element = document.documentElement().firstChildElement(QStringLiteral("a"));
    return attribute ? element.attribute(QStringLiteral("k")) : element.text();
}

// "key=value" lines of a helper's output.
QHash<QByteArray, QByteArray> FiguresOf(const QByteArray &output)
{
    // A key that the helper did not print reads later as an empty value, so a comparison with "1"
    // or "0" fails instead of passing by accident. Of two lines with one key, the later one
    // counts.
    QHash<QByteArray, QByteArray> figure;
    for (const QByteArray &line : output.split('\n')) {
        // The line is cut at its first "=" only, so a value may hold more of them: "skip=a=b"
        // gives the key "skip" and the value "a=b". Lines without "=", or with nothing before it,
        // are dropped by the test for eq > 0.
        const int eq = line.indexOf('=');
        if (eq > 0)
            figure.insert(line.left(eq), line.mid(eq + 1));
    }
    return figure;
}

// The ordinary user that the tests save as.
constexpr uid_t kUser = 65534;
// The setpriv calls below and some expected figures spell 65534 out as text, so a change to either
// constant has to be made there as well.
constexpr gid_t kGroup = 65534;

// A minimal access control list in the kernel's form: the owner rw, user
// 65534 r, the group r, mask r, others nothing.
QByteArray AccessControlList()
{
    // The list is a 4-byte version followed by five entries of 8 bytes: a 2-byte tag, 2 bytes of
    // permissions and a 4-byte id. That makes 4 + 5 * 8 = 44 bytes.
    QByteArray acl;
    const auto put16 = [&acl](quint16 v) { acl.append(reinterpret_cast<const char *>(&v), 2); };
    const auto put32 = [&acl](quint32 v) { acl.append(reinterpret_cast<const char *>(&v), 4); };
    put32(2); // version
    // Only the named-user entry carries a real id. The other four stand for whoever owns the file,
    // its group, the mask and everyone else, and hold this value in the id field.
    const quint32 undefined = 0xFFFFFFFF;
    // The kernel takes entries only in this order of tags, and wants a mask as soon as a user is
    // named. With a mask, the group bits of the file's mode show the mask. So 6 for the owner, 4
    // for the mask and 0 for others make 0640, the mode that keepsWhatTheFileHad sets before it
    // applies the list.
    put16(0x01), put16(6), put32(undefined); // owner
    put16(0x02), put16(4), put32(kUser); // one named user
    put16(0x04), put16(4), put32(undefined); // group
    put16(0x10), put16(4), put32(undefined); // mask
    put16(0x20), put16(0), put32(undefined); // others
    return acl;
}

// Returns the value of one extended attribute, or an empty array when the call fails: no such
// attribute, a file system without them, or a value of more than 4096 bytes. Callers that need the
// attribute to exist therefore check that the result is not empty.
QByteArray Attribute(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value.data(),
                                 size_t(value.size()));
    return n < 0 ? QByteArray() : value.left(n);
}

} // namespace

// Qt Test calls each private slot by itself, once for each row that the matching _data slot adds,
// with init() before and cleanup() after every row. A row thus starts in a new empty directory and
// cannot see the files of the row before. Most tests record a FileState, let XmlPartner or a
// helper process save, and compare the state afterwards.
class tst_XmlPartnerSave : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture: made in init(), deleted in cleanup(), null between rows. Path() and
    // Entries() dereference it and so work only while a test runs.
    QTemporaryDir *dir = nullptr;
    // Only builds the name; nothing is created. A name with a folder in it, such as
    // "sub/real.xml", needs that folder made first.
    QString Path(const QString &name) const { return dir->filePath(name); }
    // The names in the test's own directory. Tests compare the list before and after a save to
    // show that no temporary file stayed behind.
    QStringList Entries() const { return EntriesOf(dir->path()); }

private slots:
    void init();
    void cleanup();

    // full disk, either way of saving
    void fullDiskLeavesFileAndReportsFailure_data();
    void fullDiskLeavesFileAndReportsFailure();

    // in place where a rename would lose something
    void ordinaryUserSaves_data();
    void ordinaryUserSaves();
    void keepsWhatTheFileHad_data();
    void keepsWhatTheFileHad();

    // what a save may never write over, and where it writes in place
    void guardedSaves_data();
    void guardedSaves();
    void reInitializeSetsUpOnlyItsFile_data();
    void reInitializeSetsUpOnlyItsFile();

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
    void utf16InPlace_data();
    void utf16InPlace();

    // Leftovers of killed saves: only ours, and only stale ones, removed.
    void leftoversOnlyOursAndStale_data();
    void leftoversOnlyOursAndStale();
    void saveWaitsForALockThenGivesUp();

    // Two objects of one file, each saving what it wrote.
    void otherWritersSavesKept_data();
    void otherWritersSavesKept();
};

void tst_XmlPartnerSave::init()
{
    // A QVERIFY that fails in init() keeps Qt Test from running the test function for that row, so
    // no test works with an unusable directory.
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
}

void tst_XmlPartnerSave::cleanup()
{
    // Deleting the QTemporaryDir also removes the directory with all that the test left in it.
    // This runs after failed and skipped rows too, which is why the tests do not clear away their
    // own files.
    delete dir;
    dir = nullptr;
}

// ------------------------------------------ full disk, either way of saving

void tst_XmlPartnerSave::fullDiskLeavesFileAndReportsFailure_data()
{
    // Handed to the helper as its second argument, and used again below to choose the checks that
    // apply to this way of saving.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("smallSaves"); // a change that fits in the file's own page
    // Whether the save made after room is freed leaves the file its inode. A rename puts a new
    // file under the name, so the number changes; a save in place keeps it.
    QTest::addColumn<bool>("sameInode");

    // A new file needs a page of its own: none is free.
    QTest::newRow("rename: a plain file") << "rename" << false << false;
    // In place the file keeps its page, which the small change fits in.
    QTest::newRow("in place: a file with a second hard link") << "hardlink" << true << true;
    // The user cannot create a file in a directory that belongs to someone else, so no temporary
    // file can be made there to rename from.
    QTest::newRow("in place: an ordinary user, a directory not the user's")
            << "user" << true << true;
}

void tst_XmlPartnerSave::fullDiskLeavesFileAndReportsFailure()
{
    QFETCH(QString, way);
    QFETCH(bool, smallSaves);
    QFETCH(bool, sameInode);

    // The directory must exist before the helper starts, because a file system can be mounted only
    // on a directory that is already there.
    const QString mountPoint = Path(QStringLiteral("tiny"));
    QVERIFY(QDir().mkdir(mountPoint));
    // The user of the "user" way must reach the mount point.
    QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);

    // The full disk is set up in a process of its own, which reports what it saw as "key=value"
    // lines. The test only judges these figures.
    QProcess helper;
    helper.start(QStringLiteral(XMLPARTNER_FULLDISK_HELPER), { mountPoint, way });
    QVERIFY2(helper.waitForFinished(60000), "the full-disk helper did not finish");
    // Reading empties the process's buffer, so the output is kept: it is parsed for the figures
    // here and shown in the failure message further down.
    const QByteArray output = helper.readAllStandardOutput();
    const QHash<QByteArray, QByteArray> figure = FiguresOf(output);
    // Exit code 77 is the helper's way to say that it could not mount, with the reason under
    // "skip". It has to be tested before the general check for exit code 0, or a machine without
    // the needed rights would count as a failure.
    if (helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 77)
        QSKIP(qPrintable(
                QStringLiteral("cannot mount a tiny tmpfs for the full-disk test (needs root "
                               "or user namespaces): ")
                + QString::fromUtf8(figure.value("skip"))));
    QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0,
             output + helper.readAllStandardError());

    // The figures are logged before any of them is checked, because a failing QCOMPARE leaves the
    // function at once and the numbers would then be missing from the log.
    qInfo("%s: tmpfs capacity %s bytes, filled with %s bytes, %s bytes free", qPrintable(way),
          figure.value("capacity").constData(), figure.value("filled").constData(),
          figure.value("free").constData());
    qInfo("settings.xml before: %s bytes; small save -> Flush %s, %s bytes after; "
          "20000-character save -> Flush %s, %s bytes after",
          figure.value("before.size").constData(), figure.value("small.flush").constData(),
          figure.value("small.after.size").constData(), figure.value("big.flush").constData(),
          figure.value("big.after.size").constData());

    // These are the conditions the rest depends on. Unless the object was initialised, the disk
    // had exactly 0 bytes free and the file had contents to lose, a refused or a successful save
    // would prove nothing.
    QCOMPARE(figure.value("init"), QByteArray("1"));
    QCOMPARE(figure.value("free"), QByteArray("0"));
    QVERIFY(!figure.value("before").isEmpty());
    // Shows that the saves were really made as the ordinary user. Root could have written to the
    // directory, and the row would then have tested another case.
    if (way == QLatin1String("user"))
        QCOMPARE(figure.value("uid"), QByteArray::number(kUser));
    // The bytes expected after the small save. The helper prints file contents in hexadecimal,
    // since the line breaks in this XML would otherwise cut its "key=value" lines apart; hence the
    // toHex() below.
    const QByteArray small = PlainSerialization(
            Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cfg>\n    <name>new "
                  "value</name>\n</cfg>\n"));
    if (smallSaves) {
        QCOMPARE(figure.value("small.flush"), QByteArray("1"));
        QCOMPARE(figure.value("small.after"), small.toHex());
    } else {
        QCOMPARE(figure.value("small.flush"), QByteArray("0"));
        QCOMPARE(figure.value("small.after"), figure.value("before")); // byte for byte
    }
    // Whatever the way, the large change fails with the file as it was.
    QCOMPARE(figure.value("big.flush"), QByteArray("0"));
    // Compared with the file after the small save, not with the file at the start: in the two
    // in-place rows the small save went through and had already changed it.
    QCOMPARE(figure.value("big.after"), figure.value("small.after"));
    QCOMPARE(figure.value("leftovers"), QByteArray()); // no temporary file left behind

    // The helper's figures for creating a file and for the two other ways of saving are looked at
    // only in this row, as they do not depend on how XmlPartner saves.
    if (way == QLatin1String("rename")) {
        // A new file that cannot hold its skeleton is not left behind, empty.
        QCOMPARE(figure.value("create.init"), QByteArray("0"));
        // Both halves matter: Initialize must report the failure, and the file must be gone. An
        // empty file left there would be met by the next Initialize as an existing settings file.
        QCOMPARE(figure.value("create.exists"), QByteArray("0"));
        qInfo("fault, truncate-in-place: result %s, file %s -> %s bytes (%s wanted)",
              figure.value("inplace.result").constData(),
              figure.value("inplace.size.before").constData(),
              figure.value("inplace.size.after").constData(),
              figure.value("inplace.size.wanted").constData());
        // The outcome of the bare QSaveFile is logged and not checked, so the test does not depend
        // on how QSaveFile reports a full disk.
        qInfo("fault, bare QSaveFile: commit() %s, file %s -> %s bytes",
              figure.value("naive.commit").constData(),
              figure.value("naive.size.before").constData(),
              figure.value("naive.size.after").constData());
        // The fault is real on this file system: saving in place without
        // reserving first loses the file.
        QCOMPARE(figure.value("inplace.result"), QByteArray("1"));
        // Fewer bytes on disk than were wanted means the file was cut short. If the helper printed
        // neither figure, both would read as 0, and 0 < 0 fails the check.
        QVERIFY(figure.value("inplace.size.after").toLongLong()
                < figure.value("inplace.size.wanted").toLongLong());
    }

    // With room again the same object saves everything, the same way.
    QCOMPARE(figure.value("freed.flush"), QByteArray("1"));
    // A second reading of the file, so that success is not taken from the return value of Flush
    // alone.
    QCOMPARE(figure.value("freed.reload"), QByteArray("1"));
    QCOMPARE(figure.value("same.inode"), sameInode ? QByteArray("1") : QByteArray("0"));
    if (way == QLatin1String("hardlink")) {
        // Two links and the same contents under the second name show that the in-place save kept
        // one file under both names. After a rename the second name would still hold the old
        // contents.
        QCOMPARE(figure.value("links"), QByteArray("2"));
        QCOMPARE(figure.value("second.same"), QByteArray("1"));
    }
    if (way == QLatin1String("user"))
        QCOMPARE(figure.value("owner"), QByteArray("65534:65534"));
}

// ------------------------------ in place where a rename would lose something

void tst_XmlPartnerSave::ordinaryUserSaves_data()
{
    // With mode 0755 only the owner of the directory may create or rename files in it. So "user"
    // makes a rename possible and "root" rules it out.
    QTest::addColumn<QString>("directoryOwner"); // "user" or "root" (0755 either way)
    // The group is 65534 in both cases. For a file of root's, the group bits of the mode therefore
    // decide what the user may do: 0664 lets the user write, 0644 only read.
    QTest::addColumn<QString>("fileOwner"); // "user", "root:user group"
    QTest::addColumn<unsigned>("fileMode");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("sameInode");

    QTest::newRow("own file, own directory: renamed") << "user"
                                                      << "user" << 0644u << true << false;
    QTest::newRow("own file, a directory the user may not write: in place")
            << "root"
            << "user" << 0644u << true << true;
    // The user could rename here, since the directory is the user's own. But the new file would
    // belong to the user, who has no right to give it to root, so the save has to go into the
    // existing file.
    QTest::newRow("another user's group-writable file, own directory: in place")
            << "user"
            << "root:user group" << 0664u << true << true;
    QTest::newRow("another user's group-writable file, shared directory: in place")
            << "root"
            << "root:user group" << 0664u << true << true;
    // A rename would be possible in the user's own directory, and would get round the read-only
    // mode. The save is expected to respect the mode and refuse. In the rows that refuse,
    // sameInode is not looked at, as the whole state is compared instead.
    QTest::newRow("own read-only file: refused") << "user"
                                                 << "user" << 0444u << false << true;
    QTest::newRow("another user's file, readable only: refused")
            << "root"
            << "root:user group" << 0644u << false << true;
}

void tst_XmlPartnerSave::ordinaryUserSaves()
{
    QFETCH(QString, directoryOwner);
    QFETCH(QString, fileOwner);
    QFETCH(unsigned, fileMode);
    QFETCH(bool, saves);
    QFETCH(bool, sameInode);

    if (::geteuid() != 0)
        QSKIP("needs root to hand files to user 65534 and to become that user");
    // The user must reach the directory through the test's own.
    QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
    // The mode is set by chmod after mkdir, because the umask of whoever runs the test could have
    // taken away the read and search rights that the user needs.
    const QString folder = Path(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    if (directoryOwner == QLatin1String("user"))
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), kUser, kGroup), 0);

    const QString file = folder + QStringLiteral("/s.xml");
    const QByteArray initial("<cfg><a>old</a></cfg>");
    QVERIFY(WriteBytes(file, initial));
    // Root's file stays with uid 0, while the group given below is the user's in both cases.
    const uid_t owner = fileOwner == QLatin1String("user") ? kUser : 0;
    QCOMPARE(::chown(QFile::encodeName(file).constData(), owner, kGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)), 0);
    QVERIFY(AgeFile(file));
    // Taken after the owner, mode and age are set, so that none of the preparation shows up later
    // as a change made by the save.
    const FileState before = StateOf(file);
    const QStringList entriesBefore = EntriesOf(folder);

    // setpriv changes to the user and then runs the helper. The supplementary groups are cleared
    // as well, since a group left over from root could open files that the user has no right to.
    // If setpriv cannot be started, waitForFinished() returns false and the row fails.
    QProcess helper;
    helper.start(QStringLiteral("setpriv"),
                 { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                   QStringLiteral("--clear-groups"), QStringLiteral(XMLPARTNER_SAVEASUSER_HELPER),
                   file, QStringLiteral("changed") });
    QVERIFY2(helper.waitForFinished(60000), "the helper did not finish");
    const QByteArray output = helper.readAllStandardOutput();
    QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0,
             output + helper.readAllStandardError());
    const QHash<QByteArray, QByteArray> figure = FiguresOf(output);
    QCOMPARE(figure.value("init"), QByteArray("1"));

    // Read once the helper process has ended, so it also covers anything the helper did to the
    // file after its Flush.
    const FileState after = StateOf(file);
    QCOMPARE(figure.value("flush"), saves ? QByteArray("1") : QByteArray("0"));
    QCOMPARE(EntriesOf(folder), entriesBefore); // nothing left behind
    // A refused save must leave the whole state equal, not only the contents. The checks further
    // down are for saves that went through.
    if (!saves) {
        QVERIFY2(after == before, qPrintable(after.describe()));
        return;
    }
    QCOMPARE(after.bytes, PlainSerialization(Parse("<cfg><a>changed</a></cfg>")));
    // Shows that the helper and the test mean the same file. Only then does the comparison of the
    // helper's two inode numbers say whether the file was replaced or written in place.
    QCOMPARE(figure.value("inode.before"), QByteArray::number(before.inode));
    QCOMPARE(figure.value("inode.flushed") == figure.value("inode.before"), sameInode);
    // The point of the rows with root's file: the user has saved, yet the file must still belong
    // to root.
    QCOMPARE(after.uid, before.uid);
    QCOMPARE(after.gid, before.gid);
    QCOMPARE(after.mode, before.mode);
}

void tst_XmlPartnerSave::keepsWhatTheFileHad_data()
{
    // A second hard link alone decides how the file is saved here. Attributes and lists do not
    // force a save in place, as they can be copied to the new file.
    QTest::addColumn<bool>("secondLink");
    QTest::addColumn<QString>("attribute"); // "", "user" or "acl"
    QTest::addColumn<bool>("sameInode");
    QTest::addColumn<QString>("oldValue"); // longer than "new": the file shrinks

    QTest::newRow("one link: renamed") << false << "" << false << "old";
    QTest::newRow("one link, extended attribute: renamed, attribute copied")
            << false << "user" << false << "old";
    QTest::newRow("one link, access control list: renamed, list copied")
            << false << "acl" << false << "old";
    QTest::newRow("second hard link: in place") << true << "" << true << "old";
    // Nothing of the old bytes may stay after the new end.
    QTest::newRow("second hard link, shrinking: in place")
            << true << "" << true << QString(300, QLatin1Char('o'));
    QTest::newRow("second hard link, access control list: in place")
            << true << "acl" << true << "old";
}

void tst_XmlPartnerSave::keepsWhatTheFileHad()
{
    QFETCH(bool, secondLink);
    QFETCH(QString, attribute);
    QFETCH(bool, sameInode);
    QFETCH(QString, oldValue);

    const QString file = Path(QStringLiteral("k.xml"));
    // Becomes a second hard link to the file in the rows that ask for one, and stays unused in the
    // others.
    const QString other = Path(QStringLiteral("other-name.xml"));
    QVERIFY(WriteBytes(file, QStringLiteral("<cfg><a>%1</a></cfg>").arg(oldValue).toUtf8()));
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    if (secondLink)
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()),
                 0);
    // With no attribute asked for, the name is still "user.suite.test", which the file then lacks.
    // Attribute() returns an empty array before and after, so the comparison near the end holds
    // for those rows too.
    const char *name =
            attribute == QLatin1String("acl") ? "system.posix_acl_access" : "user.suite.test";
    const QByteArray value =
            attribute == QLatin1String("acl") ? AccessControlList() : QByteArray("kept");
    // Not all file systems take user attributes or access control lists. A refusal says something
    // about the machine and not about saving, so the row is skipped with the system's reason.
    if (!attribute.isEmpty()
        && ::setxattr(QFile::encodeName(file).constData(), name, value.constData(),
                      size_t(value.size()), 0)
                != 0)
        QSKIP(qPrintable(
                QStringLiteral("the file system takes no %1: %2")
                        .arg(QLatin1String(name), QString::fromLocal8Bit(strerror(errno)))));
    // The comparison later uses what the system gives back now and not the bytes passed to
    // setxattr, so it does not matter in which form the system stores them.
    const QByteArray attributeBefore = Attribute(file, name);
    if (!attribute.isEmpty())
        QVERIFY(!attributeBefore.isEmpty());
    // Taken after the attribute is set, because applying an access control list can change the
    // mode bits.
    const FileState before = StateOf(file);

    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("new")));
    QVERIFY(partner.Flush());

    const FileState after = StateOf(file);
    QCOMPARE(after.bytes, PlainSerialization(Parse("<cfg><a>new</a></cfg>")));
    QCOMPARE(after.inode == before.inode, sameInode);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(after.uid, before.uid);
    QCOMPARE(after.gid, before.gid);
    QCOMPARE(Attribute(file, name), attributeBefore);
    if (secondLink)
        QCOMPARE(ReadBytes(other), after.bytes); // one file under two names still
    // One name, or two with the second link. Any more would be a temporary file left behind.
    QCOMPARE(Entries().size(), secondLink ? 2 : 1);
}

// ------------- what a save may never write over, and where it writes in place

void tst_XmlPartnerSave::guardedSaves_data()
{
    // The helper runs one operation on the file: "write" (Initialize, a
    // value written at "a", Flush) or "reinit" (ReInitialize on a fresh
    // object).
    QTest::addColumn<QString>("setup"); // what is at the path
    // "direct" starts the helper as it is, "user" goes through setpriv, "bind-mount" through
    // unshare with a bind mount laid over the file, and "slow-link" through strace, which delays
    // the linking of a new file.
    QTest::addColumn<QString>("runner"); // how the helper is started
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("result"); // the helper's "flush=" or "reinit="
    // "unchanged" compares the whole state. "skeleton" expects an empty cfg root, "saved" the old
    // document with the new value, and "theirs saved" the document written by the other program
    // with the new value added to it.
    QTest::addColumn<QString>("after"); // "unchanged", "saved", "skeleton", "theirs saved"

    QTest::newRow("a tag mismatch on line 5: not saved over")
            << "broken"
            << "direct"
            << "write" << QByteArray("0") << "unchanged";
    QTest::newRow("a root element of another name: not saved over")
            << "other-root"
            << "direct"
            << "write" << QByteArray("0") << "unchanged";
    QTest::newRow("a file that appears while it is created: loaded, not replaced")
            << "appears"
            << "slow-link"
            << "write" << QByteArray("1") << "theirs saved";
    QTest::newRow("a bind-mounted file: the rename fails, saved in place")
            << "bind"
            << "bind-mount"
            << "write" << QByteArray("1") << "saved";
    QTest::newRow("write-only (0200), a directory the user may not write: not written at all")
            << "write-only"
            << "user"
            << "reinit" << QByteArray("0") << "unchanged";
    QTest::newRow("write-only (0200), the user's own directory: replaced whole")
            << "write-only, own directory"
            << "user"
            << "reinit" << QByteArray("1") << "skeleton";
}

void tst_XmlPartnerSave::guardedSaves()
{
    QFETCH(QString, setup);
    QFETCH(QString, runner);
    QFETCH(QString, operation);
    QFETCH(QByteArray, result);
    QFETCH(QString, after);

    const bool asUser = runner == QLatin1String("user");
    // Only these two runners need root. The other rows run for any user.
    if ((asUser || runner == QLatin1String("bind-mount")) && ::geteuid() != 0)
        QSKIP("needs root, to hand the file to user 65534 or to mount");
    const QString tool = runner == QLatin1String("slow-link")
            ? QStandardPaths::findExecutable(QStringLiteral("strace"))
            : QString();
    if (runner == QLatin1String("slow-link") && tool.isEmpty())
        QSKIP("strace is not installed");

    // The user must reach the folder through the test's own.
    QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
    const QString folder = Path(QStringLiteral("f"));
    QVERIFY(QDir().mkdir(folder));
    // Owning the folder is all that tells the two write-only rows apart. In his own folder the
    // user can put a new file in place of the old one, in root's folder he cannot.
    if (setup == QLatin1String("write-only, own directory"))
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), kUser, kGroup), 0);
    const QString file = folder + QStringLiteral("/s.xml");
    // The element "b" is not written by the helper. It is there to show that a save keeps the rest
    // of the document.
    const QByteArray good("<?xml version=\"1.0\"?>\n<cfg>\n  <a>old</a>\n  <b>kept</b>\n</cfg>\n");
    if (setup == QLatin1String("broken"))
        QVERIFY(WriteBytes(file,
                           "<cfg>\n  <a>old</a>\n  <b>1</b>\n  <c>2</c>\n  <d>3</e>\n"
                           "  <f>after the error</f>\n</cfg>\n"));
    else if (setup == QLatin1String("other-root"))
        QVERIFY(WriteBytes(file, "<other><a>old</a><b>kept</b></other>"));
    else if (setup != QLatin1String("appears"))
        QVERIFY(WriteBytes(file, good));
    // With mode 0200 the owner may write the file but not read it, so what it holds cannot be
    // loaded first. Giving it to the user is needed for the owner's bits to apply to him at all.
    if (setup.startsWith(QLatin1String("write-only"))) {
        QCOMPARE(::chown(QFile::encodeName(file).constData(), kUser, kGroup), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0200), 0);
    }
    // The file that the bind mount puts over s.xml.
    const QString mounted = Path(QStringLiteral("mounted.xml"));
    // The same text as in the file beneath. After the save only one of the two may differ, which
    // shows where the bytes went.
    if (runner == QLatin1String("bind-mount"))
        QVERIFY(WriteBytes(mounted, good));
    // In the row where the file appears later, there is nothing yet to age.
    if (QFileInfo::exists(file))
        QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);
    const FileState mountedBefore = StateOf(mounted);
    const QStringList entriesBefore = EntriesOf(folder);
    // The trace and the mounted file lie beside the folder and not in it, so they do not show up
    // when the folder's entries are compared.
    const QString trace = Path(QStringLiteral("helper.strace"));

    // The helper's own command line: program, file, operation and, for "write", the value. Except
    // for "direct", it is appended whole to another program's arguments, which is why the helper's
    // path is part of the list.
    QStringList command { QStringLiteral(XMLPARTNER_KILLEDSAVE_HELPER), file, operation };
    if (operation == QLatin1String("write"))
        command << QStringLiteral("new");
    QString program;
    if (runner == QLatin1String("direct")) {
        // QProcess wants the program apart from its arguments, so the helper's path is taken off
        // the front of the list.
        program = command.takeFirst();
    } else if (asUser) {
        program = QStringLiteral("setpriv");
        command = QStringList { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups") }
                + command;
    } else if (runner == QLatin1String("bind-mount")) {
        // A mount namespace of its own, every mount in it private, so the
        // bind mount goes with the helper. Where the root is no mount point
        // (a chroot) it cannot be made private: skipped, never propagated.
        program = QStringLiteral("unshare");
        // In the script $1 is the mounted file and $2 the settings file. "shift 2" drops both, and
        // exec runs the rest, which is the helper's command line, in place of the shell, so that
        // its exit code comes through. Exit code 77 is left for a mount that failed. The second
        // "sh" only fills $0. "--propagation unchanged" keeps unshare from changing the mounts
        // itself, so that the script does it and can report a failure.
        command = QStringList {
            QStringLiteral("-m"),
            QStringLiteral("--propagation"),
            QStringLiteral("unchanged"),
            QStringLiteral("sh"),
            QStringLiteral("-c"),
            QStringLiteral("mount --make-rprivate / && mount --bind \"$1\" \"$2\" || exit 77; "
                           "shift 2; exec \"$@\""),
            QStringLiteral("sh"),
            mounted,
            file
        } + command;
    } else {
        // The link that makes the new file waits two seconds: long enough for
        // another program to write the file first.
        program = tool;
        // "-f" follows child processes and threads too, "-qq" silences strace's own messages and
        // "-o" keeps the trace out of the helper's output. openat is traced because its flags show
        // an unnamed temporary file, which no directory listing would. delay_enter is in
        // microseconds: 2000000 are the two seconds.
        command = QStringList {
            QStringLiteral("-f"), QStringLiteral("-qq"),
            QStringLiteral("-o"), trace,
            QStringLiteral("-e"), QStringLiteral("trace=openat,link,linkat"),
            QStringLiteral("-e"), QStringLiteral("inject=link,linkat:delay_enter=2000000")
        } + command;
    }

    QProcess helper;
    // The helper runs on while the test goes on, which the "appears" row needs: it has to write
    // the file while the helper is in the middle of its save.
    helper.start(program, command);
    QVERIFY(helper.waitForStarted());
    const QByteArray theirs("<cfg><theirs>written meanwhile</theirs></cfg>");
    if (setup == QLatin1String("appears")) {
        // The temporary file that is to become s.xml is there, named or
        // still unnamed (as the trace shows): write s.xml.
        const auto temporaryThere = [&]() {
            // A named temporary file shows in the folder by its ".tmp". An unnamed one shows only
            // in the trace, as O_TMPFILE in an openat call. Which of the two comes depends on the
            // file system.
            return EntriesOf(folder).join(u' ').contains(QLatin1String(".tmp"))
                    || ReadBytes(trace).contains("O_TMPFILE");
        };
        QElapsedTimer waited;
        waited.start();
        // Looking every millisecond leaves nearly all of the two-second delay for writing the
        // file. After 20 seconds the loop gives up, and the check that follows fails the row if
        // the temporary file never came.
        while (!temporaryThere() && waited.elapsed() < 20000)
            QThread::msleep(1);
        QVERIFY(temporaryThere());
        // From here on the name is taken. The delayed link then fails instead of replacing the
        // file, and the helper has to take in this document and add its own value.
        QVERIFY(WriteBytes(file, theirs));
    }
    QVERIFY2(helper.waitForFinished(60000), "the helper did not finish");
    const QByteArray output = helper.readAllStandardOutput();
    // As with the full disk, this comes before the general check, so that a machine that does not
    // allow the mount skips the row.
    if (runner == QLatin1String("bind-mount") && helper.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("cannot bind-mount in a mount namespace of its own: ")
                         + QString::fromLocal8Bit(helper.readAllStandardError())));
    QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0,
             output + helper.readAllStandardError());
    const QHash<QByteArray, QByteArray> figure = FiguresOf(output);
    QCOMPARE(figure.value(operation == QLatin1String("write") ? "flush" : "reinit"), result);

    // In the "appears" row the folder was empty at the start, so the list from before cannot
    // serve: s.xml alone must be there now.
    QStringList entries = EntriesOf(folder);
    if (setup == QLatin1String("appears"))
        QCOMPARE(entries, QStringList { QStringLiteral("s.xml") });
    else
        QCOMPARE(entries, entriesBefore); // nothing left beside it
    if (after == QLatin1String("unchanged")) {
        QVERIFY2(StateOf(file) == before, qPrintable(StateOf(file).describe()));
    } else if (after == QLatin1String("skeleton")) {
        // The two are compared as parsed documents and not byte for byte. The test can read the
        // 0200 file because it runs as root in this row.
        QCOMPARE(DocumentText(Parse(StateOf(file).bytes)),
                 DocumentText(Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?><cfg/>")));
        QCOMPARE(StateOf(file).mode, before.mode);
    } else if (after == QLatin1String("theirs saved")) {
        // The other program's document with <a>new</a> added as the last child of its root. Had
        // the helper replaced the file with its own document, "theirs" would be gone.
        QDomDocument expected = Parse(theirs);
        QDomElement a = expected.createElement(QStringLiteral("a"));
        a.appendChild(expected.createTextNode(QStringLiteral("new")));
        expected.documentElement().appendChild(a);
        QCOMPARE(ReadBytes(file), PlainSerialization(expected));
    } else {
        // Written through the mount into the mounted file, the same inode.
        QDomDocument expected = Parse(good);
        ApplyWrite(expected, QStringLiteral("new"), false);
        QCOMPARE(ReadBytes(mounted), PlainSerialization(expected));
        // A new inode would mean that the mounted file had been replaced and not written.
        QCOMPARE(StateOf(mounted).inode, mountedBefore.inode);
        // The mount ended with the helper's namespace, so the path names the file beneath again.
        // It must be just as it was before the mount covered it.
        QVERIFY2(StateOf(file) == before, "the file under the mount was written");
    }
}

void tst_XmlPartnerSave::reInitializeSetsUpOnlyItsFile_data()
{
    QTest::addColumn<QString>("second"); // what is at the second path
    // The flag goes to Initialize. ReInitialize is not given one, so this row shows that the
    // object keeps the mode it was first opened in.
    QTest::addColumn<bool>("readOnly"); // how the first file was opened
    QTest::addColumn<bool>("result");

    QTest::newRow("missing: created holding the skeleton") << "missing" << false << true;
    QTest::newRow("a settings file: given the skeleton") << "file" << false << true;
    QTest::newRow("read-only: taken on, nothing written") << "file" << true << true;
    QTest::newRow("in a missing folder: false, nothing created") << "no-folder" << false << false;
    QTest::newRow("a FIFO: false, never opened") << "fifo" << false << false;
    QTest::newRow("after a failed Initialize: created") << "missing, first broken" << false << true;
}

void tst_XmlPartnerSave::reInitializeSetsUpOnlyItsFile()
{
    QFETCH(QString, second);
    QFETCH(bool, readOnly);
    QFETCH(bool, result);

    const QString first = Path(QStringLiteral("a.xml"));
    // "missing, first broken" matches none of the branches that set up the second path, so in that
    // row b.xml does not exist, just as in "missing".
    const bool firstBroken = second.endsWith(QLatin1String("first broken"));
    QVERIFY(WriteBytes(first,
                       firstBroken ? QByteArray("<cfg><a>1</b></cfg>")
                                   : QByteArray("<cfg><a>1</a></cfg>")));
    QVERIFY(AgeFile(first));
    // Changed below only for the missing folder. In the other rows b.xml is absent, a settings
    // file or a FIFO.
    QString target = Path(QStringLiteral("b.xml"));
    if (second == QLatin1String("file"))
        QVERIFY(WriteBytes(target, "<cfg><b>2</b></cfg>"));
    else if (second == QLatin1String("no-folder"))
        target = Path(QStringLiteral("no/b.xml"));
    else if (second == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
    if (QFileInfo(target).isFile())
        QVERIFY(AgeFile(target));
    // Both states are taken before the object exists, so they also catch a change that Initialize
    // itself would make.
    const FileState firstBefore = StateOf(first);
    const FileState targetBefore = StateOf(target);
    const QStringList entriesBefore = Entries();

    XmlPartner partner;
    if (firstBroken) {
        // The mismatched tags make Initialize log two messages. Qt Test fails the row if an
        // announced message does not come, so this also checks that the parse error is reported.
        // They have to be announced before the call.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Parse error")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Err Info")));
    }
    QCOMPARE(partner.Initialize(first, QStringLiteral("cfg"), readOnly), !firstBroken);
    QElapsedTimer timer;
    // Opening a FIFO for writing can wait until someone opens it for reading, and nobody does
    // here. The limit shows that ReInitialize did not sit in such a wait.
    timer.start();
    QCOMPARE(partner.ReInitialize(target, QStringLiteral("cfg")), result);
    QVERIFY(timer.elapsed() < 10000);
    // The first file is never touched, whatever the outcome.
    QVERIFY2(StateOf(first) == firstBefore, qPrintable(StateOf(first).describe()));
    if (!result) {
        QVERIFY2(StateOf(target) == targetBefore, qPrintable(StateOf(target).describe()));
        QCOMPARE(Entries(), entriesBefore);
        if (!firstBroken) {
            // Still the first file's document, saved there.
            QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("3")));
            // After a failed ReInitialize the object must still be tied to the first file. Saving
            // a new value there shows that neither its document nor its path was half changed.
            QVERIFY(partner.Flush());
            QCOMPARE(ReadBytes(first), PlainSerialization(Parse("<cfg><a>3</a></cfg>")));
        }
        return;
    }
    QString value;
    // The first file had an "a", so reading it must fail now: the object holds the new, empty
    // document and nothing carried over from the old one.
    QVERIFY(!partner.ReadConfig(QStringLiteral("a"), value));
    // ReInitialize succeeded, but the object is still read-only. The second file keeps its own
    // contents, and a later Flush is refused.
    if (readOnly) {
        QVERIFY(StateOf(target) == targetBefore);
        QVERIFY(!partner.Flush());
        return;
    }
    QCOMPARE(ReadBytes(target),
             PlainSerialization(Parse("<?xml version=\"1.0\" "
                                      "encoding=\"utf-8\"?><cfg/>")));
    // From now on the object saves into the second file, and only there.
    QVERIFY(partner.WriteConfig(QStringLiteral("c"), QStringLiteral("4")));
    QVERIFY(partner.Flush());
    QCOMPARE(ReadBytes(target),
             PlainSerialization(
                     Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?><cfg><c>4</c></cfg>")));
    // Looked at once more, since this save is the first after the change of file and could have
    // gone to the old path.
    QVERIFY(StateOf(first) == firstBefore);
}

// -------------------------------------------------- modes and owners

void tst_XmlPartnerSave::existingModeKept_data()
{
    // The file type sits in the same number as the permission bits, so the test below masks with
    // 07777 before it compares.
    QTest::addColumn<unsigned>("mode");
    QTest::newRow("0600") << 0600u;
    QTest::newRow("0640") << 0640u;
    QTest::newRow("0644") << 0644u;
    QTest::newRow("0660") << 0660u;
    QTest::newRow("0666 stays what it was") << 0666u;
    QTest::newRow("0604") << 0604u;
}

void tst_XmlPartnerSave::existingModeKept()
{
    QFETCH(unsigned, mode);
    const QString file = Path(QStringLiteral("m.xml"));
    QVERIFY(WriteBytes(file, "<cfg/>"));
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    {
        // The object lives in a block of its own, so that its destructor has run before the file
        // is looked at.
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
        QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY(partner.Flush());
    } // and the destructor's save
    const FileState after = StateOf(file);
    QCOMPARE(after.mode & 07777, mode); // a save that forces 0666 would not
    QCOMPARE(after.bytes, PlainSerialization(Parse("<cfg><a>1</a></cfg>")));
}

void tst_XmlPartnerSave::ownerAndGroupKept()
{
    const QString file = Path(QStringLiteral("o.xml"));
    QVERIFY(WriteBytes(file, "<cfg/>"));
    // The call also serves as the test for root, since giving a file away fails for an ordinary
    // user.
    if (::chown(QFile::encodeName(file).constData(), 65534, 65534) != 0)
        QSKIP("cannot give the file to another user (needs root)");
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const FileState before = StateOf(file);
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("1")));
    QVERIFY(partner.Flush());
    const FileState after = StateOf(file);
    qInfo("owner %u:%u mode %o -> owner %u:%u mode %o (a bare QSaveFile gives the saving user's "
          "owner)",
          before.uid, before.gid, before.mode & 07777, after.uid, after.gid, after.mode & 07777);
    // Saving as root, a new file would belong to root. Finding 65534 here means that owner and
    // group were carried over to it.
    QCOMPARE(after.uid, 65534u);
    QCOMPARE(after.gid, 65534u);
    QCOMPARE(after.mode & 07777, 0640u);
    QCOMPARE(after.bytes, PlainSerialization(Parse("<cfg><a>1</a></cfg>")));
}

void tst_XmlPartnerSave::newFileGetsUmaskMode_data()
{
    // The mask takes bits away from 0666: 022 leaves 0644, 027 leaves 0640 and 077 leaves 0600.
    QTest::addColumn<unsigned>("mask");
    QTest::newRow("umask 022") << 022u;
    QTest::newRow("umask 027") << 027u;
    QTest::newRow("umask 077") << 077u;
}

void tst_XmlPartnerSave::newFileGetsUmaskMode()
{
    // A save to a file name that has no file (it was removed after loading)
    // creates the file as a new one.
    QFETCH(unsigned, mask);
    const QString file = Path(QStringLiteral("n.xml"));
    QVERIFY(WriteBytes(file, "<cfg/>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    // Removed only after Initialize has loaded it. No value is written afterwards, so Flush must
    // create the file even though the document is unchanged.
    QVERIFY(QFile::remove(file));
    // The umask belongs to the whole process. It is put back right after Flush and before the
    // QVERIFY, because a failing check would leave the function and the later tests would run with
    // this mask.
    const mode_t old = ::umask(mode_t(mask));
    const bool flushed = partner.Flush();
    ::umask(old);
    QVERIFY(flushed);
    const FileState state = StateOf(file);
    QVERIFY(S_ISREG(state.mode));
    QCOMPARE(state.mode & 07777, 0666u & ~mask);
}

// ---------------------------------------------- only regular files

void tst_XmlPartnerSave::symlinkWrittenThrough_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("relative link") << "relative";
    QTest::newRow("absolute link") << "absolute";
    QTest::newRow("link into a subdirectory") << "subdir";
    QTest::newRow("chain of two links") << "chain";
    QTest::newRow("dangling link: Initialize creates the target") << "dangling";
}

void tst_XmlPartnerSave::symlinkWrittenThrough()
{
    QFETCH(QString, layout);
    // "relative" and "dangling" use these first values as they are. The other layouts change where
    // the link points, the real file's place, or both.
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
        // The name "link.xml" leads to "middle.xml" and that to "real.xml". A save that followed
        // only one step would replace the middle link with a file.
        QVERIFY(QFile::link(QStringLiteral("real.xml"), Path(QStringLiteral("middle.xml"))));
        linkText = QStringLiteral("middle.xml");
    }
    // For the dangling link nothing is created. The target has to come from Initialize, which is
    // also why no mode is compared for it later.
    if (layout != QLatin1String("dangling")) {
        QVERIFY(WriteBytes(real, "<cfg><a>old</a></cfg>"));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    }
    // The text is stored as given. A relative one is resolved from the directory of the link and
    // not from the directory the test runs in.
    QCOMPARE(
            ::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()),
            0);

    XmlPartner partner;
    QVERIFY(partner.Initialize(link, QStringLiteral("cfg"), /*readOnly=*/false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("new")));
    QVERIFY(partner.Flush());

    const FileState linkState = StateOf(link);
    QVERIFY2(S_ISLNK(linkState.mode), "the link was replaced by a file");
    char buffer[4096];
    // readlink adds no end mark to the buffer, so the length it returns is needed to build the
    // string. The text must be the same as before, since a link made anew could point to the same
    // file by another path.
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

void tst_XmlPartnerSave::specialFilesNotReplaced_data()
{
    // What takes the place of the settings file. With throughLink it is made under another name,
    // and the settings file's name becomes a link to it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("directory") << "directory" << false;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("character device") << "device" << false;
    QTest::newRow("link to a FIFO") << "fifo" << true;
    QTest::newRow("link to a device") << "device" << true;
    QTest::newRow("link to a directory") << "directory" << true;
}

void tst_XmlPartnerSave::specialFilesNotReplaced()
{
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);

    // The file is an ordinary one while it is loaded and changed, and is swapped afterwards. Only
    // Flush meets the special file, so a refusal can come from nothing else.
    const QString file = Path(QStringLiteral("s.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>1</a></cfg>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("2")));

    // The file name now names something else than a regular file.
    QVERIFY(QFile::remove(file));
    // Without a link this is the settings file's own path, and the two states recorded below are
    // then of the same thing.
    const QString special = throughLink ? Path(QStringLiteral("special")) : file;
    const QByteArray encoded = QFile::encodeName(special);
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(special));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
    } else if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        QSKIP("cannot create a device node here (needs root)");
    }
    // The link is relative and so leads to "special" in the same directory.
    if (throughLink)
        QCOMPARE(::symlink("special", QFile::encodeName(file).constData()), 0);
    const FileState nameBefore = StateOf(file);
    const FileState specialBefore = StateOf(special);
    const QStringList entriesBefore = Entries();

    // A save that opened the FIFO could wait there for a reader. The time limit rules out a long
    // wait before the refusal.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!partner.Flush());
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY2(StateOf(file) == nameBefore, qPrintable(StateOf(file).describe()));
    QVERIFY2(StateOf(special) == specialBefore, qPrintable(StateOf(special).describe()));
    // Also shows that no temporary file was left by a save that began and then gave up.
    QCOMPARE(Entries(), entriesBefore);

    // The fault: a bare QSaveFile, run by root, replaces such a file.
    if (!throughLink && kind != QLatin1String("directory")) {
        // A name of its own, used only after the entries were compared, so that this file and the
        // QSaveFile's temporary one do not disturb the checks above. What QSaveFile does is only
        // logged.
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

void tst_XmlPartnerSave::reInitializeOnFifoDoesNotBlock()
{
    const QString fifo = Path(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString file = Path(QStringLiteral("f.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>1</a></cfg>"));
    XmlPartner partner;
    // Read-only is enough here, as only the call to ReInitialize is tested.
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    const FileState before = StateOf(fifo);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!partner.ReInitialize(
            fifo, QStringLiteral("cfg"))); // no reader: cannot be opened for writing
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY(StateOf(fifo) == before);
    // The object must have kept its old document after the failure, so the value is still read
    // from the first file's contents.
    QString value;
    QVERIFY(partner.ReadConfig(QStringLiteral("a"), value));
    QCOMPARE(value, QStringLiteral("1"));
}

// ------------------------------------------- no text lost to encoding

void tst_XmlPartnerSave::encoding_data()
{
    // Raw bytes and not a string, since each file has to be written in the encoding it declares:
    // the e acute of the ISO-8859-1 file is the single byte E9.
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("value"); // null: no write
    // Where the value goes: text, attribute, or an element's name; where the
    // file already has the character: comment, instruction.
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("written"); // in the saved bytes; empty: the plain bytes

    const QByteArray utf8("<?xml version=\"1.0\" encoding=\"utf-8\"?><cfg><a>x</a></cfg>");
    const QByteArray latin1(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><cfg><a>\xe9</a></cfg>");
    const QByteArray latin1Ref(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><cfg><a>&#x20AC;</a></cfg>");
    const QByteArray latin1Cdata(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><cfg><a><![CDATA[x]]></a></cfg>");
    const QByteArray cp1252Ascii(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><cfg><a>plain</a></cfg>");
    const QByteArray cp1252(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><cfg><a>\xe9</a></cfg>");
    const QByteArray ascii("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><cfg><a>plain</a></cfg>");
    const QByteArray none("<cfg><a>x</a></cfg>");
    // Entities bring in what the file's own bytes cannot hold.
    const QByteArray latin1Comment("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                   "<!DOCTYPE cfg [<!ENTITY c \"<!--&#x20AC;-->\">]>"
                                   "<cfg><a>x&c;</a></cfg>");
    const QByteArray latin1Instruction("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                       "<!DOCTYPE cfg [<!ENTITY p \"<?p &#x20AC;?>\">]>"
                                       "<cfg><a>x&p;</a></cfg>");
    // The encoder puts a byte-order mark before the first text it encodes, which tells a reader of
    // the file which byte comes first.
    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = toUtf16.encode(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><cfg><a>x</a></cfg>"));
    const QString euro = QString::fromUtf8("\xe2\x82\xac");
    const QString eAcute = QString::fromUtf8("\xc3\xa9");
    // The first half of a surrogate pair with nothing after it. It is no character, so neither
    // UTF-8 nor a character reference can express it.
    QString lone = QStringLiteral("a");
    lone += QChar(0xD800);
    const QString text = QStringLiteral("text");
    const QString attribute = QStringLiteral("attribute");

    QTest::newRow("UTF-8, euro sign") << utf8 << euro << text << true << QByteArray();
    QTest::newRow("ISO-8859-1, e acute kept")
            << latin1 << QString() << text << true << QByteArray();
    QTest::newRow("ISO-8859-1, u umlaut written")
            << latin1 << QString::fromUtf8("\xc3\xbc") << text << true << QByteArray();
    QTest::newRow("ISO-8859-1, euro sign in text")
            << latin1 << euro << text << true << QByteArray("<a>&#x20AC;</a>");
    QTest::newRow("ISO-8859-1, euro sign in an attribute")
            << latin1 << euro << attribute << true << QByteArray("k=\"&#x20AC;\"");
    QTest::newRow("ISO-8859-1, e acute stays a byte beside a reference")
            << latin1 << eAcute + euro << text << true << QByteArray("<a>\xe9&#x20AC;</a>");
    QTest::newRow("ISO-8859-1, euro sign loaded from a reference")
            << latin1Ref << QString() << text << true << QByteArray("<a>&#x20AC;</a>");
    // U+1F3B5 takes two QChars, D83C and DFB5. They must be joined before the reference is
    // written, since a reference to half a pair is not allowed in XML.
    QTest::newRow("ISO-8859-1, supplementary-plane character: one reference")
            << latin1 << QString::fromUtf8("\xf0\x9f\x8e\xb5") << text << true
            << QByteArray("<a>&#x1F3B5;</a>");
    // Inside a CDATA section "&#x20AC;" would be read as those eight characters and not as a
    // reference. The section therefore has to become ordinary text.
    QTest::newRow("ISO-8859-1, euro sign in CDATA: written as text")
            << latin1Cdata << euro << text << true << QByteArray("<a>&#x20AC;</a>");
    QTest::newRow("UTF-16, e acute and euro sign")
            << utf16 << eAcute + euro << text << true << QByteArray();
    QTest::newRow("windows-1252, ASCII only")
            << cp1252Ascii << text << text << true << QByteArray();
    QTest::newRow("windows-1252, e acute kept as its byte")
            << cp1252 << QString() << text << true << QByteArray("<a>\xe9</a>");
    // windows-1252 has the euro sign, as the byte 80, so no reference is wanted here although
    // ISO-8859-1 needs one for the same character.
    QTest::newRow("windows-1252, euro sign as its byte")
            << cp1252 << euro << text << true << QByteArray("<a>\x80</a>");
    QTest::newRow("windows-1252, omega it lacks")
            << cp1252 << QString::fromUtf8("\xce\xa9") << attribute << true
            << QByteArray("k=\"&#x3A9;\"");
    // The last character each encoding has and the first it lacks.
    QTest::newRow("ISO-8859-1, U+00FF as its byte")
            << latin1 << QString(QChar(0x00FF)) << text << true << QByteArray("<a>\xff</a>");
    QTest::newRow("ISO-8859-1, U+0100 as a reference")
            << latin1 << QString(QChar(0x0100)) << text << true << QByteArray("<a>&#x100;</a>");
    QTest::newRow("US-ASCII, U+007F as its byte")
            << ascii << QString(QChar(0x007F)) << text << true << QByteArray("<a>\x7f</a>");
    QTest::newRow("US-ASCII, U+0080 as a reference")
            << ascii << QString(QChar(0x0080)) << text << true << QByteArray("<a>&#x80;</a>");
    QTest::newRow("US-ASCII, ASCII only") << ascii << text << text << true << QByteArray();
    QTest::newRow("US-ASCII, e acute") << ascii << eAcute << text << true << QByteArray("&#xE9;");
    // Only what US-ASCII lacks becomes a reference. The "n" and the space between stay as they
    // are.
    QTest::newRow("US-ASCII, letters and ideographs")
            << ascii << QString::fromUtf8("\xc3\x9cn\xc3\xaf \xe8\xa3\xbd\xe5\x93\x81") << text
            << true << QByteArray("<a>&#xDC;n&#xEF; &#x88FD;&#x54C1;</a>");
    // XML without a declaration or a byte-order mark is UTF-8, so both characters can be written
    // directly.
    QTest::newRow("no declaration, e acute and euro sign")
            << none << eAcute + euro << text << true << QByteArray();
    // No reference can stand for these: nothing is written.
    QTest::newRow("UTF-8, lone surrogate") << utf8 << lone << text << false << QByteArray();
    // A reference is not expanded inside a comment, so writing one would turn the character into
    // the text of the reference. The same goes for the processing instruction in the next row.
    QTest::newRow("ISO-8859-1, euro sign in a comment")
            << latin1Comment << QString() << "comment" << false << QByteArray();
    QTest::newRow("ISO-8859-1, euro sign in a processing instruction")
            << latin1Instruction << QString() << "instruction" << false << QByteArray();
    // The value becomes part of an element's name, after the letter "n". XML allows no references
    // in names.
    QTest::newRow("ISO-8859-1, omega in an element name")
            << latin1 << QString::fromUtf8("\xce\xa9") << "name" << false << QByteArray();
}

void tst_XmlPartnerSave::encoding()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, value);
    QFETCH(QString, where);
    QFETCH(bool, ok);
    QFETCH(QByteArray, written);
    const bool attribute = where == QLatin1String("attribute");
    // False for "comment", "instruction" and "name". There the trouble lies outside the text and
    // the attribute that ValueIn reads, so comparing those would say nothing.
    const bool inValue = attribute || where == QLatin1String("text");

    const QString file = Path(QStringLiteral("e.xml"));
    QVERIFY(WriteBytes(file, initial));
    QVERIFY(AgeFile(file));
    const FileState before = StateOf(file);

    // The document the object will hold, and what a plain save would write.
    QDomDocument expected = Parse(initial);
    QVERIFY(!expected.documentElement().isNull());
    if (!value.isNull() && inValue)
        ApplyWrite(expected, value, attribute);
    const QString wanted = ValueIn(expected, attribute);
    const QByteArray plainBytes = PlainSerialization(expected);
    // Saves plainly and parses again, in memory only. If the value comes back different, the plain
    // bytes would have lost text, and that tells whether the row really needs a reference or a
    // refusal.
    const bool plainKeepsText = ValueIn(Parse(plainBytes), attribute) == wanted;

    {
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
        // A null value means that nothing is written and the document is saved as loaded, which
        // tests characters the file already had.
        if (!value.isNull()) {
            if (where == QLatin1String("attribute"))
                QVERIFY(partner.WriteAttr(QStringLiteral("a"), QStringLiteral("k"), value));
            else if (where == QLatin1String("text"))
                QVERIFY(partner.WriteConfig(QStringLiteral("a"), value));
            else
                QVERIFY(partner.WriteConfig(QStringLiteral("n") + value, QStringLiteral("1")));
        }
        QCOMPARE(partner.Flush(), ok);
        if (!ok) {
            if (inValue) {
                // The fault prevented: a plain save would change the text.
                QVERIFY2(!plainKeepsText, "the plain bytes would have kept the text");
                qInfo("fault: a plain save writes %s, which reads back as \"%s\" instead of "
                      "\"%s\"",
                      plainBytes.toHex().constData(),
                      qPrintable(ValueIn(Parse(plainBytes), attribute)), qPrintable(wanted));
            }
            QVERIFY2(StateOf(file) == before, qPrintable(StateOf(file).describe()));
        }
    } // the destructor fails the same way

    // Checked again outside the block, because the destructor has had its turn at saving since the
    // first check.
    if (!ok) {
        QVERIFY(StateOf(file) == before);
        return;
    }
    const QByteArray bytes = ReadBytes(file);
    // No expected piece means that the encoding can hold the whole text. Then the plain bytes must
    // be right already, and the save has to give exactly these and add no needless references.
    if (written.isEmpty()) {
        QVERIFY(plainKeepsText);
        QCOMPARE(bytes, plainBytes); // exactly the plain bytes
    } else {
        QVERIFY2(bytes.contains(written), bytes.constData());
        if (!plainKeepsText)
            qInfo("fault: a plain save writes %s, which reads back as \"%s\"",
                  plainBytes.toHex().constData(),
                  qPrintable(ValueIn(Parse(plainBytes), attribute)));
    }
    // A new object reads the saved file, so the value comes from the disk. Only text and attribute
    // rows get this far, as the others expect a refusal.
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    QString back;
    if (attribute)
        QVERIFY(reader.ReadAttr(QStringLiteral("a"), QStringLiteral("k"), back));
    else
        QVERIFY(reader.ReadConfig(QStringLiteral("a"), back));
    QCOMPARE(back, wanted);
}

// A second hard link keeps the save in place, where the padding must be a
// space of the file's own encoding: a UTF-16LE byte-order mark is no UTF-32
// one, and a big-endian file stays big-endian.
void tst_XmlPartnerSave::utf16InPlace_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("value");

    // "medium" has 6 characters. "a longer value" has 14 and adds 8 * 2 = 16 bytes in UTF-16,
    // while "s" takes away 5 * 2 = 10. So the file grows in some rows and shrinks in another.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                        "<cfg><a>medium</a></cfg>");
    QStringEncoder withBom(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray littleBom = withBom.encode(text);
    // Made without the WriteBom flag, so the file starts straight with "<" and its byte order has
    // to be found from the bytes themselves.
    const QByteArray little = QStringEncoder(QStringConverter::Utf16LE).encode(text);
    QTest::newRow("UTF-16LE with a byte-order mark, growing") << littleBom << "a longer value";
    QTest::newRow("UTF-16LE with a byte-order mark, shrinking") << littleBom << "s";
    QTest::newRow("UTF-16LE without one, growing") << little << "a longer value";
    QStringEncoder bigWithBom(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16BE with a byte-order mark, growing")
            << QByteArray(bigWithBom.encode(text)) << "a longer value";
}

void tst_XmlPartnerSave::utf16InPlace()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, value);

    const QString file = Path(QStringLiteral("u.xml"));
    QVERIFY(WriteBytes(file, initial));
    QCOMPARE(::link(QFile::encodeName(file).constData(),
                    QFile::encodeName(Path(QStringLiteral("second.xml"))).constData()),
             0);
    const FileState before = StateOf(file);
    {
        // The block ends the object's life before the file is read, so that its destructor's save
        // is covered as well.
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
        QVERIFY(partner.WriteConfig(QStringLiteral("a"), value));
        QVERIFY(partner.Flush());
    }
    // The same inode shows that the save went in place, which is the case under test. After a
    // rename the other checks would say nothing about padding.
    QCOMPARE(StateOf(file).inode, before.inode);
    QCOMPARE(ReadBytes(Path(QStringLiteral("second.xml"))), ReadBytes(file));
    // Plain XML, and the value read back.
    QCOMPARE(Parse(ReadBytes(file)).documentElement().firstChildElement().text(), value);
    XmlPartner reader;
    QVERIFY(reader.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/true));
    QString back;
    QVERIFY(reader.ReadConfig(QStringLiteral("a"), back));
    QCOMPARE(back, value);
}

void tst_XmlPartnerSave::leftoversOnlyOursAndStale_data()
{
    QTest::addColumn<QString>("name");
    // The names of the user's files fit the pattern, so the name alone cannot decide. The time
    // stamp has to match as well before a file counts as one of ours.
    QTest::addColumn<bool>("marked"); // given the time stamp our saves give
    QTest::addColumn<bool>("locked"); // held locked, as a running save holds it
    QTest::addColumn<bool>("removed");

    // A user's own files whose names fit the pattern of ours.
    QTest::newRow("the user's .s.xml.backup.tmp") << ".s.xml.backup.tmp" << false << false << false;
    QTest::newRow("the user's .s.xml.v2.tmp") << ".s.xml.v2.tmp" << false << false << false;
    // Ours: removed once no save holds it.
    QTest::newRow("ours, stale") << ".s.xml.k3x9q.tmp" << true << false << true;
    QTest::newRow("ours, held by a save still running")
            << ".s.xml.k3x9q.tmp" << true << true << false;
    // It has the stamp but lacks the dot in front, so it must stay. Both signs are needed
    // together.
    QTest::newRow("marked, but not a name of ours") << "s.xml.k3x9q.tmp" << true << false << false;
}

void tst_XmlPartnerSave::leftoversOnlyOursAndStale()
{
    QFETCH(QString, name);
    QFETCH(bool, marked);
    QFETCH(bool, locked);
    QFETCH(bool, removed);

    const QString file = Path(QStringLiteral("s.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>old</a></cfg>"));
    const QString other = Path(name);
    // Contents of its own, so that a file that must stay can be checked for having been left
    // unwritten, not only for being there.
    QVERIFY(WriteBytes(other, "<cfg><a>the user's</a></cfg>"));
    QCOMPARE(::chmod(QFile::encodeName(other).constData(), 0644), 0);
    if (marked) {
        // 1971-01-01 00:00:07 UTC, as a save killed half-way leaves it.
        const struct timespec times[2] = { { 31536007, 0 }, { 31536007, 0 } };
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
    }
    // Declared outside the if, so that the file stays open, and with it the lock held, through
    // both passes of the loop.
    QFile holder(other);
    if (locked) {
        QVERIFY(holder.open(QIODevice::ReadOnly));
        // A flock lock belongs to the opened file and not to the process. So the lock also stands
        // against XmlPartner, which opens the file for itself in this same process.
        QCOMPARE(::flock(holder.handle(), LOCK_EX), 0);
    }

    // The first pass saves by rename. The second link is made only in the next pass, on the file
    // which that rename left, and turns the second save into one in place.
    for (const bool inPlace : { false, true }) {
        // Both ways of saving clear away what they may.
        if (inPlace)
            QCOMPARE(::link(QFile::encodeName(file).constData(),
                            QFile::encodeName(Path(QStringLiteral("second.xml"))).constData()),
                     0);
        XmlPartner partner;
        QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
        QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("new")));
        QVERIFY(partner.Flush());
        QCOMPARE(QFileInfo::exists(other), !removed);
        if (!removed)
            QCOMPARE(ReadBytes(other), QByteArray("<cfg><a>the user's</a></cfg>"));
    }
}

// Another program holding the file locked (a save that hangs): the save
// waits its bounded time, then fails, says why, and leaves the file as it was.
void tst_XmlPartnerSave::saveWaitsForALockThenGivesUp()
{
    // Loaded before the lock is taken, so that only the save meets it.
    const QString file = Path(QStringLiteral("s.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>old</a></cfg>"));
    XmlPartner partner;
    QVERIFY(partner.Initialize(file, QStringLiteral("cfg"), /*readOnly=*/false));
    QVERIFY(partner.WriteConfig(QStringLiteral("a"), QStringLiteral("new")));
    const FileState before = StateOf(file);

    // Opened for reading only: that is enough for an exclusive flock and leaves the file's state
    // as it was recorded.
    QFile holder(file);
    QVERIFY(holder.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(holder.handle(), LOCK_EX), 0);
    // Announced before Flush, since Qt Test matches messages as they come. The row fails if the
    // warning is missing, so its wording is checked as well.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                                 "^Not saved: another program has kept .*s\\.xml locked for "
                                 "more than 10 s$")));
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!partner.Flush());
    // The lower bound shows that the save really waited the time its message names. The upper one
    // leaves room for a slow machine but not for an endless wait.
    QVERIFY2(waited.elapsed() >= 10000 && waited.elapsed() < 30000,
             qPrintable(QString::number(waited.elapsed())));
    QVERIFY(StateOf(file) == before);

    // Once it is free, the save goes through.
    holder.close();
    // The failed save must not have dropped the change: the value written before the lock was
    // taken goes to disk now, without being written again.
    QVERIFY(partner.Flush());
    QCOMPARE(Parse(ReadBytes(file)).documentElement().text(), QStringLiteral("new"));
}

// ------------------------------------------- other writers of the same file

namespace {

// "path=value" writes the element's text, "path@attribute=value" an
// attribute; read back the same way.
void Write(XmlPartner &partner, const QString &write)
{
    // "a@k=3" gives the target "a@k" and the value "3", and the target is then split at "@" into
    // path and attribute. A QVERIFY that fails here marks the test as failed but leaves only this
    // function, so the caller goes on.
    const QString target = write.section(QLatin1Char('='), 0, 0);
    const QString value = write.section(QLatin1Char('='), 1);
    if (target.contains(QLatin1Char('@')))
        QVERIFY(partner.WriteAttr(target.section(QLatin1Char('@'), 0, 0),
                                  target.section(QLatin1Char('@'), 1), value));
    else
        QVERIFY(partner.WriteConfig(target, value));
}

// Takes the expected "target=value", reads what the target holds and returns it in the same form.
// The caller can then compare two strings, and a failure shows the setting's name along with its
// value.
QString Read(XmlPartner &partner, const QString &expected)
{
    const QString target = expected.section(QLatin1Char('='), 0, 0);
    QString value;
    if (target.contains(QLatin1Char('@')))
        partner.ReadAttr(target.section(QLatin1Char('@'), 0, 0),
                         target.section(QLatin1Char('@'), 1), value);
    else
        partner.ReadConfig(target, value);
    return target + QLatin1Char('=') + value;
}

} // namespace

void tst_XmlPartnerSave::otherWritersSavesKept_data()
{
    // In the test the first object saves before the second. Where both write one setting, the
    // second's value is expected.
    QTest::addColumn<QStringList>("firstWrites");
    QTest::addColumn<QStringList>("secondWrites");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QStringList>("expected");

    // "c" is written by neither object. It shows that settings nobody touched come through both
    // saves.
    const QStringList both = { QStringLiteral("a=1"), QStringLiteral("b=2"),
                               QStringLiteral("c=kept") };
    QTest::newRow("different settings, renamed over")
            << QStringList { QStringLiteral("a=1") } << QStringList { QStringLiteral("b=2") }
            << false << both;
    QTest::newRow("different settings, in place")
            << QStringList { QStringLiteral("a=1") } << QStringList { QStringLiteral("b=2") }
            << true << both;
    QTest::newRow("one setting: the later save wins")
            << QStringList { QStringLiteral("a=1") } << QStringList { QStringLiteral("a=2") }
            << false << QStringList { QStringLiteral("a=2"), QStringLiteral("b=old") };
    // The second object still holds the old "a" and "b" it loaded. Its save must succeed without
    // putting these back over the first object's values.
    QTest::newRow("nothing written: the other's save kept")
            << QStringList { QStringLiteral("a=1"), QStringLiteral("b=1") } << QStringList {}
            << true << QStringList { QStringLiteral("a=1"), QStringLiteral("b=1") };
    // The file has no "n", so each object makes one of its own. After both saves "x" and "y" must
    // both be found under "n", and the text of "a" must be untouched by the attributes added to
    // it.
    QTest::newRow("attributes and new elements")
            << QStringList { QStringLiteral("n/x=1"), QStringLiteral("a@k=1") }
            << QStringList { QStringLiteral("n/y=2"), QStringLiteral("a@j=2"),
                             QStringLiteral("a@k=3") }
            << false
            << QStringList { QStringLiteral("n/x=1"), QStringLiteral("n/y=2"),
                             QStringLiteral("a@k=3"), QStringLiteral("a@j=2"),
                             QStringLiteral("a=old") };
    // Of three writes to "b" only the last may count, so the value is 4, and the first object's
    // "a" is kept beside it.
    QTest::newRow("last of several writes to one setting")
            << QStringList { QStringLiteral("a=1") }
            << QStringList { QStringLiteral("b=2"), QStringLiteral("b=3"), QStringLiteral("b=4") }
            << false << QStringList { QStringLiteral("a=1"), QStringLiteral("b=4") };
}

void tst_XmlPartnerSave::otherWritersSavesKept()
{
    QFETCH(QStringList, firstWrites);
    QFETCH(QStringList, secondWrites);
    QFETCH(bool, inPlace);
    QFETCH(QStringList, expected);

    const QString file = Path(QStringLiteral("s.xml"));
    QVERIFY(WriteBytes(file, "<cfg><a>old</a><b>old</b><c>kept</c></cfg>"));
    // The second hard link makes both saves go in place instead of by rename.
    if (inPlace)
        QCOMPARE(::link(QFile::encodeName(file).constData(),
                        QFile::encodeName(Path(QStringLiteral("link.xml"))).constData()),
                 0);
    const QString root = QStringLiteral("cfg");
    XmlPartner first;
    XmlPartner second;
    // Both load the file before either of them writes. When the second one saves, its own copy is
    // therefore out of date, which is the case under test.
    QVERIFY(first.Initialize(file, root, /*readOnly=*/false));
    QVERIFY(second.Initialize(file, root, /*readOnly=*/false));
    for (const QString &write : firstWrites)
        Write(first, write);
    for (const QString &write : secondWrites)
        Write(second, write);
    // The order matters: the second object saves over a file that has changed since it loaded it.
    QVERIFY(first.Flush());
    QVERIFY(second.Flush());

    XmlPartner reader;
    QVERIFY(reader.Initialize(file, root, /*readOnly=*/true));
    // Each setting is read twice, from the file by a new object and from the second object's own
    // document. The two could differ if the save merged the other's values into the file but not
    // into memory.
    for (const QString &value : expected) {
        QCOMPARE(Read(reader, value), value);
        // The saver holds what it saved.
        QCOMPARE(Read(second, value), value);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the code that moc makes for this class, which is needed here because the class is declared in a
// .cpp file and not in a header.
QTEST_GUILESS_MAIN(tst_XmlPartnerSave)
#include "tst_xmlpartner_save.moc"
