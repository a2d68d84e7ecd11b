#ifndef PRODUCTFOLDER_H
#define PRODUCTFOLDER_H

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A product folder in a temporary directory, for the window built on it
// (MainWindow(directory())), the product check or a program given it. Paths
// are relative to the folder, without a leading slash: "images/logo.png".
class ProductFolder
{
public:
    using Settings = QList<QPair<QString, QString>>;

    enum Contents {
        Empty,
        // ProductConfig.xml with every setting, the fifteen pictures at
        // their sizes (no @2x), two member bundles, TestDisc.app and
        // TestClip.app, and package/identity.xml and package/copyright: tests
        // then break one thing.
        SoundProduct,
    };

    // name: the folder's own name inside the temporary directory (to test
    // names with any characters).
    explicit ProductFolder(Contents contents, const QString &name = QStringLiteral("product"));
    ~ProductFolder();

    ProductFolder(const ProductFolder &) = delete;
    ProductFolder &operator=(const ProductFolder &) = delete;

    bool isValid() const;
    QString directory() const { return folder; }
    QString path(const QString &relative) const { return folder + QLatin1Char('/') + relative; }

    // ProductConfig.xml with one element per setting, in order, one per line
    // after two header lines.
    void writeSettings(const Settings &settings);
    void setSetting(const QString &name, const QString &value);
    void removeSetting(const QString &name);
    QByteArray configText(const QString &rootName = QStringLiteral("config_root")) const;
    // ProductConfig.xml as given.
    void writeConfig(const QByteArray &xml);
    // A package/identity.xml with the names the package needs, one per line.
    static QByteArray identityText(const QString &id = QStringLiteral("com.example.lakeside"),
                                   const QString &package = QStringLiteral("lakeside-suite"));

    // The default, a light teal, leaves the window's texts readable (black
    // at 10:1, the copyright's dark grey at 6:1): a sound product passes the
    // check's contrast.
    void writeImage(const QString &relative, QSize size, QColor colour = QColor(0x80, 0xc0, 0xc0));
    // Columns alternately black and white, one pixel wide: any scaling
    // blurs them.
    void writeStripedImage(const QString &relative, QSize size);
    void writeFile(const QString &relative, const QByteArray &bytes);
    void writeExecutable(const QString &relative);
    void makeFolder(const QString &relative);
    // Copies every PNG file of pictureFolder into images/; false when there
    // is none or one cannot be copied.
    bool copyPictures(const QString &pictureFolder);
    void remove(const QString &relative);

    // Every file and folder below the folder, sorted.
    QStringList fileNames() const;

    // The window hands bundles and addresses to suite-open beside the running
    // program. Tests that click link the recording stand-in there (see
    // suite_add_recording_opener); this points it at a log of this folder's
    // own, outside the product, until the folder is destroyed.
    void recordOpenerCalls();
    // Each call's argument list, in call order.
    QList<QStringList> openerCalls() const;

private:
    QTemporaryDir temporary;
    QString folder;
    Settings settings;
    bool recording = false;
};

#endif // PRODUCTFOLDER_H
