#include "xmlelementindex_p.h"

QDomElement XmlElementIndex::find(const QDomElement &root, const QStringList &segments)
{
    if (root.isNull() || segments.isEmpty())
        return QDomElement();
    QDomElement current = root;
    QString key = QStringLiteral("/");
    for (const QString &segment : segments) {
        const Children &below = childrenOf(current, key);
        // An empty segment takes the first child element of any name.
        current = segment.isEmpty() ? below.first : below.firstByName.value(segment);
        if (current.isNull())
            return current;
        key += segment + QLatin1Char('/');
    }
    return current;
}

void XmlElementIndex::clear()
{
    children.clear();
}

const XmlElementIndex::Children &XmlElementIndex::childrenOf(const QDomElement &parent,
                                                             const QString &parentKey)
{
    const auto known = children.constFind(parentKey);
    if (known != children.cend())
        return *known;

    Children found;
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (found.first.isNull())
            found.first = child;
        // Only the first of each name, as firstChildElement(name) finds it.
        const QString name = child.tagName();
        if (!found.firstByName.contains(name))
            found.firstByName.insert(name, child);
    }
    return *children.insert(parentKey, found);
}
