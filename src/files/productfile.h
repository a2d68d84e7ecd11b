#ifndef PRODUCTFILE_H
#define PRODUCTFILE_H

#include <QByteArray>
#include <QString>

// A file of a product folder, opened for reading only when it is a regular
// file no larger than a limit. Opening never waits: a FIFO without a writer,
// a socket or a device would keep a plain open() or read() waiting for ever
// (or, like /dev/zero, feed it without end), so the type is checked before
// and after a non-blocking open, and such a file is treated as one that
// cannot be read.
class ProductFile
{
public:
    enum class Kind {
        Missing,
        NotReadable, // there, but open() or stat() fails
        Folder,
        Fifo,
        Socket,
        Device,
        Link, // a symbolic link to nothing of the above (a loop)
        TooLarge,
        Regular, // open, within the limit
    };

    static ProductFile open(const QString &path, qint64 sizeLimit);

    ProductFile(ProductFile &&other) noexcept;
    ProductFile &operator=(ProductFile &&other) noexcept;
    ProductFile(const ProductFile &) = delete;
    ProductFile &operator=(const ProductFile &) = delete;
    ~ProductFile();

    Kind kind() const { return fileKind; }
    bool isOpen() const { return fileKind == Kind::Regular; }
    // Open only while isOpen(); the object keeps it, in blocking mode.
    int descriptor() const { return fd; }
    qint64 size() const { return fileSize; }
    qint64 limit() const { return sizeLimit; }

    // Every byte from the start, at most the limit: a file that has grown
    // past it since it was opened gives false, as does a read error.
    bool readAll(QByteArray &bytes) const;

    // What keeps the file from being read, after its name: "is a FIFO, not a
    // file", "is 3 MiB, larger than any such file (at most 1 MiB)". Empty
    // for an open file.
    QString problem() const;

    // "57-byte", "12 KiB", "3 MiB".
    static QString bytesText(qint64 bytes);

private:
    ProductFile() = default;

    Kind fileKind = Kind::Missing;
    int fd = -1;
    qint64 fileSize = -1;
    qint64 sizeLimit = 0;
    QString error; // the system's words for NotReadable
};

// Reads a whole product file of at most sizeLimit bytes; empty when it
// cannot be read for any of the reasons above.
QByteArray readProductFile(const QString &path, qint64 sizeLimit);

#endif // PRODUCTFILE_H
