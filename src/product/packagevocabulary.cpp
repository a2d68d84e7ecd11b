/*
 * Checks single words of a package's identity against two fixed tables: the sections of the Debian
 * archive and the registered desktop menu categories. Both tables are built on first use and only
 * read after that. A section is looked up once its archive area is cut off. A category meets the
 * spelling rule for private names or the reserved names first, then the table, and last the
 * requirement the table holds for it, which is tested against the whole list of categories given.
 * The answer for a category is a reason in words, or an empty string when there is no objection.
 */
#include "packagevocabulary.h"

#include <QHash>

#include <algorithm>

namespace {

// Debian 12's lintian, data/fields/archive-sections.
const QStringList &debianSections()
{
    // Split at single spaces, once, on the first call. A doubled or trailing space in the literals
    // would add an empty entry, and an empty section would then count as known.
    static const QStringList sections =
            QStringLiteral(
                    "admin cli-mono comm database debian-installer debug devel doc editors "
                    "education "
                    "electronics embedded fonts games gnome gnu-r gnustep golang graphics hamradio "
                    "haskell httpd interpreters introspection java javascript kde kernel libdevel "
                    "libs "
                    "lisp localization mail math metapackages misc net news ocaml oldlibs "
                    "otherosfs perl "
                    "php python raku ruby rust science shells sound tasks tex text utils vcs video "
                    "web "
                    "x11 xfce zope")
                    .split(QLatin1Char(' '));
    return sections;
}

// The registered categories of freedesktop.org's desktop menu: the main ones
// (no requirement), then each additional one with the categories it needs,
// as alternatives: "Graphics|Office" takes either, "Graphics+2DGraphics"
// needs both.
const QHash<QString, QString> &registeredCategories()
{
    // Two different answers come from this hash: a missing key is an unregistered name, while a
    // key with an empty value is a registered name that needs no company. Lookups must keep the
    // two apart.
    static const QHash<QString, QString> categories = [] {
        QHash<QString, QString> all;
        for (const char *main : { "AudioVideo", "Development", "Education", "Game", "Graphics",
                                  "Network", "Office", "Science", "Settings", "System", "Utility" })
            all.insert(QLatin1String(main), QString());
        // Each row is a name and its requirement. Requirements are not followed further:
        // NumericalAnalysis asks for Math alone, and that Math in turn needs Education or Science
        // comes out only when Math itself is checked. Where a row is to demand a whole chain it
        // has to spell it out, as VectorGraphics does with "Graphics+2DGraphics".
        const char *const additional[][2] = {
            { "Audio", "AudioVideo" },
            { "Video", "AudioVideo" },
            { "Building", "Development" },
            { "Debugger", "Development" },
            { "IDE", "Development" },
            { "GUIDesigner", "Development" },
            { "Profiling", "Development" },
            { "RevisionControl", "Development" },
            { "Translation", "Development" },
            { "Calendar", "Office" },
            { "ContactManagement", "Office" },
            { "Database", "Office|Development|AudioVideo" },
            { "Dictionary", "Office|TextTools" },
            { "Chart", "Office" },
            { "Email", "Office|Network" },
            { "Finance", "Office" },
            { "FlowChart", "Office" },
            { "PDA", "Office" },
            { "ProjectManagement", "Office|Development" },
            { "Presentation", "Office" },
            { "Spreadsheet", "Office" },
            { "WordProcessor", "Office" },
            { "2DGraphics", "Graphics" },
            { "VectorGraphics", "Graphics+2DGraphics" },
            { "RasterGraphics", "Graphics+2DGraphics" },
            { "3DGraphics", "Graphics" },
            { "Scanning", "Graphics" },
            { "OCR", "Graphics+Scanning" },
            { "Photography", "Graphics|Office" },
            { "Publishing", "Graphics|Office" },
            { "Viewer", "Graphics|Office" },
            { "TextTools", "Utility" },
            { "DesktopSettings", "Settings" },
            { "HardwareSettings", "Settings" },
            { "Printing", "HardwareSettings+Settings" },
            { "PackageManager", "Settings" },
            { "Dialup", "Network" },
            { "InstantMessaging", "Network" },
            { "Chat", "Network" },
            { "IRCClient", "Network" },
            { "Feed", "Network" },
            { "FileTransfer", "Network" },
            { "HamRadio", "Network|Audio" },
            { "News", "Network" },
            { "P2P", "Network" },
            { "RemoteAccess", "Network" },
            { "Telephony", "Network" },
            { "TelephonyTools", "Utility" },
            { "VideoConference", "Network" },
            { "WebBrowser", "Network" },
            { "WebDevelopment", "Network|Development" },
            { "Midi", "AudioVideo+Audio" },
            { "Mixer", "AudioVideo+Audio" },
            { "Sequencer", "AudioVideo+Audio" },
            { "Tuner", "AudioVideo+Audio" },
            { "TV", "AudioVideo+Video" },
            { "AudioVideoEditing", "Audio|Video|AudioVideo" },
            { "Player", "Audio|Video|AudioVideo" },
            { "Recorder", "Audio|Video|AudioVideo" },
            { "DiscBurning", "AudioVideo" },
            { "ActionGame", "Game" },
            { "AdventureGame", "Game" },
            { "ArcadeGame", "Game" },
            { "BoardGame", "Game" },
            { "BlocksGame", "Game" },
            { "CardGame", "Game" },
            { "KidsGame", "Game" },
            { "LogicGame", "Game" },
            { "RolePlaying", "Game" },
            { "Shooter", "Game" },
            { "Simulation", "Game" },
            { "SportsGame", "Game" },
            { "StrategyGame", "Game" },
            { "Art", "Education" },
            { "Construction", "Education" },
            { "Music", "AudioVideo|Education" },
            { "Languages", "Education" },
            { "ArtificialIntelligence", "Education|Science" },
            { "Astronomy", "Education|Science" },
            { "Biology", "Education|Science" },
            { "Chemistry", "Education|Science" },
            { "ComputerScience", "Education|Science" },
            { "DataVisualization", "Education|Science" },
            { "Economy", "Education|Science" },
            { "Electricity", "Education|Science" },
            { "Geography", "Education|Science" },
            { "Geology", "Education|Science" },
            { "Geoscience", "Education|Science" },
            { "History", "Education|Science" },
            { "Humanities", "Education|Science" },
            { "ImageProcessing", "Education|Science" },
            { "Literature", "Education|Science" },
            { "Maps", "Education|Science|Utility" },
            { "Math", "Education|Science" },
            { "NumericalAnalysis", "Math" },
            { "MedicalSoftware", "Education|Science" },
            { "Physics", "Education|Science" },
            { "Robotics", "Education|Science" },
            { "Spirituality", "Education|Science|Utility" },
            { "Sports", "Education|Science" },
            { "ParallelComputing", "ComputerScience" },
            { "Amusement", "" },
            { "Archiving", "Utility" },
            { "Compression", "Utility+Archiving" },
            { "Electronics", "" },
            { "Emulator", "System|Game" },
            { "Engineering", "" },
            { "FileTools", "Utility|System" },
            { "FileManager", "System+FileTools" },
            { "TerminalEmulator", "System" },
            { "Filesystem", "System" },
            { "Monitor", "System|Network" },
            { "Security", "Settings|System" },
            { "Accessibility", "Settings|Utility" },
            { "Calculator", "Utility" },
            { "Clock", "Utility" },
            { "TextEditor", "Utility" },
            { "Documentation", "" },
            { "Adult", "" },
            { "Core", "" },
            { "KDE", "Qt" },
            { "GNOME", "GTK" },
            { "XFCE", "GTK" },
            { "DDE", "Qt" },
            { "GTK", "" },
            { "Qt", "" },
            { "Motif", "" },
            { "Java", "" },
            { "ConsoleOnly", "" },
        };
        for (const auto &category : additional)
            all.insert(QLatin1String(category[0]), QLatin1String(category[1]));
        return all;
    }();
    return categories;
}

} // namespace

namespace PackageVocabulary {

bool isDebianSection(const QString &section)
{
    QString name = section;
    // The slash belongs to the prefix, so "non-free/" does not match "non-free-firmware/kernel"
    // and the order of the areas does not matter. The main area has no prefix here: "main/video"
    // stays whole and is not found.
    for (const char *area : { "contrib/", "non-free/", "non-free-firmware/" }) {
        if (name.startsWith(QLatin1String(area))) {
            name = name.mid(int(qstrlen(area)));
            // At most one area is cut off: "contrib/non-free/web" becomes "non-free/web", which is
            // no section. An area with nothing after it leaves an empty name, which is not found
            // either.
            break;
        }
    }
    return debianSections().contains(name);
}

// The reason returned is the end of a sentence, without its subject: the caller puts the
// category's name before it. The parameter all has to be the complete list, since a requirement is
// met by names anywhere in it, before or after the category itself.
QString menuCategoryProblem(const QString &category, const QStringList &all)
{
    if (category.startsWith(QLatin1String("X-"))) {
        for (const QChar c : category) {
            // isLetterOrNumber() accepts the letters of every script; the bound of 128 narrows it
            // to ASCII. "X-Café" is refused because its last letter has the code 233.
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
                return QStringLiteral("is no category name (ASCII letters, digits and '-')");
        }
        return QString();
    }
    // Asked before the table, which does not hold these names: they would otherwise be reported as
    // unknown.
    for (const char *reserved : { "Screensaver", "TrayIcon", "Applet", "Shell" }) {
        if (category == QLatin1String(reserved))
            return QStringLiteral("is reserved for desktop parts that name the one desktop "
                                  "they run in");
    }
    const auto registered = registeredCategories().constFind(category);
    if (registered == registeredCategories().cend())
        return QStringLiteral("is no category of the desktop menu (such as AudioVideo, Audio, "
                              "Video, Graphics, Photography; X- before a name of your own)");
    // Has to return before the split: splitting an empty string gives one empty name, which is not
    // among the categories, so a main category such as Graphics would be refused for lack of it.
    if (registered->isEmpty())
        return QString();
    // '|' is split first and '+' inside each part, so '+' binds tighter. One alternative whose
    // names are all present is enough: Email with Network passes without Office, while OCR with
    // Graphics alone fails, as "Graphics+Scanning" also wants Scanning.
    const QStringList alternatives = registered->split(QLatin1Char('|'));
    for (const QString &alternative : alternatives) {
        const QStringList needed = alternative.split(QLatin1Char('+'));
        if (std::all_of(needed.cbegin(), needed.cend(),
                        [&all](const QString &name) { return all.contains(name); }))
            return QString();
    }
    QStringList said;
    // replace() changes its string in place, so it works on a copy. The requirement turns into
    // words: "Office|Network" is reported as "Office or Network", "Graphics+Scanning" as "Graphics
    // and Scanning".
    for (const QString &alternative : alternatives)
        said.append(QString(alternative).replace(QLatin1Char('+'), QLatin1String(" and ")));
    return QStringLiteral("belongs beside %1 in the menu: name that too")
            .arg(said.join(QLatin1String(" or ")));
}

} // namespace PackageVocabulary
