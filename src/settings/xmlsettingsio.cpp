#include "xmlsettingsio_p.h"

#include <QDomNode>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

#include <charconv>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace XmlSettingsIo {

QString FormatDouble(double value)
{
    // std::to_chars in general form is defined as printf's %g in the C
    // locale. QString::arg(double) differs from it for negative zero ("0"
    // instead of "-0") and for exact decimal ties (it rounds half up where
    // the C library rounds half to even: 4913965 is "4.91396e+06").
    char buffer[64];
    const std::to_chars_result result = std::to_chars(
        buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (result.ec != std::errc())
        return QString::number(value, 'g', 6);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

bool IsXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Ask the parser that reads the files: a name is good when an empty
    // element of that name parses and comes back with exactly that name.
    QDomDocument probe;
    if (!probe.setContent(QLatin1Char('<') + name + QLatin1String("/>"), false))
        return false;
    return probe.documentElement().tagName() == name;
}

namespace {

// The encoding named by the document's XML declaration, found as the
// toolkit's serializer finds it; empty when there is none.
QByteArray DeclaredEncoding(const QDomDocument &document)
{
    const QDomNode first = document.firstChild();
    if (!first.isProcessingInstruction() || first.nodeName() != QLatin1String("xml"))
        return QByteArray();
    static const QRegularExpression encodingAttr(
        QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
    const QRegularExpressionMatch match = encodingAttr.match(first.nodeValue());
    QString name = match.captured(3);
    if (name.isEmpty())
        name = match.captured(5);
    return name.toLatin1();
}

} // namespace

bool SerializeDocument(const QDomDocument &document, QByteArray &bytes)
{
    // Serialize once to text; the serializer sets the stream's encoding to the
    // one it would write the file in (UTF-8 unless the declaration names one
    // that it supports), and that encoder turns the text into the very bytes
    // that a QTextStream on the file would write.
    QString text;
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    {
        QTextStream stream(&text);
        stream.setEncoding(QStringConverter::Utf8);
        document.save(stream, 4);
        stream.flush();
        encoding = stream.encoding();
    }
    QStringEncoder encoder(encoding);
    QByteArray encoded = encoder.encode(text);
    if (encoder.hasError())
        return false; // a character became "?"

    // The file must read back as the same text in the encoding that its
    // declaration names (that is what the parser will decode it with).
    QByteArray declared = DeclaredEncoding(document);
    if (declared.isEmpty())
        declared = "UTF-8";
    QStringDecoder decoder(declared.constData());
    if (!decoder.isValid())
        return false;
    const QString readBack = decoder.decode(encoded);
    if (decoder.hasError() || readBack != text)
        return false;

    bytes = encoded;
    return true;
}

bool CanOpenForWriting(const QString &path)
{
#ifdef Q_OS_UNIX
    // No truncation, no creation; O_NONBLOCK so that a FIFO without a reader
    // fails at once instead of blocking.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#else
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
#endif
}

bool SaveFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;

    // Write through symbolic links: the link stays, its final target is
    // replaced.
    QString target = path;
    for (int hops = 0;; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        if (hops == 40)
            return false; // a loop of links
        target = info.symLinkTarget();
        if (target.isEmpty())
            return false;
    }

#ifdef Q_OS_UNIX
    const QByteArray encodedTarget = QFile::encodeName(target);
    struct stat old;
    bool exists = true;
    if (::stat(encodedTarget.constData(), &old) != 0) {
        if (errno != ENOENT)
            return false;
        exists = false;
    } else if (!S_ISREG(old.st_mode)) {
        return false; // a directory, device, FIFO or socket is never replaced
    }
#endif

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    bool ok = true;
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    if (exists) {
        // QSaveFile copies the permission bits but not the owner and group;
        // the temporary file belongs to this process's user.
        struct stat fresh;
        if (::fstat(fd, &fresh) != 0)
            ok = false;
        else if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)
                 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            ok = false;
        if (ok && ::fchmod(fd, old.st_mode & 07777) != 0)
            ok = false;
    }
    // A new file keeps the mode the temporary file was created with: 0666
    // masked by the umask (QSaveFile creates new files so).
#endif

    if (ok && file.write(bytes) != bytes.size())
        ok = false;
    // On a full disk commit() alone may report success and leave an empty
    // file: push the buffer out and check for errors before committing.
    if (ok && !file.flush())
        ok = false;
    if (ok && file.error() != QFileDevice::NoError)
        ok = false;
#ifdef Q_OS_UNIX
    if (ok && ::fsync(fd) != 0)
        ok = false;
#endif
    if (!ok) {
        file.cancelWriting();
        file.commit(); // removes the temporary file; the old file stays
        return false;
    }
    return file.commit();
}

} // namespace XmlSettingsIo
