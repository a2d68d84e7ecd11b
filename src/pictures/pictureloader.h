#ifndef PICTURELOADER_H
#define PICTURELOADER_H

#include "fileidentity.h"

#include <QImage>
#include <QSize>
#include <QString>

// What reading one picture file gave.
struct PictureLoad
{
    enum Outcome {
        NotOpened, // missing, a folder, or not readable
        NotAFile, // a FIFO, a socket or a device: never opened for reading
        UnknownFormat, // no image reader recognises it
        Refused, // impossible structure or too large: never handed to the decoder
        Undecodable, // the decoder failed
        Decoded,
        Unchanged, // the same bytes as the digest given: not decoded again
    };

    Outcome outcome = NotOpened;
    QImage image; // null unless decoded
    // The file opened: the name given, or the name with the format suffix
    // that the image reader found for a name without one.
    QString fileName;
    FileIdentity identity; // of the file opened, taken before reading it
    QSize size; // as its header declares it, when it has one
    QString problem; // the reader's error, or why the file was refused
    qint64 startedNs = 0; // wall-clock time at which reading began
    // A hash of the bytes handed to the decoder: the same bytes decode to
    // the same picture, whatever the file's time stamps say.
    QByteArray digest;
};

// The picture in fileName, decoded as QImage(fileName) decodes it (the
// format detected by the toolkit's reader, a name that cannot be opened tried
// with each format's suffix), with guards before the decoder: only a regular
// file is opened, without ever waiting; a file larger than any picture is
// refused; a PNG file's chunk structure is checked against the file's size,
// and only the chunks that make its pixels reach the decoder; a picture
// whose header declares more pixels than the launcher can show is refused.
// Safe to call from any thread.
//
// With the digest of an earlier load, bytes that hash the same are not
// decoded again: the outcome is Unchanged, without an image.
PictureLoad loadPicture(const QString &fileName, const QByteArray &knownDigest = QByteArray());

// The file loadPicture(fileName) opens: the name itself, or, when that cannot
// be opened, the name with the first format suffix that opens ("logo.png"
// for "logo"). Empty when none opens.
QString pictureFileName(const QString &fileName);

// The most a decoder may allocate for one picture: what a 688 x 419 window
// shows at scale factor 2 (4.4 MiB in 32-bit pixels), with room for 64-bit
// pixels and a margin.
constexpr int pictureAllocationLimitMiB = 16;

// The largest picture file read: twice the above, room for a picture of the
// most pixels allowed stored without compression.
constexpr qint64 pictureFileLimit = qint64(2 * pictureAllocationLimitMiB) << 20;

// Sets the toolkit's image allocation limit to the above, once. Qt 6.4 has
// only the process-wide limit; loadPicture calls this too, but a program that
// reads pictures in other threads calls it before starting them.
void limitPictureAllocation();

#endif // PICTURELOADER_H
