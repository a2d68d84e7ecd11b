#include "productpackage.h"

#include "product.h"
#include "productlayout.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The locale names a desktop entry and AppStream both understand.
bool isMenuLanguage(const QString &language)
{
    // The whole name must match: "de", "pt_BR" and "sr@latin" pass, "pt-BR" and an empty name do
    // not.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(
            QStringLiteral("[a-z]{2,3}(_[A-Z]{2})?(@[a-z]+)?")));
    return name.match(language).hasMatch();
}

QString today()
{
    // Stays false when SOURCE_DATE_EPOCH is unset or no whole number, and the clock is used then.
    // With the variable set, repeated builds get the same date: 86400 gives 1970-01-02. Both ways
    // count in UTC, so the machine's time zone does not shift the day.
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    const QDateTime now =
            ok ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : QDateTime::currentDateTimeUtc();
    return now.date().toString(Qt::ISODate);
}

} // namespace

QString ProductPackage::copyrightFileName()
{
    return QStringLiteral("package/copyright");
}

ProductPackage ProductPackage::read(const QString &productDirectory)
{
    using ProductLayout::Key;
    ProductPackage package;
    package.productIdentity = ProductIdentity::read(productDirectory);

    if (!QFileInfo(productDirectory + QLatin1Char('/') + copyrightFileName()).isFile())
        package.found.append({ Fault::CopyrightMissing,
                               QStringLiteral("%1 is missing: Debian requires a copyright file "
                                              "in every package (copy the sample's and put in "
                                              "your own terms)")
                                       .arg(copyrightFileName()),
                               copyrightFileName(),
                               {} });

    const QString mainFile = ProductLayout::configFileName();
    const Product product = Product::readFile(productDirectory, mainFile);
    package.productTitle = product.value(Key::Title).simplified();
    package.productHomepage = product.value(Key::HomePage).simplified();
    package.dvdName = product.value(Key::DVDName).simplified();
    package.videoName = product.value(Key::VideoName).simplified();
    // Goes from the key to the element name the file uses, then to where that element stands, so a
    // problem can point into the settings file.
    const auto placeOf = [&product](Key key) {
        const Product::Position position = product.position(ProductLayout::setting(key).nameText());
        return ProductIdentity::Place { position.line, position.column };
    };
    // The title was simplified above, so one of white space alone counts as missing too.
    if (package.productTitle.isEmpty())
        package.found.append({ Fault::TitleMissing,
                               QStringLiteral("%1 has no Title: the menu entry, the software "
                                              "centre and the package are named by it")
                                       .arg(mainFile),
                               mainFile, placeOf(Key::Title) });
    // HomePage matters to the package only where homepage() would fall back to it, so it is not
    // checked when the identity names one. An empty HomePage is no fault here.
    if (package.productIdentity.homepage().isEmpty() && !package.productHomepage.isEmpty()
        && !ProductIdentity::isWebAddress(package.productHomepage))
        package.found.append(
                { Fault::HomepageInvalid,
                  QStringLiteral("\"%1\" is no web address (http or https, no spaces): the "
                                 "package's Homepage and the software centre's link are the "
                                 "HomePage where the identity names no homepage")
                          .arg(package.productHomepage),
                  mainFile, placeOf(Key::HomePage) });

    // CPack, which writes the control file, reads the description as a CMake
    // list, in which '[' and ']' join and split lines: the file would break.
    const auto bracketed = [](const QString &text) {
        return text.contains(QLatin1Char('[')) || text.contains(QLatin1Char(']'));
    };
    const auto unwritable = [&package](const QString &what, const QString &file,
                                       ProductIdentity::Place place) {
        package.found.append({ Fault::DescriptionUnwritable,
                               QStringLiteral("%1 holds '[' or ']', which the package's "
                                              "description cannot hold (CPack, which writes "
                                              "it, breaks the control file on them): write "
                                              "( ) instead")
                                       .arg(what),
                               file, place });
    };
    const ProductIdentity &identity = package.productIdentity;
    if (bracketed(identity.summary()))
        unwritable(QStringLiteral("<summary>"), ProductIdentity::fileName(),
                   identity.summaryPlace());
    // Joining the paragraphs lets one search cover them all, and gives one problem however many of
    // them hold a bracket.
    if (bracketed(identity.descriptionParagraphs().join(QLatin1Char(' '))))
        unwritable(QStringLiteral("<description>"), ProductIdentity::fileName(),
                   identity.descriptionPlace());
    // Where the identity gives no words, the plain ones name these.
    QList<Key> named;
    // The plain summary and the plain description both name the title, so it is checked when
    // either is in use; the two application names occur in the description alone. With a summary
    // but no description all three are checked, with a description but no summary only Title.
    if (identity.summary().isEmpty() || identity.descriptionParagraphs().isEmpty())
        named.append(Key::Title);
    if (identity.descriptionParagraphs().isEmpty())
        named << Key::DVDName << Key::VideoName;
    for (const Key key : std::as_const(named)) {
        if (bracketed(product.value(key)))
            unwritable(QStringLiteral("%1, which the package's plain description names,")
                               .arg(ProductLayout::setting(key).nameText()),
                       mainFile, placeOf(key));
    }

    // ProductConfig.xml itself does not fit the pattern, which asks for a second dot. Sorting by
    // name keeps the order of the languages the same from run to run.
    const QStringList files =
            QDir(productDirectory)
                    .entryList({ ProductLayout::configFileName(QStringLiteral("*")) }, QDir::Files,
                               QDir::Name);
    for (const QString &file : files) {
        // Empty for a name the pattern lets through but configFileLanguage() refuses, such as
        // "ProductConfig.a.b.xml"; that file then ends up in unnamed.
        const QString language = ProductLayout::configFileLanguage(file);
        package.fileLanguages.append(language);
        // Such a file is noted but not opened, and adds nothing to found, so it does not make the
        // package unsound.
        if (!isMenuLanguage(language)) {
            package.unnamed.append(file);
            continue;
        }
        // The description is not simplified as the title and summary are: that would fold away the
        // empty lines by which paragraphs() splits it.
        const Product translated = Product::readFile(productDirectory, file);
        package.languageWords.append({ language, translated.value(Key::Title).simplified(),
                                       translated.value(ProductLayout::summaryName()).simplified(),
                                       ProductIdentity::paragraphs(translated.value(
                                               ProductLayout::descriptionName())) });
    }
    return package;
}

bool ProductPackage::isSound() const
{
    // The identity's problems are not copied into found, so both have to be asked.
    return found.isEmpty() && productIdentity.isSound();
}

QString ProductPackage::summary() const
{
    const QString given = productIdentity.summary();
    return given.isEmpty() ? QStringLiteral("Start window of %1").arg(productTitle) : given;
}

QStringList ProductPackage::descriptionParagraphs() const
{
    QStringList given = productIdentity.descriptionParagraphs();
    if (!given.isEmpty())
        return given;
    // Both names are needed for this sentence; with only one the general wording below is used.
    // The three values go in through a single arg() call, so a "%2" inside a title is not taken
    // for a place to fill.
    if (!dvdName.isEmpty() && !videoName.isEmpty())
        return { QStringLiteral("%1 brings its applications, %2 and %3, together in one window "
                                "that describes each of them, starts it with one click and "
                                "opens the product's home page.")
                         .arg(productTitle, dvdName, videoName) };
    return { QStringLiteral("%1 brings its applications together in one window that describes "
                            "each of them, starts it with one click and opens the product's "
                            "home page.")
                     .arg(productTitle) };
}

QString ProductPackage::homepage() const
{
    const QString given = productIdentity.homepage();
    // Still empty when neither the identity nor the settings file gives an address.
    return given.isEmpty() ? productHomepage : given;
}

QList<ProductIdentity::Release> ProductPackage::releases() const
{
    QList<ProductIdentity::Release> all = productIdentity.releases();
    const QString version = productIdentity.version();
    // Only the newest entry is compared. With version 1.2 and a list starting at 1.1, an entry for
    // 1.2 dated today goes in front; a list already starting at 1.2 keeps its own date. Testing
    // for an empty list first keeps first() from being called on one.
    if (all.isEmpty() || all.first().version != version)
        all.prepend({ version, today(), {} });
    // Runs after the entry is added, so that one gets its line of text as well, for example "Suite
    // 1.2." for the title "Suite". The list is a copy, and the identity's own releases stay as
    // read.
    for (ProductIdentity::Release &release : all) {
        if (release.changes.isEmpty())
            release.changes.append(QStringLiteral("%1 %2.").arg(productTitle, release.version));
    }
    return all;
}
