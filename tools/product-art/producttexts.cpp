/*
 * Reads the XML configuration into a name-to-text table: the first start element is the root, and
 * the loop then visits its children in turn.
 */
#include "producttexts.h"

#include <QFile>
#include <QXmlStreamReader>

bool ProductTexts::load(const QString &fileName, QString &errorMessage)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        errorMessage = QStringLiteral("cannot read %1").arg(fileName);
        return false;
    }

    // A file that cannot be opened leaves the earlier texts in place.
    m_values.clear();
    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // Also moves the reader to the element's end tag, so the next loop step finds its
            // sibling and not something nested.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!m_values.contains(name))
                m_values.insert(name, text);
        }
    }
    if (xml.hasError()) {
        errorMessage = QStringLiteral("%1:%2: %3")
                           .arg(fileName)
                           .arg(xml.lineNumber())
                           .arg(xml.errorString());
        return false;
    }
    return true;
}
