#include "xmlpartner.h"

#include "xmlelementindex_p.h"
#include "xmlfilesave_p.h"
#include "xmlsettingsio_p.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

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

    QFile file(fileName);
    // Unbuffered: the reading below goes in large chunks of its own.
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Whatever parsing gives, complete or not, came from this file.
        documentOfFile = true;
        QByteArray bytes;
        qint64 deepLine = 0;
        qint64 deepColumn = 0;
        if (!XmlSettingsIo::readNotTooDeep(file, bytes, deepLine, deepColumn)) {
            // Refused before the document is built: building and saving such
            // a document costs time and stack in proportion to its depth.
            document = QDomDocument();
            verdict.kind = XmlLoadVerdict::Kind::NestedTooDeep;
            verdict.line = deepLine;
            verdict.column = deepColumn;
            verdict.message = QStringLiteral("elements nested deeper than %1 levels")
                                      .arg(XmlSettingsIo::MaxNestingDepth);
            qDebug().noquote() << QStringLiteral("Parse error at line(%1), column(%2)")
                                          .arg(deepLine)
                                          .arg(deepColumn);
            qDebug().noquote() << QStringLiteral("Err Info: %1").arg(verdict.message);
            return false;
        }
        QString errorText;
        int line = 0;
        int column = 0;
        if (!document.setContent(bytes, false, &errorText, &line, &column)) {
            verdict.kind = XmlLoadVerdict::Kind::ParseError;
            verdict.line = line;
            verdict.column = column;
            verdict.message = errorText;
            qDebug().noquote()
                    << QStringLiteral("Parse error at line(%1), column(%2)").arg(line).arg(column);
            qDebug().noquote() << QStringLiteral("Err Info: %1").arg(errorText);
            return false;
        }
        const QDomElement root = document.documentElement();
        verdict.foundRoot = root.tagName();
        if (root.isNull() || root.tagName() != rootName) {
            verdict.kind = XmlLoadVerdict::Kind::OtherRoot;
            return false;
        }
        verdict.kind = XmlLoadVerdict::Kind::Opened;
        loaded = true;
        return true;
    }

    // There, but not readable: neither replaced nor created anew. (A dangling
    // symbolic link is no file: its target is created, through the link.)
    const bool exists = QFileInfo::exists(fileName);
    if (readOnly || exists) {
        verdict.kind = exists ? XmlLoadVerdict::Kind::NotReadable : XmlLoadVerdict::Kind::Missing;
        if (exists)
            verdict.message = file.errorString();
        return false;
    }

    QFile created(fileName);
    if (!created.open(QIODevice::WriteOnly)) {
        verdict.kind = XmlLoadVerdict::Kind::NotCreated;
        verdict.message = created.errorString();
        return false;
    }
    created.close();
    // Through a dangling link the file made is the link's target.
    const QString madeFile = QFileInfo(fileName).canonicalFilePath();
    if (!makeSkeleton(rootName) || !Flush()) {
        // Nothing is lost: the empty file was made just now, by this call.
        verdict.kind = XmlLoadVerdict::Kind::NotCreated;
        verdict.message = documentOfFile
                ? QStringLiteral("the new file could not be written")
                : QStringLiteral("\"%1\" is no XML name for the root element").arg(rootName);
        documentOfFile = false;
        if (!madeFile.isEmpty())
            QFile::remove(madeFile);
        return false;
    }
    verdict.kind = XmlLoadVerdict::Kind::Created;
    verdict.foundRoot = rootName;
    loaded = true;
    return true;
}

bool XmlPartner::ReInitialize(QString fileName, QString rootName)
{
    if (QFileInfo::exists(fileName) && !XmlSettingsIo::canOpenForWriting(fileName))
        return false;
    if (!makeSkeleton(rootName))
        return false; // the document stays as it was
    Flush();
    return true;
}

// Replaces the document by the XML declaration and an empty root element of
// that name, made for settingsFile. False, with the document as it
// was, when the name is no XML name.
bool XmlPartner::makeSkeleton(const QString &rootName)
{
    const QString root = QStringLiteral("<%1/>").arg(rootName);
    const QString skeleton =
            QStringLiteral("%1\r\n%2")
                    .arg(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), root);
    QDomDocument parsed;
    if (!parsed.setContent(skeleton, false))
        return false;
    // "a b='1'" parses too, as an element named "a".
    if (parsed.documentElement().tagName() != rootName)
        return false;
    document = parsed;
    documentOfFile = true;
    readIndex->clear();
    return true;
}

bool XmlPartner::Flush()
{
    if (openedReadOnly || !documentOfFile)
        return false;
    QByteArray bytes;
    if (!XmlSettingsIo::serializeDocument(document, bytes))
        return false;
    return XmlSettingsIo::saveFile(settingsFile, bytes);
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
        found = document.createElement(segment);
        parent.appendChild(found);
        while (!segments.isEmpty()) {
            QDomElement child = document.createElement(segments.takeFirst());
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
    QDomNode first = element.firstChild();
    if (first.isCDATASection() && value.contains(QLatin1String("]]>")))
        element.replaceChild(document.createTextNode(value), first); // CDATA cannot hold "]]>"
    else if (first.isText()) // a CDATA section counts as text
        first.setNodeValue(value);
    else
        element.appendChild(document.createTextNode(value));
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
