#ifndef PRODUCTLAYOUT_H
#define PRODUCTLAYOUT_H

#include <QLatin1String>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// What a product folder holds and where the window uses each part: the
// settings file, every setting and every picture. The window, the product
// check and the benchmarks read it here, so adding a setting or a picture is
// one edit.
namespace ProductLayout {

// The settings file beside the program ("ProductConfig.xml"), or the one for
// a language ("ProductConfig.de.xml"), and their root element.
QString configFileName(const QString &language = QString());
// The language a settings file's name gives: "ar" for "ProductConfig.ar.xml",
// empty for ProductConfig.xml and any other name.
QString configFileLanguage(const QString &fileName);
QString configRootElement();
// The largest settings file read: a real one holds a few kilobytes of text,
// so anything larger is not one, and reading it would cost the window its
// start-up.
constexpr qint64 configFileLimit = qint64(1) << 20;

// The object names of the window's labels and buttons that show the
// product: the window, its tests and the check find them by these.
namespace Place {
inline constexpr char productName[] = "plblProductName";
inline constexpr char copyright[] = "plblCopyright";
inline constexpr char featureName[] = "plblTitle";
inline constexpr char description[] = "plblDescription";
inline constexpr char dvdButton[] = "pbtnDVD";
inline constexpr char videoButton[] = "pbtnVideo";
inline constexpr char purchaseButton[] = "pbtnOrder";
inline constexpr char homepageButton[] = "pbtnHome";
} // namespace Place

// Each setting the window reads, as code names it.
enum class Key {
    ProductName,
    Title,
    Copyright,
    DVDName,
    DVDFeatureName,
    DVDDescription,
    VideoName,
    VideoFeatureName,
    VideoDescription,
    HomePage,
    AID,
    RegnowURL,
    Order,
    PurchaseText,
    HomepageText,
    Language,
};

struct Setting
{
    Key key;
    const char *name; // the element under the root, as the file spells it
    // The object name of the label or button that shows it; null where the
    // window shows it nowhere (addresses, the title) or in several places.
    const char *place;
    // What the window lacks when it is missing or empty; null where the
    // setting is optional.
    const char *whenEmpty;

    QString nameText() const { return QLatin1String(name); }
};

// Settings the window does not read, only the package: a language file's
// words for the menu entry's comment and the software centre's description.
QString summaryName();
QString descriptionName();
const QStringList &packageSettingNames();

// Every setting the window reads, in the file's usual order.
const QList<Setting> &settings();
const Setting &setting(Key key);

// A member application of the suite: the button that starts it and the
// settings that name and describe it. Its bundle is "<name>.app" in the
// product folder.
struct Member
{
    const char *button;
    Key name;
    Key featureName;
    Key description;
};

// The two members, DVD first.
const QList<Member> &members();
// The member that button starts; null for a link button.
const Member *member(const QString &button);

enum class PictureRole {
    Painted, // drawn scaled into its target by the window's paint
    ButtonNormal, // the button takes this picture's size
    ButtonPressed, // drawn in the area of the button's normal picture
    ButtonHover,
};

struct Picture
{
    // Relative to the product folder, as the window names it. The purchase
    // button's pressed picture goes without suffix: the image reader finds
    // "purchase_down.png".
    const char *file;
    PictureRole role;
    const char *button; // object name of the button it dresses; null for a painted one
    // Painted: where it is drawn. A button's: the button's place and size.
    QRect target;
    // A button's: where its text starts, from the button's top left.
    QPoint textOffset;
    // A link button's normal picture may be as narrow as this (the width the
    // form gives the button) up to the target's width: the button takes its
    // picture's width, and anywhere in that range it leaves its neighbour its
    // place. Zero: exactly the target's width.
    int narrowest = 0;

    QString fileText() const { return QLatin1String(file); }
};

// The painted pictures in painting order (each over the ones before), then
// the buttons' pictures, each button's normal one first.
const QList<Picture> &pictures();

// The picture of the given role for a button; null if it has none.
const Picture *buttonPicture(const char *button, PictureRole role);

} // namespace ProductLayout

#endif // PRODUCTLAYOUT_H
