// Two makers' products, packaged by tools/package (twoproducts.cmake), on one
// machine: installed side by side into one root with dpkg, they share no
// file and declare nothing towards each other, each depends on a face for
// the scripts of its own language files, says the maker's words, passes the
// menu entry and metainfo validators and starts its own product; removing
// one leaves the other whole and starting.
#include "installedlauncherwindow.h"
#include "toolrun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the tests must know of a package beforehand. The values are written out here, not read from
// the .deb, so a package built under another name, id or title fails.
struct Product
{
    QString package;
    QString deb;
    // Names the .desktop and .metainfo.xml files under usr/share.
    QString id;
    // The file name in usr/bin; the folder in usr/lib goes by the package name instead.
    QString command;
    QString title;
};

const Product harborline { QStringLiteral("harborline"), QStringLiteral("harborline_2.1_amd64.deb"),
                           QStringLiteral("net.example.harborline"), QStringLiteral("harborline"),
                           QStringLiteral("Harborline Video Suite") };
const Product meadowlark { QStringLiteral("meadowlark-studio"),
                           QStringLiteral("meadowlark-studio_0.9.3_amd64.deb"),
                           QStringLiteral("org.example.meadowlark"),
                           QStringLiteral("meadowlark-studio"),
                           QStringLiteral("Meadowlark Sound Studio") };

QString debOf(const Product &product)
{
    return QDir(QStringLiteral(PACKAGE_DIR)).filePath(product.deb);
}

// One control field's value without its name, as dpkg-deb prints it when asked for a single field.
// A field the package does not have gives an empty string, which is what
// shareNoFileAndNoRelation() looks for.
QString field(const Product &product, const QString &name)
{
    const ToolRun run = runTool(QStringLiteral("dpkg-deb"),
                                { QStringLiteral("--field"), debOf(product), name });
    return run.output.trimmed();
}

// The files (not folders) a package installs, as paths from the root.
QSet<QString> filesOf(const Product &product)
{
    const ToolRun run =
            runTool(QStringLiteral("dpkg-deb"), { QStringLiteral("--contents"), debOf(product) });
    QSet<QString> files;
    for (const QString &line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The listing starts with the mode, and 'd' there is a folder. Packages may share folders
        // such as usr/bin, so counting them would make any two packages overlap.
        if (line.startsWith(QLatin1Char('d')))
            continue;
        // "-rwxr-xr-x root/root 120 ... ./usr/bin/harborline" becomes "usr/bin/harborline":
        // everything after the first " ./", so a path with spaces stays whole.
        QString path = line.section(QLatin1String(" ./"), 1);
        // A symbolic link is listed as "path -> target"; only the path belongs to the package.
        path = path.section(QLatin1String(" -> "), 0, 0);
        files.insert(path);
    }
    return files;
}

} // namespace

// Qt Test runs the slots in the order declared here, initTestCase() first. Those in the middle
// read the .deb files and leave root alone; only installSideBySide() fills it, through dpkg(), and
// checks it with verifyValidAndStarting().
class tst_TwoProducts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shareNoFileAndNoRelation();
    void dependOnTheFacesOfTheirLanguages();
    void sayTheMakersWords();
    void lintianFindsNoErrors();
    void installSideBySide();

private:
    // Stands in for "/" in installSideBySide() and is deleted with the test object, so nothing is
    // installed on the machine that runs the test.
    QTemporaryDir root;
    bool dpkg(const QStringList &arguments, QString *output);
    void verifyValidAndStarting(const Product &product);
};

// A failure here makes Qt Test skip every other slot, so a package that was not built is reported
// once, by its path.
void tst_TwoProducts::initTestCase()
{
    for (const Product &product : { harborline, meadowlark })
        QVERIFY2(QFileInfo::exists(debOf(product)), qPrintable(debOf(product)));
    QVERIFY(root.isValid());
}

void tst_TwoProducts::shareNoFileAndNoRelation()
{
    const QSet<QString> harbor = filesOf(harborline);
    const QSet<QString> meadow = filesOf(meadowlark);
    // Two empty sets would share nothing either. These two checks show that both listings were
    // read and cut into paths as expected.
    QVERIFY(harbor.contains(QStringLiteral("usr/bin/harborline")));
    QVERIFY(meadow.contains(QStringLiteral("usr/bin/meadowlark-studio")));
    // intersect() changes the set it is called on, so it works on a copy.
    const QSet<QString> shared = QSet<QString>(harbor).intersect(meadow);
    QVERIFY2(shared.isEmpty(), qPrintable(QStringList(shared.values()).join(QLatin1Char(' '))));

    for (const Product &product : { harborline, meadowlark }) {
        // The field name doubles as the failure message, so a failure says which relation was
        // declared.
        for (const char *relation : { "Provides", "Conflicts", "Replaces", "Breaks" })
            QVERIFY2(field(product, QLatin1String(relation)).isEmpty(), relation);
        const Product &other = product.package == harborline.package ? meadowlark : harborline;
        const QString depends = field(product, QStringLiteral("Depends"));
        // Looks for the name anywhere in the field, so a versioned dependency or one among
        // alternatives is found as well.
        QVERIFY2(!depends.contains(other.package), qPrintable(depends));
        QVERIFY2(!depends.contains(QLatin1String("suite-launcher")), qPrintable(depends));
    }
}

void tst_TwoProducts::dependOnTheFacesOfTheirLanguages()
{
    // The measured faces always; a CJK face for the Japanese file; Arabic
    // and Hebrew faces for those files; the maker's own extra package.
    const QString harbor = field(harborline, QStringLiteral("Depends"));
    const QString meadow = field(meadowlark, QStringLiteral("Depends"));
    for (const QString &depends : { harbor, meadow }) {
        // "a | b" is met by either package. The text is compared as a whole, so the order counts
        // too: the first name is the one package tools prefer to install.
        QVERIFY2(depends.contains(QLatin1String("fonts-liberation2 | fonts-liberation")),
                 qPrintable(depends));
        QVERIFY2(depends.contains(QLatin1String("fonts-dejavu-core")), qPrintable(depends));
    }
    QVERIFY2(harbor.contains(QLatin1String("fonts-noto-cjk | fonts-droid-fallback")),
             qPrintable(harbor));
    // The counterpart of the checks above: a face for a script that the product has no language
    // file for must not be pulled in.
    QVERIFY2(!harbor.contains(QLatin1String("fonts-noto-core")), qPrintable(harbor));
    QVERIFY2(meadow.contains(QLatin1String("fonts-noto-core | fonts-hosny-amiri")),
             qPrintable(meadow));
    QVERIFY2(meadow.contains(QLatin1String("fonts-noto-core | culmus")), qPrintable(meadow));
    QVERIFY2(!meadow.contains(QLatin1String("fonts-noto-cjk")), qPrintable(meadow));
    QVERIFY2(meadow.contains(QLatin1String("gstreamer1.0-plugins-good")), qPrintable(meadow));
}

void tst_TwoProducts::sayTheMakersWords()
{
    // The control file's description: the maker's summary and paragraphs.
    const QString harbor = field(harborline, QStringLiteral("Description"));
    // In a control file the first line is the summary, and each line after it starts with a space,
    // hence the space after the line break.
    QVERIFY2(harbor.startsWith(QLatin1String("Reels and frames for the harbour\n Harborline "
                                             "cuts reels with ReelSmith and grades frames")),
             qPrintable(harbor));
    // A line with only " ." is how a control file writes an empty line, so this is the break
    // between two paragraphs.
    QVERIFY2(harbor.contains(QLatin1String("\n .\n Both start from one window.")),
             qPrintable(harbor));
    // Left out, plain words that name the product, never the sample's.
    const QString meadow = field(meadowlark, QStringLiteral("Description"));
    QVERIFY2(meadow.startsWith(QLatin1String("Start window of Meadowlark Sound Studio\n "
                                             "Meadowlark Sound Studio brings its applications")),
             qPrintable(meadow));
    // The comparison minds case: the plain summary's "Start window of" with a capital passes,
    // while the lower-case wording must appear in neither description.
    for (const QString &description : { harbor, meadow })
        QVERIFY2(!description.contains(QLatin1String("Brightwater"))
                         && !description.contains(QLatin1String("start window of")),
                 qPrintable(description));

    // The metainfo, translated where the German file gives it, and the
    // changelog, as the maker wrote it.
    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    // -x only unpacks the files: no database is needed and no package script runs, so this needs
    // none of the preparation in installSideBySide().
    const ToolRun unpack = runTool(QStringLiteral("dpkg-deb"),
                                   { QStringLiteral("-x"), debOf(harborline), unpacked.path() });
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
    QFile metainfo(unpacked.filePath(
            QStringLiteral("usr/share/metainfo/net.example.harborline.metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(metainfo.readAll());
    for (const char *expected :
         { "<summary>Reels and frames for the harbour</summary>",
           "<summary xml:lang=\"de\">Filmrollen und Bilder von Harborline Videostudio</summary>",
           "<p>Both start from one window.</p>",
           "<p xml:lang=\"de\">Harborline Videostudio schneidet Filmrollen.</p>",
           "<p xml:lang=\"de\">Ein zweiter Absatz.</p>", "<li>Frame Kit grades in batches.</li>" })
        QVERIFY2(xml.contains(QString::fromUtf8(expected)), expected);
    // -c writes the text to the output and leaves the packed file as it is.
    const ToolRun changelog =
            runTool(QStringLiteral("gzip"),
                    { QStringLiteral("-dc"),
                      unpacked.filePath(QStringLiteral("usr/share/doc/harborline/changelog.gz")) });
    // Debian's changelog format fixes the spacing: two spaces before "*", one before "--" and two
    // between the address and the date. The newest release comes first, so 2.1 must open the text
    // and 2.0 is only looked for further on.
    QVERIFY2(
            changelog.output.startsWith(QLatin1String(
                    "harborline (2.1) stable; urgency=medium\n\n"
                    "  * Frame Kit grades in batches.\n\n"
                    " -- Harbor Finch Media <deb@example.net>  Mon, 04 May 2026 00:00:00 +0000\n")),
            qPrintable(changelog.output));
    QVERIFY2(changelog.output.contains(QLatin1String("harborline (2.0) stable")),
             qPrintable(changelog.output));
}

void tst_TwoProducts::lintianFindsNoErrors()
{
    // The maker's words, wrapped into the control file and the changelog,
    // and the plain ones, both as Debian wants them.
    QProcess lintian;
    // lintian's messages and its tags arrive in one stream, so the search below misses neither.
    lintian.setProcessChannelMode(QProcess::MergedChannels);
    lintian.start(QStringLiteral("lintian"),
                  { QStringLiteral("--fail-on"), QStringLiteral("error"), debOf(harborline),
                    debOf(meadowlark) });
    // Nine minutes in milliseconds; without an argument waitForFinished() gives up after 30
    // seconds.
    QVERIFY2(lintian.waitForFinished(540000), "lintian did not finish");
    const QString output = QString::fromUtf8(lintian.readAll());
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        qInfo().noquote() << line;
    QVERIFY2(!output.contains(QLatin1String("\nE: ")) && !output.startsWith(QLatin1String("E: ")),
             "lintian reports errors");
    QCOMPARE(lintian.exitCode(), 0);
}

// True when dpkg exits with 0. The options that hold for each call go first, then the caller's
// action and its operands.
bool tst_TwoProducts::dpkg(const QStringList &arguments, QString *output)
{
    // A fresh root of its own: its own database, none of this machine's
    // packages, so the libraries and faces are not there to depend on.
    const ToolRun run = runTool(QStringLiteral("dpkg"),
                                QStringList { QStringLiteral("--root=") + root.path(),
                                              QStringLiteral("--force-depends"),
                                              QStringLiteral("--force-not-root") }
                                        + arguments);
    *output = run.output;
    return run.exitCode == 0;
}

// A failed QVERIFY2 returns from this function only, not from the slot that called it. The caller
// must therefore ask QTest::currentTestFailed() after each call before it goes on.
void tst_TwoProducts::verifyValidAndStarting(const Product &product)
{
    // The slash at the end is needed, as the folder names below are appended directly.
    const QString share = root.filePath(QStringLiteral("usr/share/"));
    const ToolRun desktop = runTool(
            QStringLiteral("desktop-file-validate"),
            { share + QStringLiteral("applications/") + product.id + QStringLiteral(".desktop") });
    // Warnings do not change the exit status of desktop-file-validate.
    QVERIFY2(desktop.exitCode == 0
                     && !desktop.output.contains(QLatin1String("warning"), Qt::CaseInsensitive),
             qPrintable(desktop.output));
    // Without the network the result depends on the file alone, not on whether the addresses in it
    // can be reached.
    const ToolRun metainfo = runTool(
            QStringLiteral("appstreamcli"),
            { QStringLiteral("validate"), QStringLiteral("--no-net"),
              share + QStringLiteral("metainfo/") + product.id + QStringLiteral(".metainfo.xml") });
    QVERIFY2(metainfo.exitCode == 0
                     && !metainfo.output.contains(QLatin1String("warning"), Qt::CaseInsensitive),
             qPrintable(metainfo.output));

    // The .png path carries the package name, and the call after the removal has a name of its
    // own, so the three calls in installSideBySide() do not share one.
    verifyInstalledLauncherWindow(root.filePath(QStringLiteral("usr/bin/") + product.command),
                                  root.filePath(QStringLiteral("usr/lib/") + product.package),
                                  root.filePath(product.package + QStringLiteral(".png")),
                                  product.title);
}

void tst_TwoProducts::installSideBySide()
{
    // dpkg expects its database to be there under the root. Two folders and two empty files make
    // one that knows no package.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("var/lib/dpkg/updates")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("var/lib/dpkg/info")));
    for (const char *file : { "var/lib/dpkg/status", "var/lib/dpkg/available" }) {
        QFile empty(root.filePath(QLatin1String(file)));
        // Opening for writing creates the file, and the destructor closes it at the end of each
        // round, before dpkg runs.
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    QString output;
    // dpkg refuses a file that another installed package owns.
    QVERIFY2(dpkg({ QStringLiteral("--install"), debOf(harborline) }, &output), qPrintable(output));
    // A second dpkg run on the same database, so harborline's files already have an owner when
    // meadowlark is unpacked.
    QVERIFY2(dpkg({ QStringLiteral("--install"), debOf(meadowlark) }, &output), qPrintable(output));
    // output holds the second installation only, the one that could meet a file already there.
    QVERIFY2(!output.contains(QLatin1String("trying to overwrite")), qPrintable(output));

    verifyValidAndStarting(harborline);
    // Stops at the first product that fails, so that the removal below is not judged on a broken
    // installation.
    if (QTest::currentTestFailed())
        return;
    verifyValidAndStarting(meadowlark);
    if (QTest::currentTestFailed())
        return;

    // Removing one leaves every file of the other.
    QVERIFY2(dpkg({ QStringLiteral("--remove"), harborline.package }, &output), qPrintable(output));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("usr/bin/harborline"))));
    // dpkg removes a folder only when it is empty, so its absence shows that nothing was left in
    // it.
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("usr/lib/harborline"))));
    // The list comes from the .deb, not from dpkg's database, so it does not depend on what the
    // removal did to that database.
    for (const QString &file : filesOf(meadowlark)) {
        const QFileInfo info(root.filePath(file));
        // exists() follows a symbolic link and is false when the target is not there, as with a
        // link to a file of a package this root lacks. The link itself is enough.
        QVERIFY2(info.exists() || info.isSymLink(), qPrintable(file));
    }
    verifyInstalledLauncherWindow(root.filePath(QStringLiteral("usr/bin/meadowlark-studio")),
                                  root.filePath(QStringLiteral("usr/lib/meadowlark-studio")),
                                  root.filePath(QStringLiteral("after-removal.png")),
                                  meadowlark.title);
}

QTEST_GUILESS_MAIN(tst_TwoProducts)
#include "tst_twoproducts.moc"
