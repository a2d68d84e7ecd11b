/*
 * Gives the tests a way to write, read and compare files and XML documents, and to tell whether a
 * file was touched. StateOf takes a snapshot that FileState compares or prints; taken before and
 * after an operation, two of them show a rewrite. Null and empty results are kept apart
 * throughout: null means failure, empty means there was a value with nothing in it.
 */
#include "xmltestsupport.h"

#include "xmlpartner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace XmlTest {

QDomDocument Parse(const QByteArray &bytes)
{
    QDomDocument document;
    document.setContent(bytes, false);
    return document;
}

QStringList EntriesOf(const QString &directory)
{
    return QDir(directory).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The write may only fill QFile's buffer, so the flush is what brings a disk error to light.
    return file.write(bytes) == bytes.size() && file.flush();
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    // An empty file must not look like one that could not be read.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

QByteArray PlainSerialization(const QDomDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    stream.setEncoding(QStringConverter::Utf8);
    document.save(stream, 4);
    // Without this, text still held by the stream would be missing from the buffer.
    stream.flush();
    return buffer.data();
}

QString DocumentText(const QDomDocument &document)
{
    return document.toString(4);
}

QString WriteSaveReopenRead(const QString &file, const QString &root,
                            const std::function<bool(XmlPartner &)> &write, const QString &path,
                            const QString &attribute)
{
    {
        // This block destroys the writer before the reader opens the file.
        XmlPartner partner;
        if (!partner.Initialize(file, root, /*readOnly=*/false) || !write(partner)
            || !partner.Flush())
            return QString();
    }
    XmlPartner reader;
    if (!reader.Initialize(file, root, /*readOnly=*/true))
        return QString();
    QString value;
    const bool found = attribute.isEmpty() ? reader.ReadConfig(path, value)
                                           : reader.ReadAttr(path, attribute, value);
    if (!found)
        return QString();
    return value.isNull() ? QStringLiteral("") : value;
}

bool FileState::operator==(const FileState &other) const
{
    return exists == other.exists && bytes == other.bytes && inode == other.inode
            && mtimeNs == other.mtimeNs && mode == other.mode && uid == other.uid
            && gid == other.gid;
}

QString FileState::describe() const
{
    if (!exists)
        return QStringLiteral("(no file)");
    return QStringLiteral("mode %1 uid %2 gid %3 inode %4 mtime %5 bytes %6")
            .arg(QString::number(mode, 8))
            .arg(uid)
            .arg(gid)
            .arg(inode)
            .arg(mtimeNs)
            .arg(QString::fromLatin1(bytes.toHex()));
}

FileState StateOf(const QString &path)
{
    FileState state;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.exists = true;
    state.inode = st.st_ino;
    // 2 s and 5 ns give 2000000005.
    state.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.mode = st.st_mode;
    state.uid = st.st_uid;
    state.gid = st.st_gid;
    // Other types are not opened: a link would be followed and a FIFO could block.
    if (S_ISREG(st.st_mode))
        state.bytes = ReadBytes(path);
    return state;
}

bool AgeFile(const QString &path)
{
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 86400;
    // Index 0 is the access time, index 1 the modification time; both move back.
    times[1] = times[0];
    return ::lutimes(QFile::encodeName(path).constData(), times) == 0;
}

unsigned CurrentUmask()
{
    // The mask can only be read by setting one, so it is briefly 0 for the whole process.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return unsigned(mask);
}

} // namespace XmlTest
