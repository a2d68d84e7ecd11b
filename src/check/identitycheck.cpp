/*
 * Reports whether a product folder's identity file, and for a package build the rest of the
 * package data, can be used. ProductIdentity and ProductPackage do the reading and collect the
 * problems; the code here gives each fault its check code, attaches the file, line and column, and
 * files it in the report. runPackage goes through run first, so the identity findings come before
 * the package ones, after the one section heading that run opens.
 */
#include "identitycheck.h"

#include "checkreport.h"
#include "productpackage.h"
#include "targetresolver.h"

namespace {

// There is no default label, so a compiler that checks switches can warn when a new fault has no
// code. The return after the switch only serves values outside the enum.
CheckCode codeOf(ProductIdentity::Fault fault)
{
    switch (fault) {
    case ProductIdentity::Fault::Missing:
        return CheckCode::IdentityMissing;
    case ProductIdentity::Fault::Malformed:
        return CheckCode::IdentityMalformed;
    case ProductIdentity::Fault::FieldMissing:
        return CheckCode::IdentityFieldMissing;
    case ProductIdentity::Fault::FieldInvalid:
        return CheckCode::IdentityFieldInvalid;
    case ProductIdentity::Fault::IdRefused:
        return CheckCode::IdentityIdRefused;
    case ProductIdentity::Fault::IdDiscouraged:
        return CheckCode::IdentityIdDiscouraged;
    }
    return CheckCode::IdentityMalformed;
}

CheckCode codeOf(ProductPackage::Fault fault)
{
    switch (fault) {
    case ProductPackage::Fault::CopyrightMissing:
        return CheckCode::PackageCopyrightMissing;
    case ProductPackage::Fault::DescriptionUnwritable:
        return CheckCode::PackageDescriptionUnwritable;
    case ProductPackage::Fault::HomepageInvalid:
    // TitleMissing shares this exit only to complete the switch: runPackage skips that fault
    // before it asks for a code.
    case ProductPackage::Fault::TitleMissing:
        break;
    }
    return CheckCode::PackageHomepageInvalid;
}

ReportPlace placeOf(const QString &file, const ProductIdentity::Place &place)
{
    return { file, place.line, place.column };
}

} // namespace

QString IdentityCheck::fileName()
{
    return ProductIdentity::fileName();
}

void IdentityCheck::run(const QString &productDirectory, CheckReport &report)
{
    report.beginSection(QStringLiteral("Identity"));
    const ProductIdentity identity = ProductIdentity::read(productDirectory);
    for (const ProductIdentity::Problem &problem : identity.problems()) {
        const ReportPlace place = placeOf(fileName(), problem.place);
        // Either way the entry keeps the same code, text and place; counts() only decides whether
        // it is filed as a problem or a note.
        if (problem.counts())
            report.problem(codeOf(problem.fault), problem.text, place);
        else
            report.note(codeOf(problem.fault), problem.text, place);
    }
    // The ok line depends on isSound(), not on the problem list being empty.
    if (identity.isSound()) {
        report.ok(CheckCode::IdentityRead,
                  QStringLiteral("%1: package %2 %3, command %4, menu entry and software centre "
                                 "id %5")
                          .arg(fileName(), identity.packageName(), identity.version(),
                               identity.command(), identity.id()),
                  placeOf(fileName(), identity.rootPlace()));
    }
}

void IdentityCheck::runPackage(const QString &productDirectory, CheckReport &report)
{
    run(productDirectory, report);
    const ProductPackage package = ProductPackage::read(productDirectory);
    for (const ProductPackage::Problem &problem : package.problems()) {
        // One fault, one problem: the settings say a missing Title, the
        // addresses a home page without a scheme.
        if (problem.fault == ProductPackage::Fault::TitleMissing
            || (problem.fault == ProductPackage::Fault::HomepageInvalid
                && !hasUrlScheme(package.homepage().toUtf8())))
            continue;
        report.problem(codeOf(problem.fault), problem.text, placeOf(problem.file, problem.place));
    }
}
