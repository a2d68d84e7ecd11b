#include "measuredtypeface.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

// The families the window's form and typography ask for.
const char *const requestedFamilies[] = { "Helvetica", "Arial", "Verdana" };

// Faces made with the metrics of Helvetica and Arial (which share theirs),
// as fontconfig's metric aliases pair them; after the two names, the one
// the package depends on first.
const char *const helveticaMetrics[] = {
    "Helvetica",   "Arial",         "Liberation Sans", "Arimo",
    "Nimbus Sans", "Nimbus Sans L", "TeX Gyre Heros",  "Albany",
};
// No face made with Verdana's metrics exists in Debian. DejaVu Sans, a
// Bitstream Vera, is what fontconfig gives for it on every Debian desktop,
// and the window's Verdana texts were measured in it there.
const char *const verdanaMetrics[] = { "Verdana", "DejaVu Sans", "Bitstream Vera Sans" };

template<size_t N>
bool listed(const char *const (&faces)[N], const QString &family)
{
    for (const char *face : faces) {
        if (family.compare(QLatin1String(face), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString requestedFamily(const QFont &font)
{
    return font.families().isEmpty() ? font.family() : font.families().first();
}

} // namespace

QList<MeasuredTypeface::Use> MeasuredTypeface::uses(const QWidget *window)
{
    QList<Use> found;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        // Texts the window shows; the hidden menu bar's own button is none.
        if ((!qobject_cast<const QLabel *>(widget)
             && !qobject_cast<const QAbstractButton *>(widget))
            || !widget->isVisibleTo(window))
            continue;
        const QString requested = requestedFamily(widget->font());
        auto use = std::find_if(found.begin(), found.end(),
                                [&requested](const Use &u) { return u.requested == requested; });
        if (use == found.end()) {
            Use added;
            added.requested = requested;
            // fontconfig names a family found twice with its foundry:
            // "Nimbus Sans [urw]".
            added.resolved = QFontInfo(widget->font()).family().section(QLatin1String(" ["), 0, 0);
            added.measured = hasMeasuredMetrics(requested, added.resolved);
            found.append(added);
            use = found.end() - 1;
        }
        use->widgets.append(widget->objectName());
    }
    return found;
}

bool MeasuredTypeface::hasMeasuredMetrics(const QString &requested, const QString &resolved)
{
    if (requested.compare(resolved, Qt::CaseInsensitive) == 0)
        return true;
    if (listed(helveticaMetrics, requested))
        return listed(helveticaMetrics, resolved);
    if (listed(verdanaMetrics, requested))
        return listed(verdanaMetrics, resolved);
    return false;
}

QString MeasuredTypeface::fontPackage(const QString &requested)
{
    // Liberation Sans for the Helvetica metrics; the DejaVu Sans that the
    // Verdana texts were measured in. The package depends on both.
    if (listed(helveticaMetrics, requested))
        return QStringLiteral("fonts-liberation2");
    if (listed(verdanaMetrics, requested))
        return QStringLiteral("fonts-dejavu-core");
    return QString();
}

QString MeasuredTypeface::missingFontPackage(const QString &requested)
{
    QString package = fontPackage(requested);
    // dpkg keeps a list of each installed package's files.
    const QString packages = QStringLiteral("/var/lib/dpkg/info");
    if (package.isEmpty() || !QFileInfo(packages).isDir()
        || QFileInfo::exists(packages + QLatin1Char('/') + package + QLatin1String(".list")))
        return QString();
    return package;
}

QString MeasuredTypeface::installedFace(const QString &requested)
{
    const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [&installed](const QString &family) {
        return installed.contains(family, Qt::CaseInsensitive);
    };
    if (isInstalled(requested))
        return requested;
    const auto firstInstalled = [&isInstalled](const auto &faces) {
        for (const char *face : faces) {
            if (isInstalled(QLatin1String(face)))
                return QString::fromLatin1(face);
        }
        return QString();
    };
    if (listed(helveticaMetrics, requested))
        return firstInstalled(helveticaMetrics);
    if (listed(verdanaMetrics, requested))
        return firstInstalled(verdanaMetrics);
    return QString();
}

void MeasuredTypeface::pinFaces(const QString &fallbackFace)
{
    for (const char *family : requestedFamilies) {
        const QString requested = QLatin1String(family);
        QFont::removeSubstitutions(requested);
        QStringList substitutes;
        const QString face = installedFace(requested);
        // An installed family is found by its name; a substitute stands in
        // for one that is not, and its later entries for missing characters.
        if (!face.isEmpty() && face.compare(requested, Qt::CaseInsensitive) != 0)
            substitutes.append(face);
        if (!fallbackFace.isEmpty())
            substitutes.append(fallbackFace);
        if (!substitutes.isEmpty())
            QFont::insertSubstitutions(requested, substitutes);
    }
}

QString MeasuredTypeface::substitutionMessage(const QList<Use> &uses)
{
    QStringList substitutions;
    for (const Use &use : uses) {
        if (use.measured)
            continue;
        const QString package = missingFontPackage(use.requested);
        substitutions.append(package.isEmpty()
                                     ? QStringLiteral("%1 in %2").arg(use.requested, use.resolved)
                                     : QStringLiteral("%1 in %2 (Debian package %3)")
                                               .arg(use.requested, use.resolved, package));
    }
    if (substitutions.isEmpty())
        return QString();
    return QStringLiteral("Font fallback: no face with the metrics the window was laid out in; "
                          "drawing %1, so texts may be cut off")
            .arg(substitutions.join(QLatin1String(", ")));
}
