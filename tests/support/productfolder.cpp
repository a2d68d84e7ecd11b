/*
 * Builds a throwaway product on disk and lets a test alter it piece by piece. The constructor
 * fills the folder through the same write methods that tests call later, and these address the
 * product's files through path(). The settings list is the source of ProductConfig.xml: a change
 * goes into the list first, then the whole file is written anew from it. The log of opener calls
 * lies beside the folder and is announced through an environment variable, which child processes
 * inherit.
 */
#include "productfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Read by the recording opener (tests/support/recording-opener).
const char openerLogVariable[] = "SUITE_TEST_OPENER_LOG";

} // namespace

// The class declares temporary before folder, so the directory exists when filePath() builds a
// path in it; the two members must keep that order.
ProductFolder::ProductFolder(Contents contents, const QString &name)
    : folder(temporary.filePath(name))
{
    QDir().mkpath(folder);
    // Others may pass through to the folder, so that for a test run as
    // another user the folder's own rights decide, as they would alone.
    QFile::setPermissions(temporary.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    // An empty product has the folder but no files and no settings, so a first setSetting() writes
    // a configuration with that one element.
    if (contents == Empty)
        return;

    writeSettings({
            { QStringLiteral("ProductName"), QStringLiteral("Lakeside Test Suite") },
            { QStringLiteral("Title"), QStringLiteral("Lakeside Test Suite") },
            { QStringLiteral("copyRight"),
              QStringLiteral("© 2026 Test Makers.%All rights reserved.") },
            { QStringLiteral("DVDName"), QStringLiteral("TestDisc") },
            { QStringLiteral("DVDFeatureName"), QStringLiteral("Discs") },
            { QStringLiteral("DVDDescription"),
              QStringLiteral("TestDisc writes discs. Highlights: 1. Menus. 2. Chapters.") },
            { QStringLiteral("VideoName"), QStringLiteral("TestClip") },
            { QStringLiteral("VideoFeatureName"), QStringLiteral("Clips") },
            { QStringLiteral("VideoDescription"),
              QStringLiteral("TestClip cuts clips on a short timeline.") },
            { QStringLiteral("HomePage"), QStringLiteral("https://www.example.com/lakeside/") },
            { QStringLiteral("AID"), QString() },
            { QStringLiteral("RegnowURL"),
              QStringLiteral("https://store.example.org/order?aff=%s") },
            { QStringLiteral("Order"),
              QStringLiteral("https://store.example.com/buy?product=lakeside") },
    });

    const QList<QPair<const char *, QSize>> pictures = {
        { "background.png", QSize(688, 419) },
        { "suite_icon.png", QSize(48, 48) },
        { "logo.png", QSize(103, 27) },
        { "dvd_button.png", QSize(141, 51) },
        { "dvd_button_down.png", QSize(141, 51) },
        { "dvd_button_on.png", QSize(141, 51) },
        { "video_button.png", QSize(141, 51) },
        { "video_button_down.png", QSize(141, 51) },
        { "video_button_on.png", QSize(141, 51) },
        { "purchase.png", QSize(87, 32) },
        { "purchase_down.png", QSize(87, 32) },
        { "purchase_on.png", QSize(87, 32) },
        { "homepage.png", QSize(95, 32) },
        { "homepage_down.png", QSize(95, 32) },
        { "homepage_on.png", QSize(95, 32) },
    };
    for (const auto &[pictureName, size] : pictures)
        writeImage(QLatin1String("images/") + QLatin1String(pictureName), size);

    writeExecutable(QStringLiteral("TestDisc.app/Contents/MacOS/TestDisc"));
    writeExecutable(QStringLiteral("TestClip.app/Contents/MacOS/TestClip"));

    writeFile(QStringLiteral("package/identity.xml"), identityText());
    writeFile(QStringLiteral("package/copyright"),
              "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
              "Upstream-Name: Lakeside Test Suite\n\n"
              "Files: *\nCopyright: 2026 Lakeside Test Makers\nLicense: LicenseRef-proprietary\n"
              " All rights reserved.\n");
}

QByteArray ProductFolder::identityText(const QString &id, const QString &package)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<identity>\n    <id>" + id.toUtf8()
            + "</id>\n    <package>" + package.toUtf8()
            + "</package>\n    <version>2.1</version>\n"
              "    <maintainer email=\"deb@example.com\">Lakeside Test Makers</maintainer>\n"
              "</identity>\n";
}

ProductFolder::~ProductFolder()
{
    // The variable belongs to the whole process, so only an object that set it clears it.
    if (recording)
        qunsetenv(openerLogVariable);
}

bool ProductFolder::isValid() const
{
    // The constructor reports no failure itself; a test learns here whether both the temporary
    // directory and the folder in it were made.
    return temporary.isValid() && QFileInfo(folder).isDir();
}

void ProductFolder::writeSettings(const Settings &newSettings)
{
    settings = newSettings;
    writeConfig(configText());
}

void ProductFolder::setSetting(const QString &name, const QString &value)
{
    // A known name keeps its place, so the other elements stay on their lines; an unknown one goes
    // to the end. Should the list hold a name twice, only the first is changed.
    for (auto &setting : settings) {
        if (setting.first == name) {
            setting.second = value;
            writeConfig(configText());
            return;
        }
    }
    settings.append({ name, value });
    writeConfig(configText());
}

void ProductFolder::removeSetting(const QString &name)
{
    // Unlike setSetting(), this takes every element of that name, and later elements move up a
    // line for each one removed.
    settings.removeIf(
            [&name](const QPair<QString, QString> &setting) { return setting.first == name; });
    writeConfig(configText());
}

QByteArray ProductFolder::configText(const QString &rootName) const
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + rootName.toUtf8() + ">\n";
    // Values are escaped, so & becomes &amp; and the address or text reads back unchanged. Names
    // go in as they are and must be valid XML names.
    for (const auto &[name, value] : settings)
        xml += "    <" + name.toUtf8() + '>' + value.toHtmlEscaped().toUtf8() + "</" + name.toUtf8()
                + ">\n";
    xml += "</" + rootName.toUtf8() + ">\n";
    return xml;
}

// The settings list is not touched, so the next setSetting() or removeSetting() replaces this text
// with one made from the list.
void ProductFolder::writeConfig(const QByteArray &xml)
{
    writeFile(QStringLiteral("ProductConfig.xml"), xml);
}

void ProductFolder::writeImage(const QString &relative, QSize size, QColor colour)
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    // An opaque colour gets a format without an alpha channel; any other needs ARGB32, or its
    // transparency would be lost in the PNG file.
    QImage image(size, colour.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path(relative), "PNG");
}

void ProductFolder::writeStripedImage(const QString &relative, QSize size)
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    QImage image(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x) {
        // Even columns are black and odd ones white: a width of 4 gives black, white, black,
        // white.
        const QRgb colour = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, colour);
    }
    image.save(path(relative), "PNG");
}

void ProductFolder::writeFile(const QString &relative, const QByteArray &bytes)
{
    // Missing parent folders are made first, since opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void ProductFolder::writeExecutable(const QString &relative)
{
    // The script does nothing and succeeds, so starting the bundle has no side effects. The file
    // must exist before its rights can be set; those for others let another user run it too.
    writeFile(relative, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path(relative),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                  | QFile::ExeOther);
}

void ProductFolder::makeFolder(const QString &relative)
{
    QDir().mkpath(path(relative));
}

bool ProductFolder::copyPictures(const QString &pictureFolder)
{
    const QDir from(pictureFolder);
    const QStringList pictures = from.entryList({ QStringLiteral("*.png") }, QDir::Files);
    makeFolder(QStringLiteral("images"));
    for (const QString &picture : pictures) {
        // QFile::copy() does not overwrite: a picture whose name is already in images/, such as
        // logo.png in a sound product, ends the copying with false, and those copied before it
        // stay.
        if (!QFile::copy(from.filePath(picture), path(QStringLiteral("images/") + picture)))
            return false;
    }
    return !pictures.isEmpty();
}

void ProductFolder::remove(const QString &relative)
{
    const QFileInfo info(path(relative));
    // isDir() follows links, so a link to a folder is told apart here: only the link is deleted,
    // never the contents of its target.
    if (info.isDir() && !info.isSymLink())
        QDir(path(relative)).removeRecursively();
    else
        QFile::remove(path(relative));
}

QStringList ProductFolder::fileNames() const
{
    QStringList names;
    // Hidden entries must be asked for, or dot files would be missed. Links to folders are listed
    // but not entered.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // The file system gives entries in no fixed order; sorting makes two lists comparable.
    names.sort();
    return names;
}

void ProductFolder::recordOpenerCalls()
{
    // Beside the product, not in it: tests compare the product's files.
    qputenv(openerLogVariable,
            QFile::encodeName(temporary.filePath(QStringLiteral("opener-calls"))));
    recording = true;
}

// The log holds, for each call, the number of arguments and then the arguments, each field ended
// by a NUL. The fields 1 and logo.png thus give one call with the single argument logo.png. The
// count keeps empty arguments and the borders between calls.
QList<QStringList> ProductFolder::openerCalls() const
{
    QFile file(temporary.filePath(QStringLiteral("opener-calls")));
    // No log file yet means that no call has been recorded.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> fields = file.readAll().split('\0');
    // An empty log splits into one empty field, which goes here too and leaves no calls.
    fields.removeLast(); // after the last NUL
    QList<QStringList> calls;
    while (!fields.isEmpty()) {
        const int count = fields.takeFirst().toInt();
        QStringList arguments;
        // The second condition stops at the end of the log when it holds fewer arguments than the
        // count says.
        for (int i = 0; i < count && !fields.isEmpty(); ++i)
            arguments << QString::fromUtf8(fields.takeFirst());
        calls << arguments;
    }
    return calls;
}
