/*
 * Answers what a product folder contains and which label, button or area of the window each part
 * belongs to, out of fixed tables. settings(), members() and pictures() each build one static list
 * at their first call and hand out a reference to it; setting(), member() and buttonPicture() scan
 * those lists from the front and stop at the first match. Their results refer to the list entries
 * themselves, so they stay valid while the program runs and the caller frees nothing.
 */
#include "productlayout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace ProductLayout {

QString configFileName(const QString &language)
{
    if (language.isEmpty())
        return QStringLiteral("ProductConfig.xml");
    // The language goes in unchecked, so "*" gives "ProductConfig.*.xml", the pattern by which
    // ProductPackage::read lists the language files.
    return QLatin1String("ProductConfig.") + language + QLatin1String(".xml");
}

QString configFileLanguage(const QString &fileName)
{
    // Anchored at both ends, with no dot or slash allowed in the language:
    // "ProductConfig.pt_BR.xml" gives "pt_BR", while "ProductConfig.a.b.xml" does not match and
    // its capture is empty.
    static const QRegularExpression languageFile(
            QRegularExpression::anchoredPattern(QStringLiteral("ProductConfig\\.([^./]+)\\.xml")));
    return languageFile.match(fileName).captured(1);
}

QString configRootElement()
{
    return QStringLiteral("config_root");
}

QString summaryName()
{
    return QStringLiteral("Summary");
}

QString descriptionName()
{
    return QStringLiteral("Description");
}

const QStringList &packageSettingNames()
{
    static const QStringList names { summaryName(), descriptionName() };
    return names;
}

const QList<Setting> &settings()
{
    // The DVD and Video rows share Place::featureName and Place::description, so one pair of
    // labels serves the texts of both applications.
    static const QList<Setting> all = {
        { Key::ProductName, "ProductName", Place::productName, "no product name in the window" },
        { Key::Title, "Title", nullptr,
          "the window has no title, and the product cannot be packaged: its menu entry and package "
          "are named by it" },
        { Key::Copyright, "copyRight", Place::copyright, "no copyright text in the window" },
        { Key::DVDName, "DVDName", Place::dvdButton,
          "the DVD button has no text and starts nothing" },
        { Key::DVDFeatureName, "DVDFeatureName", Place::featureName,
          "no title above the DVD description" },
        { Key::DVDDescription, "DVDDescription", Place::description,
          "no description for the DVD application" },
        { Key::VideoName, "VideoName", Place::videoButton,
          "the Video button has no text and starts nothing" },
        { Key::VideoFeatureName, "VideoFeatureName", Place::featureName,
          "no title above the Video description" },
        { Key::VideoDescription, "VideoDescription", Place::description,
          "no description for the Video application" },
        { Key::HomePage, "HomePage", nullptr, "the Homepage button opens nothing" },
        { Key::AID, "AID", nullptr, nullptr },
        { Key::RegnowURL, "RegnowURL", nullptr, nullptr },
        { Key::Order, "Order", nullptr, nullptr },
        // The product's own link words; the translation's where absent.
        { Key::PurchaseText, "PurchaseText", Place::purchaseButton, nullptr },
        { Key::HomepageText, "HomepageText", Place::homepageButton, nullptr },
        // The language of ProductConfig.xml's texts, for their direction; a
        // language file's name gives its own.
        { Key::Language, "Language", nullptr, nullptr },
    };
    return all;
}

const Setting &setting(Key key)
{
    const QList<Setting> &all = settings();
    // The match is dereferenced without a test against cend(), which holds because settings() has
    // a row for each Key. A Key added to the enum needs its row there too.
    return *std::find_if(all.cbegin(), all.cend(),
                         [key](const Setting &setting) { return setting.key == key; });
}

const QList<Member> &members()
{
    static const QList<Member> all = {
        { Place::dvdButton, Key::DVDName, Key::DVDFeatureName, Key::DVDDescription },
        { Place::videoButton, Key::VideoName, Key::VideoFeatureName, Key::VideoDescription },
    };
    return all;
}

const Member *member(const QString &button)
{
    for (const Member &member : members()) {
        // The loop variable is a reference, so the address returned is that of the entry in the
        // static list and outlives this call.
        if (button == QLatin1String(member.button))
            return &member;
    }
    return nullptr;
}

const QList<Picture> &pictures()
{
    // A button's three pictures repeat one target and one text offset, so moving a button means
    // changing all three rows. For pbtnDVD the target starts at (20, 120) and the offset is (65,
    // 24), so its text starts at (85, 144) in the window. The purchase button at full width spans
    // 488 to 575 and its neighbour starts at 582, which leaves 7 pixels between them.
    static const QList<Picture> all = {
        { "images/background.png", PictureRole::Painted, nullptr, QRect(0, 0, 688, 419), {} },
        { "images/suite_icon.png", PictureRole::Painted, nullptr, QRect(11, 2, 48, 48), {} },
        { "images/logo.png", PictureRole::Painted, nullptr, QRect(570, 380, 103, 27), {} },
        { "images/dvd_button.png", PictureRole::ButtonNormal, "pbtnDVD", QRect(20, 120, 141, 51),
          QPoint(65, 24) },
        { "images/dvd_button_down.png", PictureRole::ButtonPressed, "pbtnDVD",
          QRect(20, 120, 141, 51), QPoint(65, 24) },
        { "images/dvd_button_on.png", PictureRole::ButtonHover, "pbtnDVD", QRect(20, 120, 141, 51),
          QPoint(65, 24) },
        { "images/video_button.png", PictureRole::ButtonNormal, "pbtnVideo",
          QRect(20, 210, 141, 51), QPoint(65, 24) },
        { "images/video_button_down.png", PictureRole::ButtonPressed, "pbtnVideo",
          QRect(20, 210, 141, 51), QPoint(65, 24) },
        { "images/video_button_on.png", PictureRole::ButtonHover, "pbtnVideo",
          QRect(20, 210, 141, 51), QPoint(65, 24) },
        { "images/purchase.png", PictureRole::ButtonNormal, "pbtnOrder", QRect(488, 10, 87, 32),
          QPoint(31, 10), 81 },
        { "images/purchase_down", PictureRole::ButtonPressed, "pbtnOrder", QRect(488, 10, 87, 32),
          QPoint(31, 10) },
        { "images/purchase_on.png", PictureRole::ButtonHover, "pbtnOrder", QRect(488, 10, 87, 32),
          QPoint(31, 10) },
        { "images/homepage.png", PictureRole::ButtonNormal, "pbtnHome", QRect(582, 10, 95, 32),
          QPoint(31, 10), 91 },
        { "images/homepage_down.png", PictureRole::ButtonPressed, "pbtnHome",
          QRect(582, 10, 95, 32), QPoint(31, 10) },
        { "images/homepage_on.png", PictureRole::ButtonHover, "pbtnHome", QRect(582, 10, 95, 32),
          QPoint(31, 10) },
    };
    return all;
}

const Picture *buttonPicture(const char *button, PictureRole role)
{
    for (const Picture &picture : pictures()) {
        // A painted picture has a null button, which strcmp must not be given, so the pointer is
        // tested first. The names are compared by content because equal strings may lie at
        // different addresses.
        if (picture.role == role && picture.button && std::strcmp(picture.button, button) == 0)
            return &picture;
    }
    return nullptr;
}

} // namespace ProductLayout
