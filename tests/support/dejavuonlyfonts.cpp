/*
 * Writes fontconfig files that limit the fonts a program finds to the folders listed in them. Both
 * public functions differ only in file name and folders, and share one writer that returns an
 * empty path on failure.
 */
#include "dejavuonlyfonts.h"

#include <QDir>
#include <QFile>

namespace {

// A configuration that searches only fontFolders.
QString writeFontConfig(const QString &directory, const QString &name,
                        const QStringList &fontFolders)
{
    const QString path = QDir(directory).filePath(name);
    // Kept beside the configuration, so the user's own font cache is neither read nor changed. Two
    // configurations written into one directory share it.
    const QString cache = QDir(directory).filePath(QStringLiteral("fontconfig-cache"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The rules (aliases, substitutions) but no folder of their own: only
    // the one named here is searched.
    QByteArray text = "<?xml version=\"1.0\"?>\n"
                      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                      "<fontconfig>\n";
    for (const QString &folder : fontFolders)
        text += "  <dir>" + folder.toUtf8() + "</dir>\n";
    // Escaped because the caller picks the directory: a & in its path would otherwise break the
    // XML.
    text += "  <cachedir>" + cache.toHtmlEscaped().toUtf8()
            + "</cachedir>\n"
              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
              "</fontconfig>\n";
    // A short write counts as failure, so no caller is given the path of a cut-off configuration.
    if (file.write(text) != text.size())
        return QString();
    return path;
}

} // namespace

QString writeDejaVuOnlyFontConfig(const QString &directory)
{
    return writeFontConfig(directory, QStringLiteral("dejavu-only-fonts.conf"),
                           { QStringLiteral("/usr/share/fonts/truetype/dejavu") });
}

QString writeLatinOnlyFontConfig(const QString &directory)
{
    return writeFontConfig(directory, QStringLiteral("latin-only-fonts.conf"),
                           { QStringLiteral("/usr/share/fonts/truetype/dejavu"),
                             QStringLiteral("/usr/share/fonts/truetype/liberation2") });
}
