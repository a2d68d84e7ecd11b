#ifndef CHECKCODE_H
#define CHECKCODE_H

#include <QList>
#include <QObject>
#include <QString>

// One code per kind of report line, for the report a maker's build reads:
// the words of a line may change, its code never does. The guide lists every
// code with what it means.
namespace CheckCodes {
Q_NAMESPACE

enum class Code {
    ConfigRead,
    ConfigMissing,
    ConfigNotAFile,
    ConfigTooLarge,
    ConfigUnreadable,
    ConfigParseError,
    ConfigNestedTooDeep,
    ConfigOtherRoot,
    ConfigSettingsNotChecked,
    SettingSet,
    SettingMissing,
    SettingEmpty,
    AddressOk,
    AddressNoScheme,
    AddressOrderMissing,
    AddressFromOrder,
    AddressFromAffiliate,
    AddressAffiliateUnused,
    DescriptionFits,
    DescriptionCutOff,
    DescriptionHtml,
    DescriptionLonelyItemNumber,
    TextFits,
    TextTight,
    TextDoesNotFit,
    TextStartCutOff,
    TextMissingGlyphs,
    TextLinesCutOff,
    BundleStarts,
    BundleMissing,
    BundleNotAFolder,
    BundleInfoPlistUnreadable,
    BundleStartsNothing,
    BundleNotNamed,
    ContrastReadable,
    ContrastTooLow,
    FontMeasured,
    FontOtherMetrics,
    PictureOk,
    PictureMissing,
    PictureNotAFile,
    PictureUnreadable,
    PictureRefused,
    PictureUndecodable,
    PictureWrongSize,
    PictureNoDoubleResolution,
    LanguageFileChosen,
    LanguageFilePassedOver,
    IdentityRead,
    IdentityMissing,
    IdentityMalformed,
    IdentityFieldMissing,
    IdentityFieldInvalid,
    IdentityIdRefused,
    IdentityIdDiscouraged,
    PackageCopyrightMissing,
    PackageHomepageInvalid,
    PackageDescriptionUnwritable,
};
Q_ENUM_NS(Code)

// The code as the report spells it: "picture.missing".
QString name(Code code);
// Every code, in the order above.
QList<Code> all();

} // namespace CheckCodes

using CheckCode = CheckCodes::Code;

#endif // CHECKCODE_H
