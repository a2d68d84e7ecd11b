#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QString>

#include <QtGlobal>

// What tells one state of a file from another without reading it: device,
// inode, size, and modification and change times to the nanosecond. A file
// replaced or written to gets a different identity (the change time moves
// even when the size and modification time are put back).
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool regularFile = false;

    // A null identity when the file cannot be stat'ed.
    static FileIdentity ofPath(const QString &path);
    static FileIdentity ofDescriptor(int descriptor);

    bool isNull() const { return size < 0; }
    // The later of the two times, in nanoseconds since the epoch.
    qint64 lastChangeNs() const { return qMax(modifiedNs, changedNs); }

    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size
                && a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs
                && a.regularFile == b.regularFile;
    }
    friend bool operator!=(const FileIdentity &a, const FileIdentity &b) { return !(a == b); }
};

#endif // FILEIDENTITY_H
