#ifndef XMLTESTSUPPORT_H
#define XMLTESTSUPPORT_H

// Helpers shared by the XmlPartner tests and the hostile settings files test.

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>

class XmlPartner;

namespace XmlTest {

// The document the bytes hold, parsed as XmlPartner parses files
// (namespace processing off).
QDomDocument Parse(const QByteArray &bytes);

// Every entry of the directory, hidden ones included, by name: what a test
// compares before and after to see that nothing was created or left behind.
QStringList EntriesOf(const QString &directory);

// Writes bytes to path (replacing it); false on any failure.
bool WriteBytes(const QString &path, const QByteArray &bytes);

// The whole file, or a null QByteArray when it cannot be read.
QByteArray ReadBytes(const QString &path);

// The bytes that a plain save writes for the document:
// QTextStream set to "UTF-8", QDomNode::save with indentation 4.
QByteArray PlainSerialization(const QDomDocument &document);

// The document as text (QDomDocument::toString, indentation 4), to compare a
// document before and after an operation.
QString DocumentText(const QDomDocument &document);

// What a later run of the program finds after a change: opens file (root
// element root, writable), applies write, saves, closes, opens the file anew
// read-only and reads the element at path, or its attribute when attribute is
// not empty. A null string when the file does not load, write or the save
// fails, or nothing is at path.
QString WriteSaveReopenRead(const QString &file, const QString &root,
                            const std::function<bool(XmlPartner &)> &write, const QString &path,
                            const QString &attribute = QString());

// Identity of a file for "was it touched" checks: content, inode, mtime in
// nanoseconds, mode, owner, group, file type. Follows no symbolic link.
struct FileState
{
    bool exists = false;
    QByteArray bytes;
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    unsigned mode = 0; // full st_mode (type and permission bits)
    unsigned uid = 0;
    unsigned gid = 0;
    bool operator==(const FileState &other) const;
    bool operator!=(const FileState &other) const { return !(*this == other); }
    QString describe() const;
};
FileState StateOf(const QString &path);

// Sets the file's modification time one day into the past, so a rewrite
// shows however coarse the clock is.
bool AgeFile(const QString &path);

// The process's umask (read without changing it for long).
unsigned CurrentUmask();

} // namespace XmlTest

#endif // XMLTESTSUPPORT_H
