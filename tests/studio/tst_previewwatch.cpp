// suite-launcher-check --preview --watch as a product maker keeps it running:
// a product of the test's own, edited as editors save (written in place,
// and written beside and renamed over), each edit seen in start.png as the
// window built here on the product shows it now; a broken file said and
// outlived; SIGTERM ends it with nothing left running or lying about.
#include "mainwindow.h"
#include "productfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

QImage windowNow(const QString &productDirectory)
{
    MainWindow window(productDirectory);
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage written(const QString &file)
{
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Processes whose command line names path: the watch and its drawing
// programs are given the product folder.
int processesNaming(const QString &path)
{
    int found = 0;
    QDirIterator entries(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        QFile commandLine(entries.next() + QLatin1String("/cmdline"));
        if (commandLine.open(QIODevice::ReadOnly)
            && commandLine.readAll().split('\0').contains(QFile::encodeName(path)))
            ++found;
    }
    return found;
}

// A watch of product into output, and what it said so far.
class Watch
{
public:
    Watch(const QString &product, const QString &output)
    {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(SUITE_LAUNCHER_CHECK),
                      { QStringLiteral("--preview"), output, QStringLiteral("--watch"), product });
    }
    ~Watch()
    {
        process.kill();
        process.waitForFinished();
    }
    QString said()
    {
        text += QString::fromUtf8(process.readAllStandardOutput());
        return text;
    }
    // The last 1000 characters, for a failure's message.
    QString lately()
    {
        return said().right(1000) + QString::fromUtf8(process.readAllStandardError());
    }

    QProcess process;
    QString text;
};

} // namespace

class tst_PreviewWatch : public QObject
{
    Q_OBJECT

private slots:
    void editsReachTheStartPicture();
    void followsTheProductFolder_data();
    void followsTheProductFolder();
    void previewInsideTheProduct();
    void plainPictureAtScaleTwo();
    void failedWritesAreWrittenAgain();
    void removedPicturesAreDrawnAgain_data();
    void removedPicturesAreDrawnAgain();
    void lostOutputEndsTheWatch_data();
    void lostOutputEndsTheWatch();
};

void tst_PreviewWatch::editsReachTheStartPicture()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QTemporaryDir outputParent;
    QVERIFY(product.isValid() && outputParent.isValid());
    const QString output = outputParent.filePath(QStringLiteral("preview"));
    const QString start = output + QLatin1String("/start.png");

    QProcess watch;
    // A failing check leaves no watch writing into the folders it removes.
    const auto killed = qScopeGuard([&watch] {
        watch.kill();
        watch.waitForFinished();
    });
    watch.setProcessChannelMode(QProcess::SeparateChannels);
    watch.start(QStringLiteral(SUITE_LAUNCHER_CHECK),
                { QStringLiteral("--preview"), output, QStringLiteral("--watch"),
                  product.directory() });
    QString said;
    const auto readSaid = [&watch, &said] {
        said += QString::fromUtf8(watch.readAllStandardOutput());
        return said;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(readSaid().contains(QLatin1String("Watching ")),
                              qPrintable(said + QString::fromUtf8(watch.readAllStandardError())),
                              120000);
    // Each edit waits for the line of the one before, said once the larger
    // pictures are written too: a drawing still under way when the next edit
    // lands reads it for its later states, and the next line then names only
    // the pictures still left to change.
    const auto changeLines = [&readSaid] {
        QStringList lines = readSaid().split(QLatin1Char('\n'));
        lines.removeIf(
                [](const QString &line) { return !line.contains(QLatin1String(" changed: ")); });
        return lines;
    };
    // The latest line begins so and is new: an edit written in two steps may
    // be seen as two. Asked again and again, so it changes nothing itself.
    qsizetype changesSaid = 0;
    const auto nextChangeSaid = [&changeLines, &changesSaid](const QString &begins) {
        const QStringList lines = changeLines();
        return lines.size() > changesSaid && lines.last().startsWith(begins);
    };
    const QImage first = written(start);
    QCOMPARE(first, windowNow(product.directory()));

    // Written in place, as ProductFolder writes: the new name in the window.
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Harbour Light Studio"));
    const QImage renamed = windowNow(product.directory());
    QVERIFY(renamed != first);
    QTRY_VERIFY2_WITH_TIMEOUT(written(start) == renamed, qPrintable(readSaid()), 1000);
    QTRY_VERIFY2_WITH_TIMEOUT(nextChangeSaid(QStringLiteral("ProductConfig.xml changed: ")),
                              qPrintable(said), 30000);
    changesSaid = changeLines().size();

    // A broken settings file is said (once the pictures at scale 2 are
    // written too), and the watch goes on.
    product.writeConfig("<?xml version=\"1.0\"?>\n<config_root>\n<ProductName>Half");
    QTRY_VERIFY2_WITH_TIMEOUT(nextChangeSaid(QStringLiteral("ProductConfig.xml changed: ")),
                              qPrintable(said), 30000);
    changesSaid = changeLines().size();
    QTRY_VERIFY2_WITH_TIMEOUT(readSaid().contains(QLatin1String("not well-formed")),
                              qPrintable(said), 30000);
    QCOMPARE(watch.state(), QProcess::Running);
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Harbour Light Studio"));
    QTRY_VERIFY2_WITH_TIMEOUT(written(start) == renamed, qPrintable(readSaid()), 1000);
    QTRY_VERIFY2_WITH_TIMEOUT(nextChangeSaid(QStringLiteral("ProductConfig.xml changed: ")),
                              qPrintable(said), 30000);
    changesSaid = changeLines().size();

    // A picture saved beside and renamed over the old one, twice: the second
    // time the watch must follow the file of the first.
    for (const QColor colour : { QColor(Qt::darkMagenta), QColor(Qt::darkYellow) }) {
        product.writeImage(QStringLiteral("images/.logo.png.part"), QSize(103, 27), colour);
        QVERIFY(::rename(QFile::encodeName(product.path(QStringLiteral("images/.logo.png.part"))),
                         QFile::encodeName(product.path(QStringLiteral("images/logo.png"))))
                == 0);
        const QImage relogoed = windowNow(product.directory());
        QCOMPARE(relogoed.pixelColor(570 + 50, 380 + 13), colour);
        QTRY_VERIFY2_WITH_TIMEOUT(written(start) == relogoed, qPrintable(readSaid()), 1000);
        QTRY_VERIFY2_WITH_TIMEOUT(
                nextChangeSaid(
                        QStringLiteral("images/logo.png changed: every state, contact-sheet in ")),
                qPrintable(said), 30000);
    }

    QVERIFY(::kill(pid_t(watch.processId()), SIGTERM) == 0);
    QVERIFY2(watch.waitForFinished(30000),
             qPrintable(readSaid() + QString::fromUtf8(watch.readAllStandardError())));
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 0);
    QCOMPARE(processesNaming(product.directory()), 0);

    // The pictures of the preview and nothing else: no file half written.
    QStringList expected = { QStringLiteral("contact-sheet.png") };
    for (const char *state :
         { "start", "hover-dvd", "hover-video", "hover-purchase", "hover-homepage", "pressed-dvd",
           "pressed-video", "pressed-purchase", "pressed-homepage", "focus-dvd" }) {
        expected << QLatin1String(state) + QLatin1String(".png")
                 << QLatin1String(state) + QLatin1String("@2x.png");
    }
    expected.sort();
    QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                            | QDir::NoDotAndDotDot,
                                    QDir::Name),
             expected);
}

void tst_PreviewWatch::followsTheProductFolder_data()
{
    QTest::addColumn<bool>("removedFirst");
    // As a checkout of another branch or an archive unpacked beside does.
    QTest::newRow("moved away, another moved in") << false;
    QTest::newRow("removed, copied back") << true;
}

void tst_PreviewWatch::followsTheProductFolder()
{
    QFETCH(bool, removedFirst);
    ProductFolder product(ProductFolder::SoundProduct);
    ProductFolder other(ProductFolder::SoundProduct);
    QTemporaryDir outputParent;
    QVERIFY(product.isValid() && other.isValid() && outputParent.isValid());
    other.setSetting(QStringLiteral("ProductName"), QStringLiteral("Quarry Bell Studio"));
    const QString start = outputParent.filePath(QStringLiteral("start.png"));

    Watch watch(product.directory(), outputParent.path());
    QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("Watching ")),
                              qPrintable(watch.lately()), 120000);
    const QImage first = written(start);
    const QString dir = product.directory();
    if (removedFirst) {
        QVERIFY(QDir(dir).removeRecursively());
        QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String(" is gone; waiting")),
                                  qPrintable(watch.lately()), 10000);
        QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                                   { QStringLiteral("-a"), other.directory(), dir }),
                 0);
    } else {
        QVERIFY(QDir().rename(dir, dir + QLatin1String(".old")));
        QVERIFY(QDir().rename(other.directory(), dir));
    }
    const QImage replaced = windowNow(dir);
    QVERIFY(replaced != first);
    QTRY_VERIFY2_WITH_TIMEOUT(written(start) == replaced, qPrintable(watch.lately()), 10000);
    // And the folder now there is watched: its own edits reach the picture.
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Quarry Bell Works"));
    const QImage edited = windowNow(dir);
    QVERIFY(edited != replaced);
    QTRY_VERIFY2_WITH_TIMEOUT(written(start) == edited, qPrintable(watch.lately()), 10000);
}

void tst_PreviewWatch::previewInsideTheProduct()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    Watch watch(product.directory(), product.path(QStringLiteral("images")));
    QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("Watching ")),
                              qPrintable(watch.lately()), 120000);
    // An edit's line comes after any the preview's own pictures would give.
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Harbour Light Studio"));
    QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("ProductConfig.xml changed: ")),
                              qPrintable(watch.lately()), 30000);
    QVERIFY2(!watch.said().contains(QLatin1String("images/start")), qPrintable(watch.lately()));
    QVERIFY2(!watch.said().contains(QLatin1String("contact-sheet.png")),
             qPrintable(watch.lately()));
}

void tst_PreviewWatch::plainPictureAtScaleTwo()
{
    // At scale 2 a sharp logo stands in for the plain one, whose edits are
    // then drawn at scale 1 alone; once the sharp one is gone or does not
    // decode, the plain one shows at scale 2 and its edits are drawn there.
    ProductFolder product(ProductFolder::SoundProduct);
    QTemporaryDir output;
    QVERIFY(product.isValid() && output.isValid());
    const QString logo = QStringLiteral("images/logo.png");
    const QString sharpLogo = QStringLiteral("images/logo@2x.png");
    product.writeImage(sharpLogo, QSize(206, 54), Qt::darkCyan);
    const auto logoColour = [&output](const char *file, int scale) {
        return written(output.filePath(QLatin1String(file)))
                .pixelColor(scale * (570 + 50), scale * (380 + 13));
    };
    const auto linesAbout = [](Watch &watch, const QString &file) {
        return watch.said().count(QLatin1Char('\n') + file + QLatin1String(" changed: "));
    };

    Watch watch(product.directory(), output.path());
    QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("Watching ")),
                              qPrintable(watch.lately()), 120000);
    QCOMPARE(logoColour("start@2x.png", 2), QColor(Qt::darkCyan));
    product.writeImage(logo, QSize(103, 27), Qt::darkMagenta);
    QTRY_VERIFY2_WITH_TIMEOUT(logoColour("start.png", 1) == QColor(Qt::darkMagenta),
                              qPrintable(watch.lately()), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(linesAbout(watch, logo) > 0, qPrintable(watch.lately()), 10000);
    QCOMPARE(logoColour("start@2x.png", 2), QColor(Qt::darkCyan));

    product.remove(sharpLogo);
    QTRY_VERIFY2_WITH_TIMEOUT(logoColour("start@2x.png", 2) == QColor(Qt::darkMagenta),
                              qPrintable(watch.lately()), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(linesAbout(watch, sharpLogo) > 0, qPrintable(watch.lately()), 10000);
    product.writeImage(logo, QSize(103, 27), Qt::darkYellow);
    QTRY_VERIFY2_WITH_TIMEOUT(logoColour("start@2x.png", 2) == QColor(Qt::darkYellow),
                              qPrintable(watch.lately()), 10000);

    const qsizetype sharpLines = linesAbout(watch, sharpLogo);
    product.writeFile(sharpLogo, "not a picture");
    QTRY_VERIFY2_WITH_TIMEOUT(linesAbout(watch, sharpLogo) > sharpLines, qPrintable(watch.lately()),
                              10000);
    product.writeImage(logo, QSize(103, 27), Qt::darkGreen);
    QTRY_VERIFY2_WITH_TIMEOUT(logoColour("start@2x.png", 2) == QColor(Qt::darkGreen),
                              qPrintable(watch.lately()), 10000);
}

void tst_PreviewWatch::failedWritesAreWrittenAgain()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QTemporaryDir mountPoint;
    QVERIFY(product.isValid() && mountPoint.isValid());
    // A disk of its own to fill: root writes past any rights.
    if (QProcess::execute(QStringLiteral("mount"),
                          { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            QStringLiteral("size=16m"), QStringLiteral("tmpfs"),
                            mountPoint.path() })
        != 0)
        QSKIP("no tmpfs can be mounted here");
    const auto unmounted = qScopeGuard([&mountPoint] {
        QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), mountPoint.path() });
    });
    const QString output = mountPoint.filePath(QStringLiteral("preview"));
    const QString filler = mountPoint.filePath(QStringLiteral("filler"));
    {
        Watch watch(product.directory(), output);
        QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("Watching ")),
                                  qPrintable(watch.lately()), 120000);
        QProcess::execute(QStringLiteral("dd"),
                          { QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + filler,
                            QStringLiteral("bs=64k"), QStringLiteral("status=none") });
        product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Harbour Light Studio"));
        QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("No space left on device")),
                                  qPrintable(watch.lately()), 30000);
        QVERIFY2(watch.said().contains(QLatin1String("cannot write start.png")),
                 qPrintable(watch.lately()));
        QVERIFY(QFile::remove(filler));
        // Without another edit: the watch tries again.
        QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("Written now")),
                                  qPrintable(watch.lately()), 30000);
        QVERIFY(::kill(pid_t(watch.process.processId()), SIGTERM) == 0);
        QVERIFY(watch.process.waitForFinished(30000));
    }
    // Every picture as a fresh preview draws it.
    const QString fresh = mountPoint.filePath(QStringLiteral("fresh"));
    QCOMPARE(QProcess::execute(QStringLiteral(SUITE_LAUNCHER_CHECK),
                               { QStringLiteral("--preview"), fresh, product.directory() }),
             0);
    const QStringList pictures = QDir(fresh).entryList(QDir::Files, QDir::Name);
    QCOMPARE(QDir(output).entryList(QDir::Files, QDir::Name), pictures);
    for (const QString &name : pictures)
        QVERIFY2(written(output + QLatin1Char('/') + name)
                         == written(fresh + QLatin1Char('/') + name),
                 qPrintable(name));
}

// Nobody hears a watch whose output cannot be written: it ends, says why on
// standard error and gives 2, as the check does, instead of watching on.
void tst_PreviewWatch::removedPicturesAreDrawnAgain_data()
{
    QTest::addColumn<QString>("removed"); // in the preview folder; empty: the folder
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QSize>("size");
    const QString hoverPicture = QStringLiteral("images/dvd_button_on.png");
    QTest::newRow("the preview folder") << QString() << hoverPicture << QSize(141, 51);
    QTest::newRow("a picture the change does not show")
            << QStringLiteral("hover-video.png") << hoverPicture << QSize(141, 51);
    // A change drawn at scale 2 alone.
    QTest::newRow("the contact sheet") << QStringLiteral("contact-sheet.png")
                                       << QStringLiteral("images/logo@2x.png") << QSize(206, 54);
}

void tst_PreviewWatch::removedPicturesAreDrawnAgain()
{
    // Removed underneath the watch, they are back after the next change,
    // even those it does not alter: a sharp logo stands in for the plain
    // one at scale 2, whose pictures the change leaves alone.
    QFETCH(QString, removed);
    QFETCH(QString, changed);
    QFETCH(QSize, size);
    ProductFolder product(ProductFolder::SoundProduct);
    QTemporaryDir outputParent;
    QVERIFY(product.isValid() && outputParent.isValid());
    product.writeImage(QStringLiteral("images/logo@2x.png"), QSize(206, 54), Qt::darkCyan);
    const QString output = outputParent.filePath(QStringLiteral("preview"));
    const auto pictures = [&output] {
        return QDir(output).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
    };

    Watch watch(product.directory(), output);
    QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(QLatin1String("Watching ")),
                              qPrintable(watch.lately()), 120000);
    const QStringList all = pictures();
    QCOMPARE(all.size(), 21);
    if (removed.isEmpty())
        QVERIFY(QDir(output).removeRecursively());
    else
        QVERIFY(QFile::remove(output + QLatin1Char('/') + removed));
    product.writeImage(changed, size, Qt::darkRed);
    QTRY_VERIFY2_WITH_TIMEOUT(pictures() == all, qPrintable(watch.lately()), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(watch.said().contains(changed + QLatin1String(" changed: ")),
                              qPrintable(watch.lately()), 10000);
    QCOMPARE(written(output + QLatin1String("/start.png")), windowNow(product.directory()));
}

void tst_PreviewWatch::lostOutputEndsTheWatch_data()
{
    QTest::addColumn<bool>("readerGone");
    QTest::newRow("a full disk") << false;
    QTest::newRow("a reader gone after the report") << true;
}

void tst_PreviewWatch::lostOutputEndsTheWatch()
{
    QFETCH(bool, readerGone);
    ProductFolder product(ProductFolder::SoundProduct);
    QVERIFY(product.isValid());
    QTemporaryDir output;
    QVERIFY(output.isValid());
    QProcess watch;
    // The reader: ends once it has read the report's last line.
    QProcess reader;
    if (readerGone) {
        watch.setStandardOutputProcess(&reader);
        reader.start(QStringLiteral("sed"),
                     { QStringLiteral("-n"), QStringLiteral("/Watching /q") });
    } else {
        watch.setStandardOutputFile(QStringLiteral("/dev/full"));
    }
    watch.start(QStringLiteral(SUITE_LAUNCHER_CHECK),
                { QStringLiteral("--preview"), output.path(), QStringLiteral("--watch"),
                  product.directory() });
    QVERIFY(watch.waitForStarted());
    if (readerGone) {
        QVERIFY(reader.waitForFinished(120000));
        product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Harbour Light Studio"));
    }
    const bool ended = watch.waitForFinished(120000);
    if (!ended)
        watch.kill();
    QVERIFY2(ended, "the watch went on with nobody to hear it");
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 2);
    QVERIFY(watch.readAllStandardError().contains("could not be written to standard output"));
    QCOMPARE(processesNaming(product.directory()), 0);
}

QTEST_MAIN(tst_PreviewWatch)
#include "tst_previewwatch.moc"
