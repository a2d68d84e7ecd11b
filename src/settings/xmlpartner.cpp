#include "xmlpartner.h"

#include "xmlelementindex_p.h"
#include "xmlsettingsio_p.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

QString TextOf(unsigned int value)
{
    return QStringLiteral("%1").arg(value);
}
QString TextOf(int value)
{
    return QStringLiteral("%1").arg(value);
}
QString TextOf(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
QString TextOf(double value)
{
    return XmlSettingsIo::FormatDouble(value);
}

// "a/b.c" names the same element as "a.b.c"; empty segments are kept.
QStringList SegmentsOf(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('.'));
    return path.split(QLatin1Char('.'), Qt::KeepEmptyParts);
}

bool BoolOf(const QString &text)
{
    return text.toUInt(nullptr, 10) != 0;
}

// True when every name can become an element that is read back as such.
bool CanCreateChain(const QStringList &names)
{
    for (const QString &name : names) {
        if (!XmlSettingsIo::IsXmlName(name))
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
    readIndex->clear();
    settingsFile = fileName;
    openedReadOnly = readOnly;

    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes;
        qint64 deepLine = 0;
        qint64 deepColumn = 0;
        if (!XmlSettingsIo::ReadNotTooDeep(file, bytes, deepLine, deepColumn)) {
            // Refused before the document is built: building and saving such
            // a document costs time and stack in proportion to its depth.
            document = QDomDocument();
            qDebug().noquote() << QStringLiteral("Parse error at line(%1), column(%2)")
                                          .arg(deepLine)
                                          .arg(deepColumn);
            qDebug().noquote() << QStringLiteral("Err Info: elements nested deeper than %1 levels")
                                          .arg(XmlSettingsIo::MaxNestingDepth);
            return false;
        }
        QString errorText;
        int line = 0;
        int column = 0;
        if (!document.setContent(bytes, false, &errorText, &line, &column)) {
            qDebug().noquote()
                    << QStringLiteral("Parse error at line(%1), column(%2)").arg(line).arg(column);
            qDebug().noquote() << QStringLiteral("Err Info: %1").arg(errorText);
            return false;
        }
        const QDomElement root = document.documentElement();
        if (root.isNull() || root.tagName() != rootName)
            return false;
        loaded = true;
        return true;
    }

    if (readOnly)
        return false;
    // There, but not readable: neither replaced nor created anew. (A dangling
    // symbolic link is no file: its target is created, through the link.)
    if (QFileInfo::exists(fileName))
        return false;

    QFile created(fileName);
    if (!created.open(QIODevice::WriteOnly))
        return false;
    created.close();
    ReInitialize(fileName, rootName);
    loaded = true;
    return true;
}

bool XmlPartner::ReInitialize(QString fileName, QString rootName)
{
    if (QFileInfo::exists(fileName) && !XmlSettingsIo::CanOpenForWriting(fileName))
        return false;

    const QString root = QStringLiteral("<%1/>").arg(rootName);
    const QString skeleton =
            QStringLiteral("%1\r\n%2")
                    .arg(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), root);
    QDomDocument parsed;
    if (!parsed.setContent(skeleton, false))
        return false; // the document stays as it was
    document = parsed;
    readIndex->clear();

    Flush();
    return true;
}

bool XmlPartner::Flush()
{
    if (openedReadOnly)
        return false;
    QByteArray bytes;
    if (!XmlSettingsIo::SerializeDocument(document, bytes))
        return false;
    return XmlSettingsIo::SaveFileAtomically(settingsFile, bytes);
}

QDomElement XmlPartner::FindTargetElement(QDomElement start, QString path, bool create)
{
    elementsHandedOut = true;
    readIndex->clear();
    return FindElement(start, path, create);
}

QDomElement XmlPartner::GetTargetElement(QDomElement parent, QStringList &segments, bool create)
{
    elementsHandedOut = true;
    readIndex->clear();
    return WalkToElement(parent, segments, create);
}

QDomElement XmlPartner::FindElement(QDomElement start, QString path, bool create)
{
    QStringList segments = SegmentsOf(path);
    return WalkToElement(start, segments, create);
}

QDomElement XmlPartner::WalkToElement(QDomElement parent, QStringList &segments, bool create)
{
    if (parent.isNull() || segments.isEmpty())
        return QDomElement(); // no root element: nothing to find, nowhere to create

    const QString segment = segments.takeFirst();
    QDomElement found = parent.firstChildElement(segment); // "" takes any name
    if (found.isNull() && create) {
        // From here on every remaining segment names an element to create
        // (a new element has no children). Check them all before creating
        // any, so a bad name leaves the document exactly as it was.
        if (!CanCreateChain(QStringList(segment) + segments))
            return QDomElement();
        // Nor deeper than a document can be saved.
        if (XmlSettingsIo::LevelOf(parent) + 1 + segments.size() > XmlSettingsIo::MaxNestingDepth)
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
    return WalkToElement(found, segments, create);
}

QDomElement XmlPartner::ElementToRead(QString path)
{
    if (elementsHandedOut)
        return FindElement(document.documentElement(), path, false);
    return readIndex->find(document.documentElement(), path);
}

bool XmlPartner::ReadConfig(QString path, QString &value)
{
    const QDomElement element = ElementToRead(path);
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
    value = BoolOf(text);
    return exists;
}

bool XmlPartner::WriteConfig(QString path, QString value)
{
    // May create elements.
    readIndex->clear();
    QDomElement element = FindElement(document.documentElement(), path, true);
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
    return WriteConfig(path, TextOf(value));
}

bool XmlPartner::WriteConfigUInt(QString path, unsigned int value)
{
    return WriteConfig(path, TextOf(value));
}

bool XmlPartner::WriteConfigInt(QString path, int value)
{
    return WriteConfig(path, TextOf(value));
}

bool XmlPartner::WriteConfigBool(QString path, bool value)
{
    return WriteConfig(path, TextOf(value));
}

bool XmlPartner::ReadAttr(QString path, QString attribute, QString &value)
{
    const QDomElement element = ElementToRead(path);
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
    if (!XmlSettingsIo::IsXmlName(attribute))
        return false;
    // May create elements.
    readIndex->clear();
    QDomElement element = FindElement(document.documentElement(), path, true);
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
    return WriteAttr(path, attribute, TextOf(value));
}

bool XmlPartner::WriteAttrInt(QString path, QString attribute, int value)
{
    return WriteAttr(path, attribute, TextOf(value));
}

bool XmlPartner::WriteAttrUInt(QString path, QString attribute, unsigned int value)
{
    return WriteAttr(path, attribute, TextOf(value));
}
