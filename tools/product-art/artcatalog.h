#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// Every picture the product ships, with its natural size and the code that
// paints it in natural-size coordinates.
class ArtCatalog
{
public:
    struct Entry
    {
        QString fileName; // e.g. "dvd_button_on.png"
        QSize size;
        bool opaque;
        std::function<void(QPainter &)> paint;
    };

    ArtCatalog();

    const QList<Entry> &entries() const { return catalogEntries; }

    // Paints one entry at the given scale: 1 for the natural size, 2 for @2x.
    static QImage render(const Entry &entry, int scale);

    // "name.png" -> "name@2x.png"
    static QString scaledFileName(const QString &fileName, int scale);

    // Writes every entry at scale 1 and 2 into directory; stops at the first
    // file that cannot be written and names it in errorMessage.
    bool writeAll(const QString &directory, QString &errorMessage) const;

private:
    QList<Entry> catalogEntries;
};
