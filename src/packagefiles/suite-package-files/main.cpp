// suite-package-files PRODUCT-FOLDER OUTPUT-FOLDER
//
// Writes everything the package says about the product, read from its
// folder as the window and the check read it: the control fields and
// install names for CMake and CPack, the menu entry, the metainfo, the
// manual page and the changelog. A file is written only when its text
// changes, so an unchanged product builds nothing. A product the package
// cannot be made of is refused with its problems, as the check reports
// them; nothing is written then.
#include "appstreammetainfo.h"
#include "debianchangelog.h"
#include "debiancontrolfields.h"
#include "desktopentry.h"
#include "manualpage.h"
#include "productpackage.h"
#include "scriptfaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

void say(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("suite-package-files: ") + text + QLatin1Char('\n')),
               stderr);
}

QString place(const QString &file, const ProductIdentity::Place &where)
{
    if (where.line <= 0)
        return file;
    return QStringLiteral("%1:%2:%3").arg(file).arg(where.line).arg(where.column);
}

// Written only when it differs from what the file holds.
bool write(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size()
        && current.readAll() == bytes)
        return true;
    QSaveFile file(path);
    // Unbuffered: a write the disk refuses fails here, not unseen in a flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        say(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: suite-package-files PRODUCT-FOLDER OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    const QString &productDirectory = arguments.at(1);
    const QDir output(arguments.at(2));
    // A name the locale's encoding cannot hold would name another folder.
    for (int i = 1; i < 3; ++i) {
        if (QFile::encodeName(arguments.at(i)) != QByteArray(argv[i])) {
            say(QStringLiteral("cannot name the folder %1: its name is not in the locale's "
                               "encoding")
                        .arg(arguments.at(i)));
            return 1;
        }
    }
    if (!QFileInfo(productDirectory).isDir()) {
        say(QStringLiteral("%1 is no product folder").arg(productDirectory));
        return 1;
    }

    const ProductPackage package = ProductPackage::read(productDirectory);
    for (const ProductIdentity::Problem &problem : package.identity().problems()) {
        say(QStringLiteral("%1: %2%3")
                    .arg(place(ProductIdentity::fileName(), problem.place),
                         problem.counts() ? QString() : QStringLiteral("note: "), problem.text));
    }
    for (const ProductPackage::Problem &problem : package.problems())
        say(QStringLiteral("%1: %2").arg(place(problem.file, problem.place), problem.text));
    if (!package.isSound()) {
        say(QStringLiteral("the product in %1 cannot be packaged (suite-launcher-check on it "
                           "says the same)")
                    .arg(productDirectory));
        return 1;
    }
    for (const QString &file : package.unnamedLanguageFiles())
        say(QStringLiteral("warning: %1: its language is no language name the menu knows (such "
                           "as de or pt_BR); the menu entry and the metainfo stay without it")
                    .arg(file));
    const ScriptFaces faces(package.languages());
    for (const QString &language : faces.unknownLanguages())
        say(QStringLiteral("warning: %1: no face is known here for the script of '%2'; if the "
                           "faces the window was measured in do not have its letters, name a "
                           "Debian package of one in package/identity.xml (<depends>)")
                    .arg(QStringLiteral("ProductConfig.%1.xml").arg(language), language));

    if (!output.mkpath(QStringLiteral("."))) {
        say(QStringLiteral("cannot make the folder %1").arg(output.path()));
        return 1;
    }
    const QString id = package.identity().id();
    // Another product's menu entry and metainfo go: the install takes what
    // the fields name, and a reader of this folder should find no other.
    for (const QString &old : output.entryList(
                 { QStringLiteral("*.desktop"), QStringLiteral("*.metainfo.xml") }, QDir::Files)) {
        if (old != id + QLatin1String(".desktop") && old != id + QLatin1String(".metainfo.xml"))
            QFile::remove(output.filePath(old));
    }
    const bool written = write(output.filePath(QStringLiteral("package-fields.cmake")),
                               DebianControlFields::cmakeScript(package, faces.relations()))
            && write(output.filePath(id + QLatin1String(".desktop")), DesktopEntry::text(package))
            && write(output.filePath(id + QLatin1String(".metainfo.xml")),
                     AppStreamMetainfo::text(package))
            && write(output.filePath(QStringLiteral("manual-page.1")), ManualPage::text(package))
            && write(output.filePath(QStringLiteral("changelog")), DebianChangelog::text(package));
    return written ? 0 : 1;
}
