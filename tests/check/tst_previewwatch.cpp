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

// Processes whose command line names path: the watch's drawing programs
// are given the output folder.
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

} // namespace

class tst_PreviewWatch : public QObject
{
    Q_OBJECT

private slots:
    void editsReachTheStartPicture();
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
    qsizetype changesSaid = 0;
    const auto nextChangeSaid = [&readSaid, &changesSaid](const QString &begins) {
        QStringList lines = readSaid().split(QLatin1Char('\n'));
        lines.removeIf(
                [](const QString &line) { return !line.contains(QLatin1String(" changed: ")); });
        // The latest: an edit written in two steps may be seen as two.
        if (lines.size() <= changesSaid || !lines.last().startsWith(begins))
            return false;
        changesSaid = lines.size();
        return true;
    };
    const QImage first = written(start);
    QCOMPARE(first, windowNow(product.directory()));

    // Written in place, as ProductFolder writes: the new name in the window.
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Harbour Light Studio"));
    const QImage renamed = windowNow(product.directory());
    QVERIFY(renamed != first);
    QTRY_VERIFY2_WITH_TIMEOUT(written(start) == renamed, qPrintable(readSaid()), 1000);
    QTRY_VERIFY2_WITH_TIMEOUT(nextChangeSaid(QStringLiteral("ProductConfig.xml changed: ")),
                              qPrintable(said.right(1000)), 30000);

    // A broken settings file is said (once the pictures at scale 2 are
    // written too), and the watch goes on.
    product.writeConfig("<?xml version=\"1.0\"?>\n<config_root>\n<ProductName>Half");
    QTRY_VERIFY2_WITH_TIMEOUT(nextChangeSaid(QStringLiteral("ProductConfig.xml changed: ")),
                              qPrintable(said.right(1000)), 30000);
    QTRY_VERIFY2_WITH_TIMEOUT(readSaid().contains(QLatin1String("not well-formed")),
                              qPrintable(said.right(1000)), 30000);
    QCOMPARE(watch.state(), QProcess::Running);
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Harbour Light Studio"));
    QTRY_VERIFY2_WITH_TIMEOUT(written(start) == renamed, qPrintable(readSaid()), 1000);
    QTRY_VERIFY2_WITH_TIMEOUT(nextChangeSaid(QStringLiteral("ProductConfig.xml changed: ")),
                              qPrintable(said.right(1000)), 30000);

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
                qPrintable(said.right(1000)), 30000);
    }

    QVERIFY(::kill(pid_t(watch.processId()), SIGTERM) == 0);
    QVERIFY2(watch.waitForFinished(30000),
             qPrintable(readSaid() + QString::fromUtf8(watch.readAllStandardError())));
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 0);
    QCOMPARE(processesNaming(output), 0);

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

QTEST_MAIN(tst_PreviewWatch)
#include "tst_previewwatch.moc"
