#include "xmlpartner.h"

#include "settingslog.h"
#include "xmlelementindex_p.h"
#include "xmlfilesave_p.h"
#include "xmlsavejournal_p.h"
#include "xmlsettingsio_p.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString textOf(unsigned int value)
{
    return QStringLiteral("%1").arg(value);
}
QString textOf(int value)
{
    return QStringLiteral("%1").arg(value);
}
QString textOf(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
QString textOf(double value)
{
    return XmlSettingsIo::formatDouble(value);
}

// "a/b.c" names the same element as "a.b.c"; empty segments are kept.
QStringList segmentsOf(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('.'));
    return path.split(QLatin1Char('.'), Qt::KeepEmptyParts);
}

bool boolOf(const QString &text)
{
    return text.toUInt(nullptr, 10) != 0;
}

// True when every name can become an element that is read back as such.
bool canCreateChain(const QStringList &names)
{
    for (const QString &name : names) {
        if (!XmlSettingsIo::isXmlName(name))
            return false;
    }
    return true;
}

// What a save in place that was cut short left in file, of which bytes were
// read: only a file whose last bytes end as a whole journal is read whole
// for it, when bytes stopped short of its end.
XmlSettingsIo::Recovered recoverInterruptedSave(QFile &file, QByteArray &bytes,
                                                QByteArray &document)
{
    const int fd = file.handle();
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > bytes.size()) {
        const qint64 tailSize = qMin<qint64>(st.st_size, 4096);
        QByteArray tail(qsizetype(tailSize), Qt::Uninitialized);
        if (::pread(fd, tail.data(), size_t(tailSize), off_t(st.st_size - tailSize)) == tailSize
            && XmlSettingsIo::endsLikeJournal(tail)) {
            QByteArray whole(qsizetype(st.st_size), Qt::Uninitialized);
            if (::pread(fd, whole.data(), size_t(whole.size()), 0) == st.st_size)
                bytes = whole;
        }
    }
    return XmlSettingsIo::recoverInterruptedSave(bytes, document);
}

// Parses a document recovered from a save cut short, held to the same depth
// bound as a file.
bool parseRecovered(const QByteArray &bytes, QDomDocument &into)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QByteArray read;
    qint64 line = 0;
    qint64 column = 0;
    QString errorText;
    return buffer.open(QIODevice::ReadOnly)
            && XmlSettingsIo::readNotTooDeep(buffer, read, line, column)
            && XmlSettingsIo::parseSettings(read, into, errorText, line, column);
}

// Parses the bytes of a settings file, of which recovery and recovered tell
// what a save cut short left in them: the document it was saving when its
// journal is whole, else the file as it is, else the document it was
// replacing. loadedFrom says which one was parsed.
bool parseSettingsFile(const QByteArray &bytes, XmlSettingsIo::Recovered recovery,
                       const QByteArray &recovered, QDomDocument &into,
                       XmlSettingsIo::Recovered &loadedFrom, QString &errorText, qint64 &line,
                       qint64 &column)
{
    using XmlSettingsIo::Recovered;
    loadedFrom = Recovered::NewDocument;
    if (recovery == Recovered::NewDocument && parseRecovered(recovered, into))
        return true;
    loadedFrom = Recovered::Nothing;
    if (XmlSettingsIo::parseSettings(bytes, into, errorText, line, column))
        return true;
    loadedFrom = Recovered::OldDocument;
    QDomDocument old;
    if (recovery != Recovered::OldDocument || !parseRecovered(recovered, old))
        return false;
    into = old;
    return true;
}

// The element's text becomes value.
void setText(QDomElement element, const QString &value)
{
    QDomNode first = element.firstChild();
    if (first.isCDATASection() && value.contains(QLatin1String("]]>")))
        element.replaceChild(element.ownerDocument().createTextNode(value),
                             first); // CDATA cannot hold "]]>"
    else if (first.isText()) // a CDATA section counts as text
        first.setNodeValue(value);
    else
        element.appendChild(element.ownerDocument().createTextNode(value));
}

} // namespace

XmlPartner::XmlPartner() : readIndex(std::make_unique<XmlElementIndex>()) { }

XmlPartner::~XmlPartner()
{
    if (loaded)
        Flush();
}

bool XmlPartner::Initialize(QString fileName, QString rootName, bool readOnly)
{
    // Every call starts unloaded: a call that fails never leaves the object
    // ready to save over the file it failed to load.
    loaded = false;
    documentOfFile = false;
    readIndex->clear();
    settingsFile = fileName;
    openedReadOnly = readOnly;
    verdict = XmlLoadVerdict();
    verdict.expectedRoot = rootName;
    fileBytes.clear();
    writesSinceSave.clear();

    // A file that appears between the look and the creation is loaded, never
    // replaced: hence a second round.
    for (int round = 0; round < 2; ++round) {
        QFile file;
        QString notRegular;
        QString openError;
        if (openForReading(fileName, file, notRegular, openError))
            return load(file, rootName);

        // There, but not readable, or no regular file (a FIFO would block the
        // read, a device would not end): neither replaced nor created anew. A
        // dangling symbolic link is no file: its target is created, through
        // the link.
        const bool exists = !notRegular.isEmpty() || QFileInfo::exists(fileName);
        if (readOnly || exists) {
            verdict.kind =
                    exists ? XmlLoadVerdict::Kind::NotReadable : XmlLoadVerdict::Kind::Missing;
            if (exists)
                verdict.message = notRegular.isEmpty() ? openError : notRegular;
            return false;
        }
        if (create(rootName))
            return true;
        if (verdict.kind == XmlLoadVerdict::Kind::NotCreated)
            return false;
    }
    verdict.kind = XmlLoadVerdict::Kind::NotCreated;
    verdict.message = QStringLiteral("another program keeps making and removing the file");
    return false;
}

// Opens the file for reading without blocking: only a regular file is read.
// For anything else, false with notRegular saying what it is; when it does
// not open, false with openError saying why. The file comes with a shared
// lock, so that a save of it is not read half-way: waited for a bounded time,
// then read all the same (what a save cut short leaves is recovered anyway).
bool XmlPartner::openForReading(const QString &fileName, QFile &file, QString &notRegular,
                                QString &openError)
{
    const QByteArray encoded = QFile::encodeName(fileName);
    for (int round = 0;; ++round) {
        const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (fd < 0) {
            const int error = errno;
            // A socket does not open at all.
            if (::stat(encoded.constData(), &st) == 0 && !S_ISREG(st.st_mode))
                notRegular = XmlSettingsIo::describeNotRegular(st.st_mode);
            else
                openError = qt_error_string(error);
            return false;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            notRegular = XmlSettingsIo::describeNotRegular(st.st_mode);
            ::close(fd);
            return false;
        }
        if (!XmlSettingsIo::lockWithin(fd, LOCK_SH, XmlSettingsIo::readLockWaitMs))
            qCDebug(lcSettings).noquote()
                    << QStringLiteral("%1 is locked by a save; read all the same").arg(fileName);
        // A save that renamed its file over the name while this waited: the
        // file that has the name now.
        struct stat named;
        if (round < 3 && ::stat(encoded.constData(), &named) == 0
            && (named.st_dev != st.st_dev || named.st_ino != st.st_ino)) {
            ::close(fd);
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // Unbuffered: the reading below goes in large chunks of its own.
        return file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                         QFileDevice::AutoCloseHandle);
    }
}

bool XmlPartner::load(QFile &file, const QString &rootName)
{
    QByteArray bytes;
    qint64 deepLine = 0;
    qint64 deepColumn = 0;
    if (!XmlSettingsIo::readNotTooDeep(file, bytes, deepLine, deepColumn)) {
        // Refused before the document is built: building and saving such a
        // document costs time and stack in proportion to its depth.
        document = QDomDocument();
        verdict.kind = XmlLoadVerdict::Kind::NestedTooDeep;
        verdict.line = deepLine;
        verdict.column = deepColumn;
        verdict.message = QStringLiteral("elements nested deeper than %1 levels")
                                  .arg(XmlSettingsIo::MaxNestingDepth);
        qCDebug(lcSettings).noquote() << QStringLiteral("Parse error at line(%1), column(%2)")
                                                 .arg(deepLine)
                                                 .arg(deepColumn);
        qCDebug(lcSettings).noquote() << QStringLiteral("Err Info: %1").arg(verdict.message);
        return false;
    }
    QString errorText;
    qint64 line = 0;
    qint64 column = 0;
    // A save in place that was cut short: the old or the new document.
    QByteArray recovered;
    const XmlSettingsIo::Recovered recovery = recoverInterruptedSave(file, bytes, recovered);
    XmlSettingsIo::Recovered loadedFrom;
    const bool parsed = parseSettingsFile(bytes, recovery, recovered, document, loadedFrom,
                                          errorText, line, column);
    if (parsed && loadedFrom != XmlSettingsIo::Recovered::Nothing)
        qCDebug(lcSettings).noquote()
                << QStringLiteral("%1: a save was cut short; loaded the document it was %2")
                           .arg(settingsFile,
                                loadedFrom == XmlSettingsIo::Recovered::NewDocument
                                        ? QStringLiteral("saving")
                                        : QStringLiteral("replacing"));
    if (!parsed) {
        verdict.kind = XmlLoadVerdict::Kind::ParseError;
        verdict.line = line;
        verdict.column = column;
        verdict.message = errorText;
        qCDebug(lcSettings).noquote()
                << QStringLiteral("Parse error at line(%1), column(%2)").arg(line).arg(column);
        qCDebug(lcSettings).noquote() << QStringLiteral("Err Info: %1").arg(errorText);
        return false;
    }
    const QDomElement root = document.documentElement();
    verdict.foundRoot = root.tagName();
    if (root.isNull() || root.tagName() != rootName) {
        verdict.kind = XmlLoadVerdict::Kind::OtherRoot;
        return false;
    }
    verdict.kind = XmlLoadVerdict::Kind::Opened;
    fileBytes = bytes;
    documentOfFile = true;
    loaded = true;
    return true;
}

// Creates the missing settings file holding the skeleton, only if there is
// still no file there. False with the verdict NotCreated on failure, and
// false with the verdict untouched when a file appeared meanwhile.
bool XmlPartner::create(const QString &rootName)
{
    QDomDocument skeleton;
    QByteArray bytes;
    if (!skeletonOf(rootName, skeleton)) {
        verdict.kind = XmlLoadVerdict::Kind::NotCreated;
        verdict.message =
                QStringLiteral("\"%1\" is no XML name for the root element").arg(rootName);
        return false;
    }
    if (!XmlSettingsIo::serializeDocument(skeleton, bytes)) {
        verdict.kind = XmlLoadVerdict::Kind::NotCreated;
        verdict.message = QStringLiteral("the new file could not be written");
        return false;
    }
    int error = 0;
    switch (XmlSettingsIo::createFile(settingsFile, bytes, error)) {
    case XmlSettingsIo::Creation::Created:
        break;
    case XmlSettingsIo::Creation::AlreadyThere:
        return false;
    case XmlSettingsIo::Creation::Failed:
        verdict.kind = XmlLoadVerdict::Kind::NotCreated;
        verdict.message = qt_error_string(error);
        return false;
    }
    document = skeleton;
    fileBytes = bytes;
    documentOfFile = true;
    verdict.kind = XmlLoadVerdict::Kind::Created;
    verdict.foundRoot = rootName;
    loaded = true;
    return true;
}

bool XmlPartner::ReInitialize(QString fileName, QString rootName)
{
    // An existing file must take the skeleton; a FIFO or device never does.
    if ((QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink())
        && !XmlSettingsIo::canOpenForWriting(fileName))
        return false;
    QDomDocument skeleton;
    if (!skeletonOf(rootName, skeleton))
        return false; // the document stays as it was
    // The skeleton goes to the file named here, and only there; the object
    // takes it on only once it is saved.
    QByteArray bytes;
    if (!openedReadOnly
        && (!XmlSettingsIo::serializeDocument(skeleton, bytes)
            || !XmlSettingsIo::saveFile(fileName, bytes)))
        return false;
    document = skeleton;
    fileBytes = bytes;
    writesSinceSave.clear();
    settingsFile = fileName;
    documentOfFile = true;
    readIndex->clear();
    return true;
}

// The XML declaration and an empty root element of that name. False when the
// name is no XML name.
bool XmlPartner::skeletonOf(const QString &rootName, QDomDocument &skeleton)
{
    const QString root = QStringLiteral("<%1/>").arg(rootName);
    const QString text =
            QStringLiteral("%1\r\n%2")
                    .arg(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), root);
    QDomDocument parsed;
    if (!parsed.setContent(text, false))
        return false;
    // "a b='1'" parses too, as an element named "a".
    if (parsed.documentElement().tagName() != rootName)
        return false;
    skeleton = parsed;
    return true;
}

bool XmlPartner::Flush()
{
    // Only a document loaded from the file or made for it: never one that
    // failed to load, nor one that came from another file.
    if (openedReadOnly || !documentOfFile)
        return false;
    QByteArray bytes;
    if (!XmlSettingsIo::serializeDocument(document, bytes, fileBytes))
        return false;
    QDomDocument saved = document;
    QByteArray written;
    const auto content = [&](const QByteArray *current, QByteArray &out) {
        saved = document;
        out = bytes;
        // Changed by another writer since: its saves are kept, this one's
        // writes go on top.
        if (current && *current != fileBytes)
            mergedDocument(*current, saved, out);
        written = out;
        return true;
    };
    QString reason;
    if (XmlSettingsIo::saveFile(settingsFile, content, &reason)) {
        if (saved != document) {
            document = saved;
            readIndex->clear();
        }
        fileBytes = written;
        writesSinceSave.clear();
        return true;
    }
    if (!reason.isEmpty())
        qCWarning(lcSettings).noquote() << QStringLiteral("Not saved: %1").arg(reason);
    return false;
}

// Applies the writes since the last save to what current holds. False, with
// merged and bytes untouched, where current holds no settings document of
// this root: the save then writes this object's document as it is.
bool XmlPartner::mergedDocument(const QByteArray &current, QDomDocument &merged,
                                QByteArray &bytes) const
{
    QBuffer buffer;
    buffer.setData(current);
    QByteArray read;
    qint64 line = 0;
    qint64 column = 0;
    if (!buffer.open(QIODevice::ReadOnly)
        || !XmlSettingsIo::readNotTooDeep(buffer, read, line, column))
        return false;
    QByteArray recovered;
    const XmlSettingsIo::Recovered recovery =
            XmlSettingsIo::recoverInterruptedSave(current, recovered);
    QDomDocument theirs;
    XmlSettingsIo::Recovered loadedFrom;
    QString errorText;
    if (!parseSettingsFile(current, recovery, recovered, theirs, loadedFrom, errorText, line,
                           column)
        || theirs.documentElement().tagName() != document.documentElement().tagName())
        return false;
    // In the order they were made: a path may create what a later one finds.
    QList<std::pair<qint64, WriteTarget>> order;
    order.reserve(writesSinceSave.size());
    for (auto it = writesSinceSave.cbegin(); it != writesSinceSave.cend(); ++it)
        order.append({ it.value().serial, it.key() });
    std::sort(order.begin(), order.end());
    for (const auto &[serial, target] : order) {
        const auto &[path, attribute] = target;
        QDomElement element = findElement(theirs.documentElement(), path, true);
        if (element.isNull())
            continue; // the document has no room for it, as this one had
        const QString &value = writesSinceSave.value(target).value;
        if (attribute.isNull())
            setText(element, value);
        else
            element.setAttribute(attribute, value);
    }
    QByteArray serialized;
    if (!XmlSettingsIo::serializeDocument(theirs, serialized, current))
        return false;
    merged = theirs;
    bytes = serialized;
    return true;
}

void XmlPartner::recordWrite(const QString &path, const QString &attribute, const QString &value)
{
    writesSinceSave.insert({ path, attribute }, { writeSerial++, value });
}

QDomElement XmlPartner::FindTargetElement(QDomElement start, QString path, bool create)
{
    elementsHandedOut = true;
    readIndex->clear();
    return findElement(start, path, create);
}

QDomElement XmlPartner::GetTargetElement(QDomElement parent, QStringList &segments, bool create)
{
    elementsHandedOut = true;
    readIndex->clear();
    return walkToElement(parent, segments, create);
}

QDomElement XmlPartner::findElement(QDomElement start, QString path, bool create)
{
    QStringList segments = segmentsOf(path);
    return walkToElement(start, segments, create);
}

QDomElement XmlPartner::walkToElement(QDomElement parent, QStringList &segments, bool create)
{
    if (parent.isNull() || segments.isEmpty())
        return QDomElement(); // no root element: nothing to find, nowhere to create

    const QString segment = segments.takeFirst();
    QDomElement found = parent.firstChildElement(segment); // "" takes any name
    if (found.isNull() && create) {
        // From here on every remaining segment names an element to create
        // (a new element has no children). Check them all before creating
        // any, so a bad name leaves the document exactly as it was.
        if (!canCreateChain(QStringList(segment) + segments))
            return QDomElement();
        // Nor deeper than a document can be saved.
        if (XmlSettingsIo::levelOf(parent) + 1 + segments.size() > XmlSettingsIo::MaxNestingDepth)
            return QDomElement();
        // Create the whole chain here: checking the names again at every
        // new level would cost time in the square of the path's length.
        QDomDocument owner = parent.ownerDocument();
        found = owner.createElement(segment);
        parent.appendChild(found);
        while (!segments.isEmpty()) {
            QDomElement child = owner.createElement(segments.takeFirst());
            found.appendChild(child);
            found = child;
        }
    }
    if (segments.isEmpty() || found.isNull())
        return found;
    return walkToElement(found, segments, create);
}

QDomElement XmlPartner::elementToRead(QString path)
{
    if (elementsHandedOut)
        return findElement(document.documentElement(), path, false);
    return readIndex->find(document.documentElement(), path);
}

bool XmlPartner::ReadConfig(QString path, QString &value)
{
    const QDomElement element = elementToRead(path);
    if (element.isNull()) {
        value = QString();
        return false;
    }
    value = element.text();
    return true;
}

bool XmlPartner::elementPosition(QString path, qint64 &line, qint64 &column)
{
    const QDomElement element = elementToRead(path);
    // A created element has no position: -1. The parser counts columns
    // from 0, and stands just past the start tag.
    line = element.isNull() ? 0 : qMax(0, element.lineNumber());
    column = line > 0 ? element.columnNumber() + 1 : 0;
    return line > 0;
}

bool XmlPartner::ReadConfigString(QString path, QString &value)
{
    return ReadConfig(path, value);
}

bool XmlPartner::ReadConfigDouble(QString path, double &value)
{
    QString text;
    const bool exists = ReadConfig(path, text);
    value = text.toDouble();
    return exists;
}

bool XmlPartner::ReadConfigUInt(QString path, unsigned int &value)
{
    QString text;
    const bool exists = ReadConfig(path, text);
    value = text.toUInt(nullptr, 10);
    return exists;
}

bool XmlPartner::ReadConfigInt(QString path, int &value)
{
    QString text;
    const bool exists = ReadConfig(path, text);
    value = text.toInt(nullptr, 10);
    return exists;
}

bool XmlPartner::ReadConfigBool(QString path, bool &value)
{
    QString text;
    const bool exists = ReadConfig(path, text);
    value = boolOf(text);
    return exists;
}

bool XmlPartner::WriteConfig(QString path, QString value)
{
    // May create elements.
    readIndex->clear();
    QDomElement element = findElement(document.documentElement(), path, true);
    if (element.isNull())
        return false;
    setText(element, value);
    recordWrite(path, QString(), value);
    return true;
}

bool XmlPartner::WriteConfigString(QString path, QString value)
{
    return WriteConfig(path, QStringLiteral("%1").arg(value));
}

bool XmlPartner::WriteConfigDouble(QString path, double value)
{
    return WriteConfig(path, textOf(value));
}

bool XmlPartner::WriteConfigUInt(QString path, unsigned int value)
{
    return WriteConfig(path, textOf(value));
}

bool XmlPartner::WriteConfigInt(QString path, int value)
{
    return WriteConfig(path, textOf(value));
}

bool XmlPartner::WriteConfigBool(QString path, bool value)
{
    return WriteConfig(path, textOf(value));
}

bool XmlPartner::ReadAttr(QString path, QString attribute, QString &value)
{
    const QDomElement element = elementToRead(path);
    if (element.isNull()) {
        value = QString();
        return false;
    }
    value = element.attribute(attribute);
    return true;
}

bool XmlPartner::ReadAttrString(QString path, QString attribute, QString &value)
{
    return ReadAttr(path, attribute, value);
}

bool XmlPartner::ReadAttrDouble(QString path, QString attribute, double &value)
{
    QString text;
    const bool exists = ReadAttr(path, attribute, text);
    value = text.toDouble();
    return exists;
}

bool XmlPartner::ReadAttrUInt(QString path, QString attribute, unsigned int &value)
{
    QString text;
    const bool exists = ReadAttr(path, attribute, text);
    value = text.toUInt(nullptr, 10);
    return exists;
}

bool XmlPartner::ReadAttrInt(QString path, QString attribute, int &value)
{
    QString text;
    const bool exists = ReadAttr(path, attribute, text);
    value = text.toInt(nullptr, 10);
    return exists;
}

bool XmlPartner::WriteAttr(QString path, QString attribute, QString value)
{
    // Like element names: a name that is no XML name could not be saved.
    if (!XmlSettingsIo::isXmlName(attribute))
        return false;
    // May create elements.
    readIndex->clear();
    QDomElement element = findElement(document.documentElement(), path, true);
    if (element.isNull())
        return false;
    element.setAttribute(attribute, value);
    recordWrite(path, attribute, value);
    return true;
}

bool XmlPartner::WriteAttrString(QString path, QString attribute, QString value)
{
    return WriteAttr(path, attribute, value);
}

bool XmlPartner::WriteAttrDouble(QString path, QString attribute, double value)
{
    return WriteAttr(path, attribute, textOf(value));
}

bool XmlPartner::WriteAttrInt(QString path, QString attribute, int value)
{
    return WriteAttr(path, attribute, textOf(value));
}

bool XmlPartner::WriteAttrUInt(QString path, QString attribute, unsigned int value)
{
    return WriteAttr(path, attribute, textOf(value));
}
