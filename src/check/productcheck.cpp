#include "productcheck.h"

#include "addresscheck.h"
#include "checkreport.h"
#include "configfilecheck.h"
#include "descriptioncheck.h"
#include "memberbundlecheck.h"
#include "picturecheck.h"
#include "productsettings.h"
#include "settingscheck.h"
#include "textfitcheck.h"
#include "windowtextmeasure.h"

#include "mainwindow.h"

void ProductCheck::run(const QString &productDirectory, CheckReport &report)
{
    const QString configFile = productDirectory + QLatin1String("/ProductConfig.xml");
    const ConfigFileCheck::Outcome config = ConfigFileCheck::run(configFile, report);

    // Without a readable file every setting is empty for one reason, already
    // given: listing each would bury it.
    if (config == ConfigFileCheck::Outcome::Read) {
        const ProductSettings settings(configFile);
        SettingsCheck::run(settings, report);
        AddressCheck::run(settings, report);
        DescriptionCheck::run(productDirectory, settings, report);
        const WindowTextMeasure measure(productDirectory);
        const QList<TextFitCheck::LinkWords> languages = {
            { QStringLiteral("en"), MainWindow::defaultPurchaseText(),
              MainWindow::defaultHomepageText() },
        };
        TextFitCheck::run(measure, settings, languages, report);
        MemberBundleCheck::run(productDirectory, settings, report);
    } else {
        report.note(QStringLiteral("settings, addresses, descriptions and member applications "
                                   "not checked"));
    }

    PictureCheck::run(productDirectory, report);
}
