#ifndef INFOPLIST_H
#define INFOPLIST_H

#include <QByteArray>
#include <QHash>
#include <QString>

// The string entries of the top-level dictionary of an XML property list,
// as an application bundle's Contents/Info.plist carries them.
class InfoPlist
{
public:
    // An unreadable or malformed document gives an empty list.
    static InfoPlist fromXml(const QByteArray &xml);
    // Only a regular file of at most fileLimit bytes is read: anything else
    // (a FIFO, a device, a link to /dev/zero) is an unreadable file.
    static InfoPlist fromFile(const QString &path);

    // A real one holds a few hundred bytes.
    static constexpr qint64 fileLimit = qint64(1) << 20;

    bool isEmpty() const { return strings.isEmpty(); }
    // Empty when the key is absent or its value is not a string.
    QString value(const QString &key) const { return strings.value(key); }

private:
    QHash<QString, QString> strings;
};

#endif // INFOPLIST_H
