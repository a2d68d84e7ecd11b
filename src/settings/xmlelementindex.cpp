#include "xmlelementindex_p.h"

QDomElement XmlElementIndex::find(const QDomElement &root, const QString &path)
{
    if (root.isNull())
        return QDomElement();
    static const QString rootKey = QStringLiteral("/");
    QDomElement current = root;
    QString key = rootKey;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < path.size() && path.at(end) != u'/' && path.at(end) != u'.')
            ++end;
        const bool last = end == path.size();
        // Most paths are one name: looked up as they are, without copying.
        const QString segment = start == 0 && last ? path : path.mid(start, end - start);
        const Children &below = childrenOf(current, key);
        // An empty segment takes the first child element of any name.
        current = segment.isEmpty() ? below.first : below.firstByName.value(segment);
        if (current.isNull() || last)
            return current;
        key += segment + QLatin1Char('/');
        start = end + 1;
    }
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
