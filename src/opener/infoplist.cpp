/*
 * Collects the top dictionary's strings in one forward pass over the XML. Both factories end in
 * fromXml, which keeps the strings only if the whole dictionary could be read.
 */
#include "infoplist.h"

#include "productfile.h"

#include <QXmlStreamReader>

namespace {

bool readTopDictionary(QXmlStreamReader &xml, QHash<QString, QString> &strings)
{
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return false;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict"))
        return false;

    QString key;
    bool haveKey = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
            haveKey = true;
        } else if (haveKey && xml.name() == QLatin1String("string")) {
            strings.insert(key, xml.readElementText());
            // A key serves one value only, so a second string without its own key is skipped.
            haveKey = false;
        } else {
            // Nested dictionaries, arrays, numbers: their keys are not ours.
            xml.skipCurrentElement();
            haveKey = false;
        }
    }
    // The loop ends alike at the dictionary's closing tag and at an XML error; only hasError tells
    // them apart.
    return !xml.hasError();
}

} // namespace

InfoPlist InfoPlist::fromXml(const QByteArray &xml)
{
    InfoPlist plist;
    QXmlStreamReader reader(xml);
    // Entries read before an error are dropped, so a truncated list counts as empty.
    if (!readTopDictionary(reader, plist.strings))
        plist.strings.clear();
    return plist;
}

InfoPlist InfoPlist::fromFile(const QString &path)
{
    return fromXml(readProductFile(path, fileLimit));
}
