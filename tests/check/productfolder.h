#ifndef PRODUCTFOLDER_H
#define PRODUCTFOLDER_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A complete, sound product in a temporary folder: ProductConfig.xml with
// every setting, the fifteen pictures at their sizes (no @2x) and two member
// bundles, TestDisc.app and TestClip.app. Tests then break one thing.
class ProductFolder
{
public:
    ProductFolder();

    bool isValid() const { return temporary.isValid(); }
    QString directory() const { return temporary.path(); }
    QString path(const QString &relative) const
    {
        return directory() + QLatin1Char('/') + relative;
    }

    // Rewrite ProductConfig.xml: one setting per line, after two header lines.
    void setSetting(const QString &name, const QString &value);
    void removeSetting(const QString &name);
    QByteArray configText(const QString &rootName = QStringLiteral("config_root")) const;
    void writeConfig(const QByteArray &xml);

    void writeImage(const QString &relative, QSize size);
    void writeFile(const QString &relative, const QByteArray &bytes);
    void writeExecutable(const QString &relative);
    void makeFolder(const QString &relative);
    void remove(const QString &relative);

private:
    QTemporaryDir temporary;
    QList<QPair<QString, QString>> settings;
};

#endif // PRODUCTFOLDER_H
