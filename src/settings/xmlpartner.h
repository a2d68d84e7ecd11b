#ifndef XMLPARTNER_H
#define XMLPARTNER_H

#include "xmlloadverdict.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class XmlElementIndex;

// An XML settings file held in memory and read and written by element path:
// "a/b/c" or "a.b.c" names an element below the root element.
class XmlPartner
{
public:
    XmlPartner();
    ~XmlPartner();

    XmlPartner(const XmlPartner &) = delete;
    XmlPartner &operator=(const XmlPartner &) = delete;

    bool Initialize(QString fileName, QString rootName, bool readOnly);
    bool ReInitialize(QString fileName, QString rootName);
    bool Flush();

    // What the last Initialize found.
    const XmlLoadVerdict &InitializeVerdict() const { return verdict; }

    QDomElement FindTargetElement(QDomElement start, QString path, bool create);
    QDomElement GetTargetElement(QDomElement parent, QStringList &segments, bool create);

    bool ReadConfig(QString path, QString &value);
    bool ReadConfigString(QString path, QString &value);
    bool ReadConfigDouble(QString path, double &value);
    bool ReadConfigUInt(QString path, unsigned int &value);
    bool ReadConfigInt(QString path, int &value);
    bool ReadConfigBool(QString path, bool &value);

    bool WriteConfig(QString path, QString value);
    bool WriteConfigString(QString path, QString value);
    bool WriteConfigDouble(QString path, double value);
    bool WriteConfigUInt(QString path, unsigned int value);
    bool WriteConfigInt(QString path, int value);
    bool WriteConfigBool(QString path, bool value);

    // Where the element that path names was read in its file: line and column
    // from 1, just past its start tag, where its value begins. False, with
    // both 0, when there is no such element or it was not read from a file.
    bool elementPosition(QString path, qint64 &line, qint64 &column);

    bool ReadAttr(QString path, QString attribute, QString &value);
    bool ReadAttrString(QString path, QString attribute, QString &value);
    bool ReadAttrDouble(QString path, QString attribute, double &value);
    bool ReadAttrUInt(QString path, QString attribute, unsigned int &value);
    bool ReadAttrInt(QString path, QString attribute, int &value);

    bool WriteAttr(QString path, QString attribute, QString value);
    bool WriteAttrString(QString path, QString attribute, QString value);
    bool WriteAttrDouble(QString path, QString attribute, double value);
    bool WriteAttrInt(QString path, QString attribute, int value);
    bool WriteAttrUInt(QString path, QString attribute, unsigned int value);

private:
    static QDomElement findElement(QDomElement start, QString path, bool create);
    static QDomElement walkToElement(QDomElement parent, QStringList &segments, bool create);
    QDomElement elementToRead(QString path);
    static bool openForReading(const QString &fileName, QFile &file, QString &notRegular,
                               QString &openError);
    bool load(QFile &file, const QString &rootName);
    bool create(const QString &rootName);
    static bool skeletonOf(const QString &rootName, QDomDocument &skeleton);

    // Another writer's saves since this object read the file are kept: a
    // save that finds the file changed applies this object's writes to what
    // the file holds now (see Flush).
    bool mergedDocument(const QByteArray &current, QDomDocument &merged, QByteArray &bytes) const;

    bool loaded = false;
    bool openedReadOnly = false;
    QDomDocument document;
    QString settingsFile;
    // The document was read whole from settingsFile or made for it: only such
    // a document is saved there, never one that failed to load or came from
    // another file.
    bool documentOfFile = false;
    XmlLoadVerdict verdict;
    // Speeds up reads; given up for good once an element of the document has
    // been handed out, through which the caller may change the document.
    std::unique_ptr<XmlElementIndex> readIndex;
    bool elementsHandedOut = false;

    // The file as this object last read or saved it, and what WriteConfig
    // and WriteAttr changed since.
    // Only the last write of each path and attribute is kept, with the
    // order of the writes.
    struct Write
    {
        qint64 serial = 0;
        QString value;
    };
    using WriteTarget = std::pair<QString, QString>; // path, attribute (null: the text)
    void recordWrite(const QString &path, const QString &attribute, const QString &value);

    QByteArray fileBytes;
    QHash<WriteTarget, Write> writesSinceSave;
    qint64 writeSerial = 0;
};

#endif // XMLPARTNER_H
