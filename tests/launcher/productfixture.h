#ifndef PRODUCTFIXTURE_H
#define PRODUCTFIXTURE_H

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A product folder in a temporary directory with the launcher probe copied
// into it, so the window finds this folder as its application directory.
class ProductFixture
{
public:
    struct Run
    {
        int exitCode = -1;
        QList<QJsonObject> reports;
        QString standardError;
    };

    // subfolder: a folder inside the temporary directory to use as the
    // application directory (to test names with any characters).
    explicit ProductFixture(const QString &subfolder = QString());

    bool isValid() const;
    QString directory() const { return appDir; }
    QString path(const QString &name) const { return appDir + name; }

    void writeConfig(const QByteArray &xml);
    // A config_root file with one element per pair of name and value.
    void writeSettings(const QList<QPair<QString, QString>> &settings);
    void writeImage(const QString &name, QSize size, QColor colour);
    // Columns alternately black and white, one pixel wide: any scaling
    // blurs them.
    void writeStripedImage(const QString &name, QSize size);
    // A stand-in for our opener that records each call's arguments.
    void installRecordingOpener();
    // Each call's argument list, in call order.
    QList<QStringList> openerCalls() const;
    // For a window built in the test's own process, which looks for the
    // opener beside the running test program: a stand-in there that hands
    // each call on to this folder's opener. The test program must have a
    // folder of its own.
    bool forwardProgramOpener() const;
    // The sample product's pictures, copied into images/.
    bool copySamplePictures() const;

    // Runs the probe with the actions; extraEnvironment adds variables such
    // as QT_SCALE_FACTOR.
    Run run(const QStringList &actions,
            const QList<QPair<QString, QString>> &extraEnvironment = {}) const;

    QStringList fileNames() const;

private:
    QTemporaryDir temporary;
    QString appDir;
};

#endif // PRODUCTFIXTURE_H
