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
        UnknownFormat, // no image reader recognises it
        Refused, // impossible structure or too large: never handed to the decoder
        Undecodable, // the decoder failed
        Decoded,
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
};

// The picture in fileName, read exactly as QImage(fileName) reads it (the
// format detected by the toolkit's reader, a name without suffix tried with
// each format's suffix), with two guards before the decoder: a PNG file's
// chunk structure is checked against the file's size, and a picture whose
// header declares more pixels than the launcher can show is refused. Safe
// to call from any thread.
PictureLoad loadPicture(const QString &fileName);

// The most a decoder may allocate for one picture: what a 688 x 419 window
// shows at scale factor 2 (4.4 MiB in 32-bit pixels), with room for 64-bit
// pixels and a margin.
constexpr int pictureAllocationLimitMiB = 16;

// Sets the toolkit's image allocation limit to the above, once. Qt 6.4 has
// only the process-wide limit; loadPicture calls this too, but a program that
// reads pictures in other threads calls it before starting them.
void limitPictureAllocation();

#endif // PICTURELOADER_H
