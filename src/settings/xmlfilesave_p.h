#ifndef XMLFILESAVE_P_H
#define XMLFILESAVE_P_H

// Private helpers of XmlPartner: how a settings file is written. Not part of
// the library's interface.

#include <QByteArray>
#include <QString>

namespace XmlSettingsIo {

// True when the file named by path may be written in place: it exists and
// opens for writing without being changed (and without blocking on a FIFO).
bool canOpenForWriting(const QString &path);

// Saves bytes into the file named by path as a careful editor does.
//
// A symbolic link is written through to its final target, which must be a
// regular file or missing; anything else is refused, as is an existing file
// that does not open for writing.
//
// A missing file, and a regular file with one link whose owner, group,
// extended attributes and access control lists a new file can be given, is
// replaced through a temporary file in its directory: written, flushed to
// disk, renamed over the old name and the directory flushed too, so that at
// every moment the name holds the old or the new document, whole.
//
// Every other writable file (a second hard link, another user's file, a
// directory where no file can be made) is overwritten in place, keeping its
// inode and all that hangs on it: the new size is reserved first, so that a
// full disk fails before anything is written; then the bytes are written from
// the start, flushed to disk and the file cut to their length.
//
// Returns false on any failure, with the old file's bytes as they were.
bool saveFile(const QString &path, const QByteArray &bytes);

} // namespace XmlSettingsIo

#endif // XMLFILESAVE_P_H
