#include "picturecheck.h"

#include "checkreport.h"
#include "doubleresolution.h"
#include "pictureloader.h"
#include "productlayout.h"

#include <QFileInfo>
#include <QHash>
#include <QSize>

namespace {

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Drawn into its place whatever its size: larger is squeezed, smaller
// stretched, and either way in each direction on its own.
QString fitting(QSize size, QSize expected)
{
    const auto change = [](int have, int want) { return have > want ? 1 : have < want ? -1 : 0; };
    const int across = change(size.width(), expected.width());
    const int down = change(size.height(), expected.height());
    if (across >= 0 && down >= 0)
        return QStringLiteral("squeezed");
    if (across <= 0 && down <= 0)
        return QStringLiteral("stretched");
    return across > 0 ? QStringLiteral("squeezed across and stretched down")
                      : QStringLiteral("stretched across and squeezed down");
}

QString consequence(ProductLayout::PictureRole role, QSize size, QSize expected)
{
    using ProductLayout::PictureRole;
    switch (role) {
    case PictureRole::Painted:
        return QStringLiteral("it will be %1 to %2")
                .arg(fitting(size, expected), sizeText(expected));
    case PictureRole::ButtonNormal:
        return QStringLiteral("the button takes that size instead of %1").arg(sizeText(expected));
    case PictureRole::ButtonPressed:
    case PictureRole::ButtonHover:
        return QStringLiteral("it is drawn in the normal picture's %1 area, cut off or not "
                              "filling it")
                .arg(sizeText(expected));
    }
    return QString();
}

// What reading one file gave.
struct Inspection
{
    enum Outcome {
        Missing,
        Folder,
        NotAFile,
        Unreadable,
        Refused,
        Undecodable,
        Read
    } outcome = Missing;
    QString name; // relative to the product folder, with the suffix the reader found
    QSize size;
    QString error;
};

// Read with the launcher's own loader, so the check sees what the window
// will show.
Inspection inspect(const QString &directory, const QString &name)
{
    Inspection result;
    result.name = name;
    const QString path = directory + QLatin1Char('/') + name;
    if (QFileInfo(path).isDir()) {
        result.outcome = Inspection::Folder;
        return result;
    }

    const PictureLoad load = loadPicture(path);
    // A name without suffix is tried with each format's suffix; the loader
    // names the file it found.
    const QFileInfo found(load.fileName);
    if (found.fileName() != QFileInfo(path).fileName())
        result.name += QLatin1Char('.') + found.suffix();
    result.error = load.problem;
    result.size = load.size;
    switch (load.outcome) {
    case PictureLoad::NotOpened:
        result.outcome = QFileInfo::exists(path) ? Inspection::Unreadable : Inspection::Missing;
        break;
    case PictureLoad::NotAFile:
        result.outcome = Inspection::NotAFile;
        break;
    case PictureLoad::UnknownFormat:
        result.outcome = Inspection::Unreadable;
        break;
    case PictureLoad::Refused:
        result.outcome = Inspection::Refused;
        break;
    case PictureLoad::Undecodable:
        // The header gave the size; decoding the whole picture as well
        // catches a file cut short after its header.
        result.outcome = Inspection::Undecodable;
        break;
    case PictureLoad::Decoded:
    case PictureLoad::Unchanged: // not asked for
        result.outcome = Inspection::Read;
        break;
    }
    return result;
}

// Reports what is wrong with an inspected file; true when nothing is.
bool reportFaults(const Inspection &file, QSize expected, ProductLayout::PictureRole role,
                  CheckReport &report)
{
    switch (file.outcome) {
    case Inspection::Missing:
        report.problem(CheckCode::PictureMissing, QStringLiteral("%1 is missing").arg(file.name),
                       { file.name });
        return false;
    case Inspection::Folder:
        report.problem(CheckCode::PictureNotAFile,
                       QStringLiteral("%1 is a folder, not a picture").arg(file.name),
                       { file.name });
        return false;
    case Inspection::NotAFile:
        // "is a FIFO, not a file": the launcher never opens it, so it cannot hang on it.
        report.problem(
                CheckCode::PictureNotAFile,
                QStringLiteral("%1 %2: the launcher will not show it").arg(file.name, file.error),
                { file.name });
        return false;
    case Inspection::Unreadable:
        report.problem(
                CheckCode::PictureUnreadable,
                QStringLiteral("%1 cannot be read as a picture (%2)").arg(file.name, file.error),
                { file.name });
        return false;
    case Inspection::Refused:
        report.problem(CheckCode::PictureRefused,
                       QStringLiteral("%1 cannot be decoded: %2; the launcher will not show it")
                               .arg(file.name, file.error),
                       { file.name });
        return false;
    case Inspection::Undecodable:
        report.problem(CheckCode::PictureUndecodable,
                       QStringLiteral("%1 cannot be decoded (%2)").arg(file.name, file.error),
                       { file.name });
        return false;
    case Inspection::Read:
        break;
    }
    if (file.size != expected) {
        report.problem(CheckCode::PictureWrongSize,
                       QStringLiteral("%1 is %2 pixels, the window expects %3: %4")
                               .arg(file.name, sizeText(file.size), sizeText(expected),
                                    consequence(role, file.size, expected)),
                       { file.name });
        return false;
    }
    return true;
}

// The size a picture must have: its place's, but a link button's normal
// picture anywhere from its narrowest width to its place's.
QSize expectedSize(const ProductLayout::Picture &picture, const Inspection &plain,
                   QHash<QString, QSize> &buttonSizes)
{
    using ProductLayout::PictureRole;
    const QSize target = picture.target.size();
    const QString button = QLatin1String(picture.button);
    if (picture.role == PictureRole::Painted)
        return target;
    if (picture.role != PictureRole::ButtonNormal)
        return buttonSizes.value(button, target);
    QSize size = target;
    if (picture.narrowest > 0 && plain.outcome == Inspection::Read
        && plain.size.height() == target.height() && plain.size.width() >= picture.narrowest
        && plain.size.width() <= target.width())
        size = plain.size;
    buttonSizes.insert(button, size);
    return size;
}

} // namespace

void PictureCheck::run(const QString &productDirectory, CheckReport &report)
{
    report.beginSection(QStringLiteral("Pictures"));
    int sharpCount = 0;
    // The size each button took from its normal picture, which its pressed
    // and hover pictures must share.
    QHash<QString, QSize> buttonSizes;
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        const QString name = picture.fileText();
        const Inspection plain = inspect(productDirectory, name);
        const QSize size = expectedSize(picture, plain, buttonSizes);
        const bool plainGood = reportFaults(plain, size, picture.role, report);

        // Drawn at the plain picture's logical size, so only exactly twice
        // its pixels fit.
        const Inspection sharp = inspect(productDirectory, doubleResolutionName(name));
        const bool hasSharp = sharp.outcome != Inspection::Missing;
        const bool sharpGood = hasSharp && reportFaults(sharp, size * 2, picture.role, report);
        if (hasSharp)
            ++sharpCount;

        if (plainGood && sharpGood)
            report.ok(CheckCode::PictureOk,
                      QStringLiteral("%1 (%2), @2x (%3)")
                              .arg(plain.name, sizeText(plain.size), sizeText(sharp.size)),
                      { plain.name });
        else if (plainGood)
            report.ok(CheckCode::PictureOk,
                      QStringLiteral("%1 (%2)").arg(plain.name, sizeText(plain.size)),
                      { plain.name });
        else if (sharpGood)
            report.ok(CheckCode::PictureOk,
                      QStringLiteral("%1 (%2)").arg(sharp.name, sizeText(sharp.size)),
                      { sharp.name });
    }
    if (sharpCount == 0)
        report.note(CheckCode::PictureNoDoubleResolution,
                    QStringLiteral("no @2x pictures: high-density screens show the plain ones "
                                   "enlarged"));
}
