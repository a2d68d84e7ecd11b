/*
 * Checks that the application bundle named by each member setting exists and holds something that
 * can be started. run goes through the members and hands each one with a name to checkBundle,
 * which stops at the first finding that rules out a start: no bundle, a file in its place, or no
 * program to open. An Info.plist that cannot be read does not stop it, so one bundle can get that
 * problem and a start result too.
 */
#include "memberbundlecheck.h"

#include "checkreport.h"
#include "infoplist.h"
#include "productfile.h"
#include "product.h"
#include "targetresolver.h"

#include <QFile>
#include <QFileInfo>

namespace {

void checkBundle(const Product &product, const QString &setting, const QString &applicationName,
                 CheckReport &report)
{
    const QString bundleName = Product::memberBundleName(applicationName);
    const QString bundle = product.memberBundle(applicationName);
    const QFileInfo info(bundle);
    // About the bundle, which the setting names.
    const CheckReport::Place where { bundleName, 0, 0, setting };
    // exists() follows links, so a dangling link with the bundle's name is reported as missing.
    if (!info.exists()) {
        report.problem(CheckCode::BundleMissing,
                       QStringLiteral("%1 (from %2) is missing: its button starts nothing")
                               .arg(bundleName, setting),
                       where);
        return;
    }
    if (!info.isDir()) {
        report.problem(CheckCode::BundleNotAFolder,
                       QStringLiteral("%1 (from %2) is a file, not an application bundle folder")
                               .arg(bundleName, setting),
                       where);
        return;
    }

    // suite-open reads such a file as an unreadable one, and falls back to
    // the bundle's own name; the maker should still know.
    const ProductFile plist =
            ProductFile::open(bundle + QLatin1String("/Contents/Info.plist"), InfoPlist::fileLimit);
    // A missing Info.plist is no problem here; only one that is there but is not a usable regular
    // file gets reported.
    if (plist.kind() != ProductFile::Kind::Regular && plist.kind() != ProductFile::Kind::Missing)
        report.problem(CheckCode::BundleInfoPlistUnreadable,
                       QStringLiteral("%1/Contents/Info.plist %2: suite-open reads none of it")
                               .arg(bundleName, plist.problem()),
                       { bundleName + QLatin1String("/Contents/Info.plist"), 0, 0, setting });

    // The search uses the PATH of this process, so the result can differ from one environment to
    // another.
    const OpenAction action = resolveOpenAction(QFile::encodeName(bundle), qgetenv("PATH"),
                                                QFile::encodeName(product.directory()));
    if (action.isFailure()) {
        // suite-open names the bundle by its full path; the report by its name.
        QString reason = action.failure;
        // The 2 covers the colon and the space: "/p/DVD.app: reason" becomes "reason". A text that
        // does not begin with the bundle path is kept whole.
        if (reason.startsWith(bundle + QLatin1String(": ")))
            reason.remove(0, bundle.size() + 2);
        report.problem(CheckCode::BundleStartsNothing,
                       QStringLiteral("%1 (from %2): %3").arg(bundleName, setting, reason), where);
        return;
    }
    const QString program = QFile::decodeName(action.program);
    // "/p/DVD.app/Contents/run" is shown as "Contents/run". The slash in the test keeps a
    // neighbour such as "/p/DVD.app2/run" from matching, and a program outside the bundle keeps
    // its full path.
    const QString inside = program.startsWith(bundle + QLatin1Char('/'))
            ? program.mid(bundle.size() + 1)
            : program;
    report.ok(CheckCode::BundleStarts, QStringLiteral("%1 starts %2").arg(bundleName, inside),
              where);
}

} // namespace

void MemberBundleCheck::run(const Product &product, CheckReport &report)
{
    report.beginSection(QStringLiteral("Member applications"));
    for (const ProductLayout::Member &member : ProductLayout::members()) {
        const QString setting = ProductLayout::setting(member.name).nameText();
        const QString name = product.value(member.name);
        // An empty name is only noted, and must not reach checkBundle, which would build a bundle
        // path from it.
        if (name.isEmpty())
            report.note(CheckCode::BundleNotNamed,
                        QStringLiteral("%1 is empty: no bundle to look for").arg(setting),
                        ReportPlace::ofSetting(product, member.name));
        else
            checkBundle(product, setting, name, report);
    }
}
