#ifndef XMLFILESAVE_P_H
#define XMLFILESAVE_P_H

// Private helpers of XmlPartner: how a settings file is written. Not part of
// the library's interface.

#include <QByteArray>
#include <QString>

namespace XmlSettingsIo {

// True when the file named by path may be written in place: it is a regular
// file and opens for writing without being changed. A FIFO, socket or device
// is never opened.
bool canOpenForWriting(const QString &path);

// Saves bytes into the file named by path as a careful editor does.
//
// A symbolic link is written through to its final target, which must be a
// regular file or missing; anything else is refused, as is an existing file
// that does not open for writing. Temporary files that an earlier save of the
// same file left behind (killed half-way) are removed first.
//
// A missing file, and a regular file with one link whose owner, group,
// extended attributes and access control lists a new file can be given, is
// replaced through a temporary file in its directory: private from its first
// byte, written, flushed to disk, given the old file's mode, renamed over the
// old name and the directory flushed too, so that at every moment the name
// holds the old or the new document, whole.
//
// Every other file (a second hard link, another user's file, a directory where
// no file can be made, a name the rename cannot replace such as a bind mount)
// is overwritten in place, keeping its inode and all that hangs on it, in an
// order where every moment leaves the old or the new document followed at
// most by white space, which XML allows after the root element: a file whose
// old bytes cannot be read is not written in place at all.
//
// Returns false on any failure, with the old file's bytes as they were.
bool saveFile(const QString &path, const QByteArray &bytes);

// "is a FIFO, not a regular file": what a file of that mode is.
QString describeNotRegular(unsigned mode);

enum class Creation { Created, AlreadyThere, Failed };

// Creates the file named by path holding bytes, whole or not at all, and only
// if there is no file there: one that appears meanwhile is left untouched
// (AlreadyThere). The new file gets the mode a new file gets from the umask.
// On failure, errorNumber tells why.
Creation createFile(const QString &path, const QByteArray &bytes, int &errorNumber);

} // namespace XmlSettingsIo

#endif // XMLFILESAVE_P_H
