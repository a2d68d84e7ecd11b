#ifndef XMLELEMENTINDEX_P_H
#define XMLELEMENTINDEX_P_H

// Private helper of XmlPartner. Not part of the library's interface.

#include <QDomElement>
#include <QHash>
#include <QString>

// Finds the element that an element path names, as a walk with
// QDomNode::firstChildElement would, but remembers the child elements of each
// element it passes through, so that a file of many settings is read in time
// that grows with its size, not with its square. Valid only while the
// document's elements stay as they were: the owner clears it whenever they
// may have changed.
class XmlElementIndex
{
public:
    // path: an element path below root, "a/b.c" ("/" and "." alike).
    QDomElement find(const QDomElement &root, const QString &path);
    void clear();

private:
    struct Children
    {
        QDomElement first;
        QHash<QString, QDomElement> firstByName;
    };

    const Children &childrenOf(const QDomElement &parent, const QString &parentKey);

    // By the path of their parent: each segment followed by "/", after a
    // leading "/" for the root element. Segments never contain "/".
    QHash<QString, Children> children;
};

#endif // XMLELEMENTINDEX_P_H
