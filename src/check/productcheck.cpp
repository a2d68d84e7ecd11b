#include "productcheck.h"

#include "addresscheck.h"
#include "checkreport.h"
#include "productlayout.h"
#include "configfilecheck.h"
#include "contrastcheck.h"
#include "descriptioncheck.h"
#include "fontcheck.h"
#include "identitycheck.h"
#include "languagecheck.h"
#include "memberbundlecheck.h"
#include "picturecheck.h"
#include "product.h"
#include "settingscheck.h"
#include "textfitcheck.h"
#include "windowtextmeasure.h"

namespace {

// One settings file, as the launcher reads it when it chooses that file.
void checkConfigFile(const QString &productDirectory, const QString &name,
                     const WindowTextMeasure &measure,
                     const QList<TextFitCheck::LinkWords> &linkWords, CheckReport &report)
{
    const QString configFile = productDirectory + QLatin1Char('/') + name;
    const ConfigFileCheck::Outcome config = ConfigFileCheck::run(configFile, report);

    // Without a readable file every setting is empty for one reason, already
    // given: listing each would bury it.
    if (config == ConfigFileCheck::Outcome::Read) {
        const Product product = Product::readFile(productDirectory, name);
        SettingsCheck::run(product, report);
        AddressCheck::run(product, report);
        DescriptionCheck::run(measure, product, report);
        TextFitCheck::run(measure, product, linkWords, report);
        MemberBundleCheck::run(product, report);
    } else {
        report.note(CheckCode::ConfigSettingsNotChecked,
                    QStringLiteral("settings, addresses, descriptions, texts and member "
                                   "applications not checked"),
                    { name });
    }
}

} // namespace

void ProductCheck::run(const QString &productDirectory, CheckReport &report)
{
    // The window's fonts and places, taken once from the real window built
    // on the product; every section that measures shares it.
    const WindowTextMeasure measure(productDirectory);
    checkConfigFile(productDirectory, ProductLayout::configFileName(), measure,
                    LanguageCheck::translatedLinkWords(), report);
    // Whatever the settings, the faces the texts above were measured in.
    FontCheck::run(measure, report);
    // The main file's texts against what the window draws under them; the
    // colours and pictures are the same in every language.
    ContrastCheck::run(Product::readFile(productDirectory, ProductLayout::configFileName()),
                       report);

    PictureCheck::run(productDirectory, report);

    // Each language file stands alone; the translated link words are
    // measured once above, only a file's own words again.
    for (const QString &language : LanguageCheck::productLanguages(productDirectory)) {
        const QString name = ProductLayout::configFileName(language);
        report.setScope(name);
        checkConfigFile(productDirectory, name, measure, {}, report);
    }
    report.setScope(QString());
    LanguageCheck::run(productDirectory, report);

    // What the product's package is named and says.
    IdentityCheck::runPackage(productDirectory, report);
}
