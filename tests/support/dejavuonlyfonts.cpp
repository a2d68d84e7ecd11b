#include "dejavuonlyfonts.h"

#include <QDir>
#include <QFile>

QString writeDejaVuOnlyFontConfig(const QString &directory)
{
    const QString path = QDir(directory).filePath(QStringLiteral("dejavu-only-fonts.conf"));
    const QString cache = QDir(directory).filePath(QStringLiteral("fontconfig-cache"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The rules (aliases, substitutions) but no folder of their own: only
    // the one named here is searched.
    const QByteArray text = "<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                            "<fontconfig>\n"
                            "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                            "  <cachedir>"
            + cache.toHtmlEscaped().toUtf8()
            + "</cachedir>\n"
              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
              "</fontconfig>\n";
    if (file.write(text) != text.size())
        return QString();
    return path;
}
