/*
 * Supplies what several benchmarks share: one launcher window, the picture baseline and
 * description text of a chosen length. Pictures and configuration are both found through the
 * folder of the running program, so each copy of the program measures its own product.
 */
#include "benchtext.h"

#include "mainwindow.h"
#include "productlayout.h"
#include "xmlpartner.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

QString productFolder()
{
    return QCoreApplication::applicationDirPath();
}

MainWindow &benchWindow()
{
    // Held by a pointer that is never deleted, so no widget is destroyed after main's QApplication
    // has gone.
    static MainWindow *window = [] {
        auto *created = new MainWindow(nullptr);
        created->show();
        QCoreApplication::processEvents();
        return created;
    }();
    return *window;
}

void decodeAndDrawPictures(QImage &target)
{
    const QString folder = productFolder();
    QPainter painter(&target);
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        if (picture.role != ProductLayout::PictureRole::Painted)
            continue;
        const QImage image(folder + QLatin1Char('/') + picture.fileText());
        painter.drawImage(picture.target, image, image.rect());
    }
}

QString configuredVideoDescription()
{
    XmlPartner configuration;
    configuration.Initialize(productFolder() + QLatin1String("/ProductConfig.xml"),
                             QStringLiteral("config_root"), /*readOnly=*/true);
    QString description;
    configuration.ReadConfigString(QStringLiteral("VideoDescription"), description);
    return description;
}

QString textOfLength(const QString &sample, int length)
{
    // An empty sample would never lengthen the text, and the loop below would not end.
    if (sample.isEmpty())
        return QString();
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += sample;
    }
    // Sample "ab" and length 4: the loop stops at "ab ab", which is cut to "ab a".
    text.truncate(length);
    return text;
}
