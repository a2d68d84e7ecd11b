/*
 * Opens a path as a regular file within a size limit and gives out its bytes, or a phrase saying
 * what is wrong. ProductFile::open() goes through stat(), a non-blocking open and fstat(); every
 * early exit leaves fd at -1, the state in which readAll() returns false. The object owns the
 * descriptor: a move passes it on and the destructor closes it. readProductFile() does all of this
 * in one call.
 */
#include "productfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ProductFile::Kind kindOf(mode_t mode)
{
    using Kind = ProductFile::Kind;
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Fifo;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    return Kind::Link;
}

// A link whose target is gone makes stat() fail with ENOENT, so it counts as missing; Link is left
// for ELOOP, too many links in a row.
ProductFile::Kind kindOfError(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return ProductFile::Kind::Missing;
    if (error == ELOOP)
        return ProductFile::Kind::Link;
    return ProductFile::Kind::NotReadable;
}

} // namespace

ProductFile ProductFile::open(const QString &path, qint64 sizeLimit)
{
    ProductFile file;
    file.sizeLimit = sizeLimit;
    const QByteArray name = QFile::encodeName(path);

    // Looked at before opening, so that no device is ever opened.
    struct stat status;
    if (::stat(name.constData(), &status) != 0) {
        file.fileKind = kindOfError(errno);
        file.error = QString::fromLocal8Bit(std::strerror(errno));
        return file;
    }
    file.fileKind = kindOf(status.st_mode);
    if (file.fileKind != Kind::Regular)
        return file;

    // Replaced by a FIFO in between, the file still opens at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.fileKind = kindOfError(errno);
        file.error = QString::fromLocal8Bit(std::strerror(errno));
        return file;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        file.fileKind = kindOf(status.st_mode);
        ::close(fd);
        return file;
    }
    file.fileSize = qint64(status.st_size);
    // Measured on the open descriptor, not on what the path names by now. A size equal to the
    // limit still passes.
    if (file.fileSize > sizeLimit) {
        file.fileKind = Kind::TooLarge;
        ::close(fd);
        return file;
    }
    // A regular file never blocks; readers that take the descriptor expect
    // the usual mode.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd = fd;
    return file;
}

ProductFile::ProductFile(ProductFile &&other) noexcept
    : fileKind(other.fileKind),
      fd(other.fd),
      fileSize(other.fileSize),
      sizeLimit(other.sizeLimit),
      error(std::move(other.error))
{
    // Otherwise both objects would close the same number, the second time perhaps a file opened
    // since.
    other.fd = -1;
}

ProductFile &ProductFile::operator=(ProductFile &&other) noexcept
{
    // In a self-assignment, closing first would lose the descriptor about to be taken over.
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fileKind = other.fileKind;
        fd = other.fd;
        fileSize = other.fileSize;
        sizeLimit = other.sizeLimit;
        error = std::move(other.error);
        other.fd = -1;
    }
    return *this;
}

ProductFile::~ProductFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool ProductFile::readAll(QByteArray &bytes) const
{
    bytes.clear();
    if (fd < 0)
        return false;
    // One byte more than the limit tells a file that grew past it.
    QByteArray buffer(qsizetype(qMin(fileSize, sizeLimit) + 1), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == buffer.size()) {
            if (done > sizeLimit)
                return false;
            // Doubles up to one byte past the limit: with a limit of 100, 11 bytes become 22, and
            // 88 become 101. The buffer grows each time, so pread() is not asked for 0 bytes,
            // whose result of 0 would pass for the end of the file.
            buffer.resize(qsizetype(qMin(done * 2, sizeLimit + 1)));
        }
        // The explicit offset leaves the descriptor's own position alone, so a second call starts
        // from the first byte again.
        const ssize_t got =
                ::pread(fd, buffer.data() + done, size_t(buffer.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    buffer.truncate(qsizetype(done));
    bytes = std::move(buffer);
    return true;
}

QString ProductFile::problem() const
{
    switch (fileKind) {
    case Kind::Missing:
        return QStringLiteral("is missing");
    case Kind::NotReadable:
        return QStringLiteral("cannot be read (%1)").arg(error);
    case Kind::Folder:
        return QStringLiteral("is a folder, not a file");
    case Kind::Fifo:
        return QStringLiteral("is a FIFO, not a file");
    case Kind::Socket:
        return QStringLiteral("is a socket, not a file");
    case Kind::Device:
        return QStringLiteral("is a device, not a file");
    case Kind::Link:
        return QStringLiteral("is a link that leads to no file");
    case Kind::TooLarge:
        return QStringLiteral("is %1, larger than any such file (at most %2)")
                .arg(bytesText(fileSize), bytesText(sizeLimit));
    case Kind::Regular:
        break;
    }
    return QString();
}

QString ProductFile::bytesText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1-byte").arg(bytes);
    const char *const units[] = { "KiB", "MiB", "GiB", "TiB" };
    double value = double(bytes) / 1024;
    int unit = 0;
    // Compared with 1023.5 because of the rounding below: 1023.5 KiB would show as 1024 KiB, so it
    // becomes 1 MiB. 1536 bytes are 1.5 and show as 2 KiB.
    while (value >= 1023.5 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(qRound64(value)).arg(QLatin1String(units[unit]));
}

QByteArray readProductFile(const QString &path, qint64 sizeLimit)
{
    QByteArray bytes;
    // An empty file gives the same empty result as a failure.
    if (!ProductFile::open(path, sizeLimit).readAll(bytes))
        return QByteArray();
    return bytes;
}
