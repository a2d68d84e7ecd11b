#ifndef XMLFILESAVE_P_H
#define XMLFILESAVE_P_H

// Private helpers of XmlPartner: how a settings file is written. Not part of
// the library's interface.

#include <QByteArray>
#include <QString>

#include <functional>

namespace XmlSettingsIo {

// True when the file named by path may be written in place: it is a regular
// file and opens for writing without being changed. A FIFO, socket or device
// is never opened.
bool canOpenForWriting(const QString &path);

// How long a save waits for another save or a reader of the same file to
// finish, and a reader for a save, before giving up.
constexpr int saveLockWaitMs = 10000;
constexpr int readLockWaitMs = 2000;

// Takes flock(operation) on fd (LOCK_SH or LOCK_EX), waiting at most that
// long. False when the time ran out or the file cannot be locked.
bool lockWithin(int fd, int operation, int milliseconds);

// Saves bytes into the file named by path as a careful editor does.
//
// The save holds an exclusive lock (flock) on the existing file throughout,
// so saves of one file, from any process, follow one another, and readers
// that take a shared lock see one whole save or the other. It waits for the
// lock at most saveLockWaitMs, then fails with the reason.
//
// A symbolic link is written through to its final target, which must be a
// regular file or missing; anything else is refused, as is an existing file
// that does not open for writing. Temporary files that an earlier save of the
// same file left behind (killed half-way) are removed first: only files with
// the mark our saves give them, and that no running save holds locked.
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
// is overwritten in place, keeping its inode and all that hangs on it, in
// steps flushed one after the other, between which the file holds the old or
// the new document followed at most by white space and a comment, which XML
// allows after the root element; a cut inside a write leaves a journal from
// which loading recovers one of the two (xmlsavejournal_p.h). A file whose
// old bytes cannot be read is not written in place at all.
//
// Returns false on any failure, with the old file's bytes as they were, and
// the reason in reason where there is more to say than that the file could
// not be written.
bool saveFile(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// What a save writes, decided once it holds the lock: from current, what the
// file holds then (null when there is no file yet or it cannot be read), into
// bytes. False abandons the save.
using SaveContent = std::function<bool(const QByteArray *current, QByteArray &bytes)>;

// As above, with the bytes given by content under the lock, so that a save
// can take in what another writer saved since this one read the file.
bool saveFile(const QString &path, const SaveContent &content, QString *reason = nullptr);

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
