// The product check, run on product folders with one thing broken each.
#include "checkreport.h"
#include "hostileinputs.h"
#include "productcheck.h"
#include "productfolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>
#include <functional>

using Fault = std::function<void(ProductFolder &)>;
// Lets a std::function travel through QVariant, which is how QtTest stores table cells and how
// QFETCH hands them back. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(Fault)

namespace {

// Keeps the report's own order, and the tests depend on that: faultIsReported looks for its
// expected text in the first problem line. When no line has the verdict the list is empty, which
// is what the sound product row wants.
QStringList linesOf(const CheckReport &report, CheckReport::Verdict verdict)
{
    QStringList texts;
    for (const CheckReport::Line &line : report.lines()) {
        if (line.verdict == verdict)
            texts << line.text;
    }
    return texts;
}

// Encodes a plain red picture in memory instead of on disk, so that a row can cut the bytes short
// before writing them. With a size the window accepts, the missing bytes are then the one thing
// wrong with the file.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size and format starts with undefined pixels. Filling it gives the same
    // bytes on every run, so cutting at a fixed offset always cuts at the same place.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// ProductConfig.xml with every setting and, after them, a chain of elements
// that reaches the given level (the root element being level 1).
QByteArray nestedConfig(const ProductFolder &p, int levels)
{
    // The root counts as level 1, so the loops start at 2 and the chain has levels - 1 elements:
    // 300 gives 299 nested Deep elements, beyond the limit of 256 named in the expected problem,
    // while 200 gives 199 and stays within it.
    QByteArray chain;
    for (int level = 2; level <= levels; ++level)
        chain += "<Deep>";
    for (int level = 2; level <= levels; ++level)
        chain += "</Deep>";
    QByteArray text = p.configText();
    // Putting the chain just before the closing tag keeps the file well-formed and leaves the
    // settings ahead of it. Depth is then the one thing that differs from a sound file.
    text.replace("</config_root>", chain + "\n</config_root>");
    return text;
}

// Returns false when the FIFO cannot be made, which includes a path that already exists. Rows that
// replace a file of the sound product must therefore remove it first.
bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// Gives 30 sentences of 39 characters, 1170 in all. The text has no digits and no tags, so it
// cannot also set off the findings about numbered items or HTML and blur the row about length.
QString longText()
{
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("Every sentence here adds another line. ");
    return text;
}

} // namespace

// QtTest pairs the slots by name: it runs the _data slot to fill a table, then the test slot once
// for each row. Every row builds its own sound product folder, changes it, runs the check on it
// and judges the CheckReport, so no row sees what another did. Two tests cover broken and
// acceptable folders; the other two cover how the report is printed and when a lone item number is
// noted.
class tst_ProductCheck : public QObject
{
    Q_OBJECT

private slots:
    void faultIsReported_data();
    void faultIsReported();
    void soundVariantPasses_data();
    void soundVariantPasses();
    void everyLineHasAVerdict_data();
    void everyLineHasAVerdict();
    void lonelyItemNumberNoted_data();
    void lonelyItemNumberNoted();
};

// The lambdas are stored here and not run; faultIsReported calls each one on a fresh folder. A row
// has to cause exactly the stated number of problems, so a change with side effects, such as
// renaming an application, must also repair what it would otherwise break.
void tst_ProductCheck::faultIsReported_data()
{
    // QFETCH finds columns by these names and types, so a change here needs the same change in
    // faultIsReported.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("expected"); // part of the one problem line
    QTest::addColumn<int>("problems");

    // The baseline for the table: with nothing changed there must be no problem. If this row
    // fails, the counts in the other rows mean little. The empty expected text is not looked at
    // when the count is 0.
    QTest::newRow("sound product") << Fault([](ProductFolder &) {}) << QString() << 0;

    // The configuration file.
    QTest::newRow("config missing")
            << Fault([](ProductFolder &p) { p.remove(QStringLiteral("ProductConfig.xml")); })
            << "ProductConfig.xml is missing" << 1;
    // The file goes first because a folder cannot be made under a name that is taken. The expected
    // text differs from that of the missing file: something is there, but of the wrong kind.
    QTest::newRow("config is a folder") << Fault([](ProductFolder &p) {
        p.remove(QStringLiteral("ProductConfig.xml"));
        p.makeFolder(QStringLiteral("ProductConfig.xml"));
    }) << "ProductConfig.xml is a folder"
                                        << 1;
    // Thirteen settings on lines 3 to 15, the root closed on 16: the stray
    // element is on line 17, after every setting.
    QTest::newRow("config not well-formed")
            << Fault([](ProductFolder &p) { p.writeConfig(p.configText() + "<stray>"); })
            << "not well-formed XML: line 17, column" << 1;
    // Here configText writes the same settings under another root name, so the XML itself stays
    // well-formed and the root's name is the one problem.
    QTest::newRow("other root element") << Fault(
            [](ProductFolder &p) { p.writeConfig(p.configText(QStringLiteral("product"))); })
                                        << "root element is <product>, not <config_root>" << 1;
    // The launcher refuses the whole file: the one problem says why, instead
    // of every setting reported missing.
    QTest::newRow("config nested too deep")
            << Fault([](ProductFolder &p) { p.writeConfig(nestedConfig(p, 300)); })
            << "ProductConfig.xml is not read: elements nested deeper than 256 levels, at line"
            << 1;

    // What the launcher never reads: it would wait for ever, or read for ever.
    QTest::newRow("config is a FIFO") << Fault([](ProductFolder &p) {
        p.remove(QStringLiteral("ProductConfig.xml"));
        // A failing QVERIFY inside a lambda records the failure and returns from the lambda, not
        // from the test function. The check still runs afterwards, but the row is already marked
        // as failed.
        QVERIFY(makeFifo(p.path(QStringLiteral("ProductConfig.xml"))));
    }) << "ProductConfig.xml is a FIFO, not a file: the launcher reads none of it"
                                      << 1;
    QTest::newRow("config is a link to /dev/zero") << Fault([](ProductFolder &p) {
        p.remove(QStringLiteral("ProductConfig.xml"));
        // QFile::link takes the existing target first and the new link's name second. The expected
        // text speaks of a device, so the check has to judge what the link leads to and not the
        // link itself.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"),
                            p.path(QStringLiteral("ProductConfig.xml"))));
    }) << "ProductConfig.xml is a device, not a file"
                                                   << 1;
    QTest::newRow("config larger than any settings file") << Fault([](ProductFolder &p) {
        // 2 << 20 is 2097152 bytes of padding, twice the 1 MiB limit; the few other bytes of the
        // file do not show in the reported 2 MiB. The padding sits in an element of its own before
        // the closing tag, so the file is too large but still well-formed.
        QByteArray text = p.configText();
        text.replace("</config_root>",
                     "<Padding>" + QByteArray(2 << 20, 'x') + "</Padding>\n</config_root>");
        p.writeConfig(text);
    }) << "ProductConfig.xml is 2 MiB, larger than any such file (at most 1 MiB)"
                                                          << 1;
    QTest::newRow("language file is a FIFO") << Fault([](ProductFolder &p) {
        // There is no remove here: the row counts on the sound product having no German file, as
        // mkfifo fails on a path that exists.
        QVERIFY(makeFifo(p.path(QStringLiteral("ProductConfig.de.xml"))));
    })
                                             << "ProductConfig.de.xml is a FIFO, not a file: the "
                                                "launcher reads none of it and passes "
                                                "it over"
                                             << 1;
    // Where a byte that UTF-8 lacks stands, after every setting; they are
    // all read.
    QTest::newRow("a byte UTF-8 lacks on line 16") << Fault([](ProductFolder &p) {
        QByteArray text = p.configText();
        text.replace("</config_root>", "    <Note>caf\xe9</Note>\n</config_root>");
        p.writeConfig(text);
    }) << "ProductConfig.xml is not well-formed XML: line 16, column"
                                                   << 1;

    // Settings and addresses.
    QTest::newRow("setting missing")
            << Fault([](ProductFolder &p) { p.removeSetting(QStringLiteral("ProductName")); })
            << "ProductName is missing" << 1;
    QTest::newRow("setting empty") << Fault(
            [](ProductFolder &p) { p.setSetting(QStringLiteral("Title"), QStringLiteral("")); })
                                   << QStringLiteral("Title is empty") << 1;
    // A value of three spaces must be reported in the same words as an empty one, not accepted as
    // text.
    QTest::newRow("setting of white space") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("DVDFeatureName"), QStringLiteral("   "));
    }) << "DVDFeatureName is empty" << 1;
    // The fault lies in the pair: the expected text ties the missing RegnowURL to AID being set,
    // so both settings have to be changed.
    QTest::newRow("AID without RegnowURL") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("AID"), QStringLiteral("K-17"));
        p.removeSetting(QStringLiteral("RegnowURL"));
    }) << "RegnowURL is missing while AID is set"
                                           << 1;
    // Without an AID the address comes from Order, so an empty Order is a problem. The first row
    // of soundVariantPasses_data sets Order empty too, and passes because AID and RegnowURL supply
    // the address.
    QTest::newRow("no AID and empty Order") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("Order"), QStringLiteral(""));
    }) << QStringLiteral("Order is empty") << 1;
    QTest::newRow("order address without scheme") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("Order"), QStringLiteral("store.example.com/buy"));
    }) << "Order address \"store.example.com/buy\" has no scheme"
                                                  << 1;
    // The scheme is judged on the finished address: the problem quotes "?a=K-17", with the AID
    // already in place of %s, and calls it the Order address although it came from RegnowURL.
    QTest::newRow("AID fills a RegnowURL without scheme") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("AID"), QStringLiteral("K-17"));
        p.setSetting(QStringLiteral("RegnowURL"), QStringLiteral("store.example.org/?a=%s"));
    }) << "Order address \"store.example.org/?a=K-17\" has no scheme"
                                                          << 1;
    QTest::newRow("home page without scheme") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("HomePage"), QStringLiteral("www.example.com"));
    }) << "HomePage \"www.example.com\" has no scheme"
                                              << 1;

    // Descriptions.
    QTest::newRow("description too long") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("VideoDescription"), longText());
    }) << "VideoDescription wraps to" << 1;
    // None of these numbers opens a list item, yet a number followed by a dot in running text can
    // be taken for one. The expected list begins with "2.0" and "10.", and the whole description
    // still counts as one problem, not one for each number.
    QTest::newRow("numbers taken for numbered items") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("DVDDescription"),
                     QStringLiteral("Version 2.0 adds 10. 3. 4. 5. 6. 7. and more in 2.0."));
    }) << "which splits \"2.0\", \"10.\"" << 1;
    QTest::newRow("description taken for HTML") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("DVDDescription"),
                     QStringLiteral("<b>TestDisc</b> writes discs."));
    }) << "DVDDescription looks like HTML" << 1;

    // Texts in their places.
    QTest::newRow("application name wider than its button") << Fault([](ProductFolder &p) {
        // VideoName also names the application bundle, so the row adds a bundle of the new name
        // with a program in it. Without that, a second problem about a missing bundle would break
        // the count of 1.
        p.setSetting(QStringLiteral("VideoName"), QStringLiteral("ClipCraft Pro Ultimate"));
        p.writeExecutable(
                QStringLiteral("ClipCraft Pro Ultimate.app/Contents/MacOS/ClipCraft Pro Ultimate"));
    }) << "VideoName \"ClipCraft Pro Ultimate\" needs" << 1;
    QTest::newRow("product name wider than its label") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("ProductName"),
                     QStringLiteral("Lakeside Test Suite Professional Edition Deluxe"));
    }) << "ProductName \"Lakeside Test Suite Professional Edition Deluxe\" needs"
                                                       << 1;
    QTest::newRow("feature name wider than its label") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("DVDFeatureName"),
                     QStringLiteral("Discs for every player in the house and the car"));
    }) << "DVDFeatureName \"Discs for every player in the house and the car\" needs"
                                                       << 1;
    QTest::newRow("copyright line wider than its label") << Fault([](ProductFolder &p) {
        p.setSetting(
                QStringLiteral("copyRight"),
                QStringLiteral(
                        "© 2026 Test Makers.%All rights reserved in every country of the world, "
                        "on land, at sea and in the air above them."));
    }) << "copyRight line 2 \"All rights reserved" << 1;
    // Two % signs make three lines. Each is a single short word, so what fails is the height of
    // the label and not its width.
    QTest::newRow("copyright of more lines than its label") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("copyRight"), QStringLiteral("One%Two%Three"));
    }) << "copyRight: 3 lines need" << 1;
    QTest::newRow("PurchaseText wider than its button") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("PurchaseText"), QStringLiteral("Buy it today"));
    }) << "PurchaseText \"Buy it today\" needs" << 1;
    // U+0378 is unassigned: no font has it.
    QTest::newRow("character no font has") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("HomepageText"), QStringLiteral("Web\u0378"));
    }) << "HomepageText: no face on this machine draws 1 of its characters, \"\u0378\""
                                           << 1;

    // Language files, each checked on its own.
    QTest::newRow("language file not well-formed") << Fault([](ProductFolder &p) {
        p.writeFile(QStringLiteral("ProductConfig.de.xml"), p.configText() + "<stray>");
    }) << "ProductConfig.de.xml is not well-formed XML: line 17"
                                                   << 1;
    // A bare & early on: the launcher passes the whole file over, so its
    // settings after that point are not each a problem.
    QTest::newRow("language file with a bare ampersand")
            << Fault([](ProductFolder &p) {
                   p.writeFile(QStringLiteral("ProductConfig.ja.xml"),
                               p.configText().replace("Suite</ProductName>",
                                                      "Suite & Co</ProductName>"));
               })
            << "ProductConfig.ja.xml is not well-formed XML: line 3, column 39: Expected '#' or "
               "'[a-zA-Z]', but got ' ': the launcher passes it over, and users of ja get "
               "ProductConfig.xml instead"
            << 1;
    QTest::newRow("language file's text too wide") << Fault([](ProductFolder &p) {
        // The file is well-formed and the main configuration keeps its short name. The problem can
        // therefore only be found by measuring the language file's own texts.
        p.writeFile(QStringLiteral("ProductConfig.pt_BR.xml"),
                    p.configText().replace("Suite</ProductName>",
                                           "Suite Professional Edition Deluxe</ProductName>"));
    }) << "ProductName \"Lakeside Test Suite Professional Edition Deluxe\" needs"
                                                   << 1;

    // Pictures.
    QTest::newRow("painted picture missing")
            << Fault([](ProductFolder &p) { p.remove(QStringLiteral("images/logo.png")); })
            << "images/logo.png is missing" << 1;
    QTest::newRow("picture is no image") << Fault([](ProductFolder &p) {
        // These bytes have no picture header at all, hence "cannot be read". The next row keeps a
        // valid header and expects "cannot be decoded" instead.
        p.writeFile(QStringLiteral("images/background.png"), "not a picture");
    }) << "images/background.png cannot be read"
                                         << 1;
    QTest::newRow("picture cut short after its header") << Fault([](ProductFolder &p) {
        // The PNG signature and the header chunk take the first 33 bytes, so 60 bytes still tell
        // the size, 141x51, while the pixel data is cut off. A check that stopped at the header
        // would miss this.
        p.writeFile(QStringLiteral("images/dvd_button_on.png"), pngBytes(QSize(141, 51)).left(60));
    }) << "images/dvd_button_on.png cannot be decoded" << 1;
    QTest::newRow("picture declaring a 1 GiB text chunk")
            << Fault([](ProductFolder &p) {
                   // The file states a 1 GiB chunk without holding one. The expected text takes
                   // the file's size from the same builder, so the row still holds if the
                   // builder's output changes in length.
                   p.writeFile(QStringLiteral("images/logo.png"), Hostile::PngHugeChunk("tEXt"));
               })
            << QStringLiteral(
                       "images/logo.png cannot be decoded: a %1-byte file declares a 1 GiB text "
                       "chunk; the launcher will not show it")
                       .arg(Hostile::PngHugeChunk("tEXt").size())
            << 1;
    QTest::newRow("picture of 100,000 x 100,000 pixels") << Fault([](ProductFolder &p) {
        // 100000 x 100000 is ten thousand million pixels, about 40 GB at four bytes each. The
        // check has to refuse the picture on its stated size instead of allocating room for it.
        p.writeFile(QStringLiteral("images/background.png"), Hostile::PngHugeDimensions());
    }) << "images/background.png cannot be decoded: a picture of 100000 x 100000 pixels"
                                                         << 1;
    QTest::newRow("picture is a FIFO") << Fault([](ProductFolder &p) {
        p.remove(QStringLiteral("images/dvd_button.png"));
        QVERIFY(makeFifo(p.path(QStringLiteral("images/dvd_button.png"))));
    }) << "images/dvd_button.png is a FIFO, not a file: the launcher will not show it"
                                       << 1;
    QTest::newRow("picture of a hundred 7.9 MB text chunks") << Fault([](ProductFolder &p) {
        // The one problem expected is the size, 40x20 where the logo's place is 103x27. The many
        // text chunks must not keep the check from reading the picture or add a problem of their
        // own.
        p.writeFile(QStringLiteral("images/logo.png"), Hostile::PngTextBomb(100));
    }) << "images/logo.png is 40x20 pixels" << 1;
    QTest::newRow("picture one byte short of its end") << Fault([](ProductFolder &p) {
        // The size is the right one for the logo, and the byte cut off belongs to the checksum of
        // the closing chunk. All pixel data is still there, yet the file must be reported as one
        // that cannot be decoded.
        p.writeFile(QStringLiteral("images/logo.png"), pngBytes(QSize(103, 27)).chopped(1));
    }) << "images/logo.png cannot be decoded" << 1;
    QTest::newRow("picture is a folder") << Fault([](ProductFolder &p) {
        p.remove(QStringLiteral("images/suite_icon.png"));
        p.makeFolder(QStringLiteral("images/suite_icon.png"));
    }) << "images/suite_icon.png is a folder"
                                         << 1;
    QTest::newRow("painted picture of another size")
            << Fault([](ProductFolder &p) {
                   // What the window does with a wrong size depends on the picture, and the
                   // expected texts tell the cases apart: the background is stretched, a logo that
                   // is too large is squeezed, and a button takes the size of its picture.
                   p.writeImage(QStringLiteral("images/background.png"), QSize(600, 400));
               })
            << "images/background.png is 600x400 pixels, the window expects 688x419: it will be "
               "stretched"
            << 1;
    QTest::newRow("oversized logo") << Fault([](ProductFolder &p) {
        p.writeImage(QStringLiteral("images/logo.png"), QSize(400, 200));
    })
                                    << "images/logo.png is 400x200 pixels, the window expects "
                                       "103x27: it will be squeezed to 103x27"
                                    << 1;
    QTest::newRow("button picture of another size")
            << Fault([](ProductFolder &p) {
                   p.writeImage(QStringLiteral("images/video_button.png"), QSize(120, 51));
               })
            << "images/video_button.png is 120x51 pixels, the window expects 141x51: the button "
               "takes that size"
            << 1;
    QTest::newRow("state picture of another size") << Fault([](ProductFolder &p) {
        // The normal homepage picture keeps its size here, so the problem falls on the state
        // picture that differs from it by 8 pixels in height.
        p.writeImage(QStringLiteral("images/homepage_on.png"), QSize(95, 40));
    }) << "images/homepage_on.png is 95x40 pixels, the window expects 95x32"
                                                   << 1;
    QTest::newRow("link-button picture wider than its place")
            << Fault([](ProductFolder &p) {
                   // One pixel over the 87 of the sound product. The pressed and hover pictures
                   // keep their 87x32, and still the normal picture is the only one reported.
                   p.writeImage(QStringLiteral("images/purchase.png"), QSize(88, 32));
               })
            << "images/purchase.png is 88x32 pixels, the window expects 87x32: the button "
               "takes that size"
            << 1;
    // Narrower than the form's button: reported too, after the link word it
    // now cuts.
    QTest::newRow("link-button picture narrower than the form's button")
            << Fault([](ProductFolder &p) {
                   // At 80 pixels the button leaves 49 for a word that needs 50. At 81, the form's
                   // own width, the same word passes in soundVariantPasses_data. The order of the
                   // two problems matters, as the expected text is looked for in the first.
                   p.writeImage(QStringLiteral("images/purchase.png"), QSize(80, 32));
               })
            << "\"Purchase\" needs 50 pixels, the Purchase button has 49" << 2;
    QTest::newRow("state picture not as wide as its normal one") << Fault([](ProductFolder &p) {
        // State pictures are measured against the normal picture actually in the folder, so 81x32
        // is now expected and not 87x32. The pressed picture is changed along with it, which
        // leaves the untouched purchase_on.png as the one that does not match.
        p.writeImage(QStringLiteral("images/purchase.png"), QSize(81, 32));
        p.writeImage(QStringLiteral("images/purchase_down.png"), QSize(81, 32));
    }) << "images/purchase_on.png is 87x32 pixels, the window expects 81x32"
                                                                 << 1;
    QTest::newRow("pressed purchase picture missing")
            << Fault([](ProductFolder &p) { p.remove(QStringLiteral("images/purchase_down.png")); })
            << "images/purchase_down is missing" << 1;
    // The window names it without suffix, so a file of exactly that name wins.
    QTest::newRow("suffix-less purchase_down file read first") << Fault([](ProductFolder &p) {
        p.writeFile(QStringLiteral("images/purchase_down"), "not a picture");
    }) << "images/purchase_down cannot be read" << 1;
    QTest::newRow("@2x picture not twice the size") << Fault([](ProductFolder &p) {
        // This is the logo's plain size, 103x27, under the @2x name, which calls for twice that:
        // 206x54.
        p.writeImage(QStringLiteral("images/logo@2x.png"), QSize(103, 27));
    }) << "images/logo@2x.png is 103x27 pixels, the window expects 206x54"
                                                    << 1;
    QTest::newRow("@2x picture is no image") << Fault([](ProductFolder &p) {
        p.writeFile(QStringLiteral("images/purchase_down@2x.png"), "junk");
    }) << "images/purchase_down@2x.png cannot be read"
                                             << 1;

    // Member application bundles.
    QTest::newRow("bundle missing")
            << Fault([](ProductFolder &p) { p.remove(QStringLiteral("TestDisc.app")); })
            << "TestDisc.app (from DVDName) is missing" << 1;
    QTest::newRow("bundle named by the setting missing") << Fault([](ProductFolder &p) {
        // TestClip.app stays in the folder although no setting names it any more. With a count of
        // 1, the left-over bundle must not be reported.
        p.setSetting(QStringLiteral("VideoName"), QStringLiteral("ClipSmith"));
    }) << "ClipSmith.app (from VideoName) is missing" << 1;
    QTest::newRow("bundle is a file") << Fault([](ProductFolder &p) {
        p.remove(QStringLiteral("TestClip.app"));
        p.writeFile(QStringLiteral("TestClip.app"), "");
    }) << "TestClip.app (from VideoName) is a file"
                                      << 1;
    QTest::newRow("bundle with nothing to start") << Fault([](ProductFolder &p) {
        p.remove(QStringLiteral("TestDisc.app/Contents/MacOS/TestDisc"));
    }) << "TestDisc.app (from DVDName): nothing to start"
                                                  << 1;
    QTest::newRow("bundle program not executable")
            << Fault([](ProductFolder &p) {
                   // Removed and written anew instead of overwritten, because a file that is
                   // overwritten in place keeps its mode, execute permission included.
                   p.remove(QStringLiteral("TestDisc.app/Contents/MacOS/TestDisc"));
                   p.writeFile(QStringLiteral("TestDisc.app/Contents/MacOS/TestDisc"),
                               "#!/bin/sh\n");
               })
            << "TestDisc.app (from DVDName): nothing to start in this application bundle "
               "(Contents/MacOS/TestDisc is not executable"
            << 1;
    QTest::newRow("bundle AppRun not executable (0644)")
            << Fault([](ProductFolder &p) {
                   // With its own program gone, the bundle has three places where a program could
                   // be named, and the expected text lists them in order with the reason each one
                   // fails.
                   p.remove(QStringLiteral("TestDisc.app/Contents/MacOS/TestDisc"));
                   p.writeFile(QStringLiteral("TestDisc.app/AppRun"), "#!/bin/sh\n");
               })
            << "TestDisc.app (from DVDName): nothing to start in this application bundle "
               "(no Contents/MacOS/TestDisc, no CFBundleExecutable in Contents/Info.plist, "
               "AppRun is not executable)"
            << 1;
    // The same bundle seen through every settings file is one fault.
    QTest::newRow("bundle program not executable, three language files")
            << Fault([](ProductFolder &p) {
                   p.remove(QStringLiteral("TestDisc.app/Contents/MacOS/TestDisc"));
                   p.writeFile(QStringLiteral("TestDisc.app/Contents/MacOS/TestDisc"),
                               "#!/bin/sh\n");
                   // Four settings files now name the same bundle. The check has to merge what it
                   // finds through them into one problem that lists the files, the main one first
                   // and then de, fr and ja.
                   for (const char *language : { "de", "fr", "ja" })
                       p.writeFile(
                               QStringLiteral("ProductConfig.%1.xml").arg(QLatin1String(language)),
                               p.configText());
               })
            << "(through ProductConfig.xml, ProductConfig.de.xml, ProductConfig.fr.xml, "
               "ProductConfig.ja.xml)"
            << 1;
    // suite-open passes over such a file, as over an unreadable one, and
    // starts the bundle by its own name.
    QTest::newRow("Info.plist is a link to /dev/zero") << Fault([](ProductFolder &p) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"),
                            p.path(QStringLiteral("TestClip.app/Contents/Info.plist"))));
    }) << "TestClip.app/Contents/Info.plist is a device, not a file: suite-open reads none of it"
                                                       << 1;
    QTest::newRow("Info.plist is a FIFO") << Fault([](ProductFolder &p) {
        QVERIFY(makeFifo(p.path(QStringLiteral("TestClip.app/Contents/Info.plist"))));
    }) << "TestClip.app/Contents/Info.plist is a FIFO, not a file"
                                          << 1;
    QTest::newRow("Info.plist larger than any") << Fault([](ProductFolder &p) {
        QFile plist(p.path(QStringLiteral("TestClip.app/Contents/Info.plist")));
        // 3 << 20 is 3145728 bytes. Opening creates the file and resize then extends it without
        // writing any content, so the large file costs little. It is closed when the lambda ends,
        // before the check runs.
        QVERIFY(plist.open(QIODevice::WriteOnly) && plist.resize(qint64(3) << 20));
    }) << "TestClip.app/Contents/Info.plist is 3 MiB, larger than any such file"
                                                << 1;
    QTest::newRow("Info.plist names a missing program") << Fault([](ProductFolder &p) {
        // The bundle still holds its own program, but the plist names another one that is not
        // there. That must be a problem, not a quiet return to the bundle's own name.
        p.writeFile(QStringLiteral("TestClip.app/Contents/Info.plist"),
                    "<plist><dict><key>CFBundleExecutable</key>"
                    "<string>Gone</string></dict></plist>");
    }) << "Contents/MacOS/Gone, named in Info.plist, is missing"
                                                        << 1;
}

// Breaks a fresh sound product, runs the check and compares the number of problems before looking
// at their text. The exact count is what shows that one fault does not bring others with it.
void tst_ProductCheck::faultIsReported()
{
    QFETCH(Fault, fault);
    QFETCH(QString, expected);
    QFETCH(int, problems);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    fault(product);

    CheckReport report;
    ProductCheck::run(product.directory(), report);
    const QStringList found = linesOf(report, CheckReport::Verdict::Problem);
    // On failure the whole report is printed, as the count alone would not tell which line is
    // extra or absent. This test also guards the call to first() below, which needs a list that is
    // not empty.
    QVERIFY2(found.size() == problems, qPrintable(report.text()));
    if (problems > 0) {
        QVERIFY2(found.first().contains(expected), qPrintable(found.join(QLatin1Char('\n'))));
        // Ties the stored line to the printed one: the verdict, two spaces, then the same text.
        // Without it a problem could be recorded and never shown.
        QVERIFY(report.text().contains(QLatin1String("PROBLEM  ") + found.first()));
    } else {
        QVERIFY(report.text().endsWith(QLatin1String("No problems found.\n")));
    }
}

// These folders differ from the sound product but must still give no problem. The expected text is
// the beginning of an ok line, which proves that the check looked at the changed part and did not
// skip it.
void tst_ProductCheck::soundVariantPasses_data()
{
    QTest::addColumn<Fault>("variant");
    QTest::addColumn<QString>("expected"); // the start of an ok line

    QTest::newRow("AID fills every %s of RegnowURL") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("AID"), QStringLiteral("K-17"));
        // The address holds %s twice and both must become K-17. Replacing just the first would
        // leave "r=%s" and fail the row.
        p.setSetting(QStringLiteral("RegnowURL"),
                     QStringLiteral("https://store.example.org/o?a=%s&r=%s"));
        p.setSetting(QStringLiteral("Order"), QStringLiteral(""));
    }) << "Order address: https://store.example.org/o?a=K-17&r=K-17";
    // Only a note: a product may carry an AID its store does not use.
    QTest::newRow("AID that RegnowURL does not use") << Fault([](ProductFolder &p) {
        p.setSetting(QStringLiteral("AID"), QStringLiteral("K-17"));
        p.setSetting(QStringLiteral("RegnowURL"), QStringLiteral("https://store.example.org/o"));
    }) << "Order address: https://store.example.org/o";
    QTest::newRow("@2x pictures at twice the size") << Fault([](ProductFolder &p) {
        p.writeImage(QStringLiteral("images/logo@2x.png"), QSize(206, 54));
        // Twice 87x32, the size of the plain pressed picture. The ok line names both sizes
        // together.
        p.writeImage(QStringLiteral("images/purchase_down@2x.png"), QSize(174, 64));
    }) << "images/purchase_down.png (87x32), @2x (174x64)";
    // Link-button art made for the form's own widths stays valid.
    QTest::newRow("link-button pictures of the form's widths") << Fault([](ProductFolder &p) {
        // The three pictures of a button change together, because a state picture is compared with
        // its normal one. Changing one alone would cause the very problem that the table above
        // expects.
        for (const char *name : { "purchase.png", "purchase_down.png", "purchase_on.png" })
            p.writeImage(QStringLiteral("images/") + QLatin1String(name), QSize(81, 32));
        for (const char *name : { "homepage.png", "homepage_down.png", "homepage_on.png" })
            p.writeImage(QStringLiteral("images/") + QLatin1String(name), QSize(91, 32));
    }) << "images/homepage_on.png (91x32)";
    QTest::newRow("bundle started through Info.plist") << Fault([](ProductFolder &p) {
        p.writeFile(QStringLiteral("TestClip.app/Contents/Info.plist"),
                    "<plist><dict><key>CFBundleExecutable</key>"
                    "<string>clip-main</string></dict></plist>");
        // The bundle's own program is still beside this one, so the ok line shows that the name in
        // Info.plist goes before the bundle's name.
        p.writeExecutable(QStringLiteral("TestClip.app/Contents/MacOS/clip-main"));
    }) << "TestClip.app starts Contents/MacOS/clip-main";
    QTest::newRow("config nested deep, within what the launcher reads")
            << Fault([](ProductFolder &p) { p.writeConfig(nestedConfig(p, 200)); })
            << "ProductConfig.xml is well-formed XML with the root element <config_root>";
    QTest::newRow("own link words that fit") << Fault([](ProductFolder &p) {
        // "Buy" fits the button where "Buy it today" in the fault table does not.
        p.setSetting(QStringLiteral("PurchaseText"), QStringLiteral("Buy"));
        p.setSetting(QStringLiteral("HomepageText"), QStringLiteral("Website"));
    }) << "HomepageText \"Website\": ";
    QTest::newRow("language file chosen for its language") << Fault([](ProductFolder &p) {
        p.writeFile(QStringLiteral("ProductConfig.de.xml"), p.configText());
    }) << "ProductConfig.de.xml is well-formed XML";
    QTest::newRow("AppDir-style bundle") << Fault([](ProductFolder &p) {
        // Removing the whole bundle first leaves AppRun as the one thing it can start. With the
        // old program still there, the check could name that instead.
        p.remove(QStringLiteral("TestDisc.app"));
        p.writeExecutable(QStringLiteral("TestDisc.app/AppRun"));
    }) << "TestDisc.app starts AppRun";
}

void tst_ProductCheck::soundVariantPasses()
{
    QFETCH(Fault, variant);
    QFETCH(QString, expected);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    variant(product);

    CheckReport report;
    ProductCheck::run(product.directory(), report);
    // Notes are allowed here, since problemCount is what must be 0. The row whose RegnowURL has no
    // place for the AID depends on that.
    QVERIFY2(report.problemCount() == 0, qPrintable(report.text()));
    const QStringList found = linesOf(report, CheckReport::Verdict::Ok);
    QVERIFY2(std::any_of(found.cbegin(), found.cend(),
                         [&expected](const QString &line) { return line.startsWith(expected); }),
             qPrintable(report.text()));
}

// The values hold a single line feed, two in a row, and a carriage return with a line feed. The
// rows do not say whether the check finds fault with them; only the shape of the printed report is
// tested.
void tst_ProductCheck::everyLineHasAVerdict_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");

    // Quoted in the texts' lines, listed in the settings'.
    QTest::newRow("line feed in the product name")
            << QStringLiteral("ProductName") << QStringLiteral("Harbour\nLight");
    QTest::newRow("line feed in a link word")
            << QStringLiteral("PurchaseText") << QStringLiteral("Buy\nnow");
    QTest::newRow("line feeds in a description")
            << QStringLiteral("DVDDescription") << QStringLiteral("Discs.\n\nMenus.\r\nChapters.");
}

// Each line of the printed report is a section's title, a finding with its
// verdict, or the summary: a value's line feed never starts a line of its own.
void tst_ProductCheck::everyLineHasAVerdict()
{
    QFETCH(QString, setting);
    QFETCH(QString, value);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.setSetting(setting, value);

    CheckReport report;
    ProductCheck::run(product.directory(), report);
    // The titles come from the report's own lines, so a new or renamed section needs no change
    // here.
    QSet<QString> titles;
    for (const CheckReport::Line &line : report.lines())
        titles.insert(line.section);
    // Two spaces, the verdict, at least one space, then text, as in "  PROBLEM  Title is empty".
    // Were "Buy\nnow" printed as it is, the second line would be a bare "now", which fits neither
    // this pattern nor the summary.
    const QRegularExpression finding(QStringLiteral("^  (ok|PROBLEM|note) +\\S"));
    const QRegularExpression summary(
            QStringLiteral("^(No problems found|\\d+ problems? found)\\.$"));
    // The report ends with a line feed, so splitting it gives an empty last entry. That is one
    // reason why the loop accepts empty lines.
    const QStringList printed = report.text().split(QLatin1Char('\n'));
    for (const QString &line : printed) {
        QVERIFY2(line.isEmpty() || titles.contains(line) || finding.match(line).hasMatch()
                         || summary.match(line).hasMatch(),
                 qPrintable(line));
    }
}

void tst_ProductCheck::lonelyItemNumberNoted_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("noted");

    // In a script without spaces, the space after "2." is the only place
    // the line can break: "2." stays alone on its line.
    const QString run = QString(40, QChar(0x3042));
    // The rows come as a contrast: the first two differ by a single space after "2.", and the
    // third has a numbered list in Latin script, where the words offer many other places to break
    // the line.
    QTest::newRow("space after the number") << QStringLiteral(u"説明です。2. ") + run << true;
    QTest::newRow("no space after the number") << QStringLiteral(u"説明です。2.") + run << false;
    QTest::newRow("Latin items") << QStringLiteral("Highlights: 1. Menus. 2. Chapters.") << false;
}

void tst_ProductCheck::lonelyItemNumberNoted()
{
    QFETCH(QString, description);
    QFETCH(bool, noted);

    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    product.setSetting(QStringLiteral("DVDDescription"), description);

    CheckReport report;
    ProductCheck::run(product.directory(), report);
    // A lone number is looked for among the notes, not the problems. A run of 40 characters makes
    // the line long enough to have to wrap.
    const QStringList notes = linesOf(report, CheckReport::Verdict::Note);
    const QString expected = QStringLiteral("DVDDescription wraps with \"2.\" alone on a line");
    // Comparing with noted tests both directions: the note must appear in the first row and must
    // be absent from the other two.
    QVERIFY2(std::any_of(notes.cbegin(), notes.cend(),
                         [&](const QString &line) { return line.startsWith(expected); })
                     == noted,
             qPrintable(report.text()));
}

// Supplies main with an application object, which Qt needs before fonts can be used to measure
// text. The include after it brings in moc's output, needed here because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(tst_ProductCheck)
#include "tst_productcheck.moc"
