/*
 * Ties each report code to its published spelling in a single table, which both functions read.
 * One searches it for a code's name, the other walks it to list the codes, so a code has a name
 * exactly when it is listed. The compiler does not compare the table with the enum: a new
 * enumerator needs its own entry here, or it has no name and is left out of the list.
 */
#include "checkcode.h"

namespace {

// One row of the table. The rows are filled by position, so the order of these two fields must
// match the braces below.
struct Entry
{
    CheckCode code;
    // Points to a string literal, which lasts as long as the program, so nothing has to free it.
    // Keep it ASCII, since it is converted as Latin-1, one character per byte.
    const char *name;
};

// Published: makers' builds match these names, so one is never renamed or
// given to another kind of line.
const Entry table[] = {
    { CheckCode::ConfigRead, "config.read" },
    { CheckCode::ConfigMissing, "config.missing" },
    { CheckCode::ConfigNotAFile, "config.not-a-file" },
    { CheckCode::ConfigTooLarge, "config.too-large" },
    { CheckCode::ConfigUnreadable, "config.unreadable" },
    { CheckCode::ConfigParseError, "config.parse-error" },
    { CheckCode::ConfigNestedTooDeep, "config.nested-too-deep" },
    { CheckCode::ConfigOtherRoot, "config.other-root" },
    { CheckCode::ConfigSettingsNotChecked, "config.settings-not-checked" },
    { CheckCode::SettingSet, "setting.set" },
    { CheckCode::SettingMissing, "setting.missing" },
    { CheckCode::SettingEmpty, "setting.empty" },
    { CheckCode::AddressOk, "address.ok" },
    { CheckCode::AddressNoScheme, "address.no-scheme" },
    { CheckCode::AddressOrderMissing, "address.order-missing" },
    { CheckCode::AddressFromOrder, "address.from-order" },
    { CheckCode::AddressFromAffiliate, "address.from-affiliate" },
    { CheckCode::AddressAffiliateUnused, "address.affiliate-unused" },
    { CheckCode::DescriptionFits, "description.fits" },
    { CheckCode::DescriptionCutOff, "description.cut-off" },
    { CheckCode::DescriptionHtml, "description.html" },
    { CheckCode::DescriptionLonelyItemNumber, "description.lonely-item-number" },
    { CheckCode::TextFits, "text.fits" },
    { CheckCode::TextTight, "text.tight" },
    { CheckCode::TextDoesNotFit, "text.does-not-fit" },
    { CheckCode::TextStartCutOff, "text.start-cut-off" },
    { CheckCode::TextMissingGlyphs, "text.missing-glyphs" },
    { CheckCode::TextLinesCutOff, "text.lines-cut-off" },
    { CheckCode::BundleStarts, "bundle.starts" },
    { CheckCode::BundleMissing, "bundle.missing" },
    { CheckCode::BundleNotAFolder, "bundle.not-a-folder" },
    { CheckCode::BundleInfoPlistUnreadable, "bundle.info-plist-unreadable" },
    { CheckCode::BundleStartsNothing, "bundle.starts-nothing" },
    { CheckCode::BundleNotNamed, "bundle.not-named" },
    { CheckCode::ContrastReadable, "contrast.readable" },
    { CheckCode::ContrastTooLow, "contrast.too-low" },
    { CheckCode::FontMeasured, "font.measured" },
    { CheckCode::FontOtherMetrics, "font.other-metrics" },
    { CheckCode::PictureOk, "picture.ok" },
    { CheckCode::PictureMissing, "picture.missing" },
    { CheckCode::PictureNotAFile, "picture.not-a-file" },
    { CheckCode::PictureUnreadable, "picture.unreadable" },
    { CheckCode::PictureRefused, "picture.refused" },
    { CheckCode::PictureUndecodable, "picture.undecodable" },
    { CheckCode::PictureWrongSize, "picture.wrong-size" },
    { CheckCode::PictureNoDoubleResolution, "picture.no-double-resolution" },
    { CheckCode::LanguageFileChosen, "language.file-chosen" },
    { CheckCode::LanguageFilePassedOver, "language.file-passed-over" },
    { CheckCode::IdentityRead, "identity.read" },
    { CheckCode::IdentityMissing, "identity.missing" },
    { CheckCode::IdentityMalformed, "identity.malformed" },
    { CheckCode::IdentityFieldMissing, "identity.field-missing" },
    { CheckCode::IdentityFieldInvalid, "identity.field-invalid" },
    { CheckCode::IdentityIdRefused, "identity.id-refused" },
    { CheckCode::IdentityIdDiscouraged, "identity.id-discouraged" },
    { CheckCode::PackageCopyrightMissing, "package.copyright-missing" },
    { CheckCode::PackageHomepageInvalid, "package.homepage-invalid" },
    { CheckCode::PackageDescriptionUnwritable, "package.description-unwritable" },
};

} // namespace

// Searches from the top and returns at the first match, so a code entered twice would go by its
// upper name. For example, CheckCode::PictureMissing gives "picture.missing".
QString CheckCodes::name(Code code)
{
    for (const Entry &entry : table) {
        if (entry.code == code)
            return QLatin1String(entry.name);
    }
    // Reached only by a value without an entry, such as an enumerator not yet added to the table.
    // The caller gets a null string and no other sign of the failure.
    return QString();
}

// Builds a new list at each call, in table order. The header promises the order of the enum, so a
// new entry must go in the same position in both.
QList<CheckCode> CheckCodes::all()
{
    QList<CheckCode> codes;
    for (const Entry &entry : table)
        codes.append(entry.code);
    return codes;
}
