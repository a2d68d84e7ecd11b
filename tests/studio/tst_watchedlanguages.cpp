// suite-launcher-check --preview --watch in several languages at once: the
// languages share drawing programs, and each language's pictures, after the
// first drawing and after a change, are those a fresh --preview in that
// language alone draws, pixel for pixel. A program that drew Japanese or
// Arabic before keeps nothing of it (faces, translation, language file) in
// the next language's pictures.
#include "productfolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The languages drawn: Latin-script ones with and without a translation,
// Arabic and Japanese from the tests' files, and pt_BR beside pt, whose file
// a user of pt_BR is given before pt's.
const QStringList languages = { QStringLiteral("de"), QStringLiteral("ar"), QStringLiteral("ja"),
                                QStringLiteral("pt_BR"), QStringLiteral("nl") };

// The drawing programs a process started, directly.
int childrenOf(qint64 pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return -1;
    return int(children.readAll().split(' ').count() - 1);
}

// The names of the pictures in folder, and the first of them whose pixels
// differ from those of the same name in expected; empty when none.
QString firstDiffering(const QString &folder, const QString &expected, QStringList *names)
{
    *names = QDir(expected).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
    if (QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name) != *names)
        return QStringLiteral("the list of pictures");
    for (const QString &name : std::as_const(*names)) {
        const QImage drawn =
                QImage(folder + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
        const QImage fresh =
                QImage(expected + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
        if (drawn.isNull() || drawn != fresh)
            return name;
    }
    return QString();
}

} // namespace

class tst_WatchedLanguages : public QObject
{
    Q_OBJECT

private slots:
    void eachLanguageAsDrawnAlone();
};

void tst_WatchedLanguages::eachLanguageAsDrawnAlone()
{
    ProductFolder product(ProductFolder::SoundProduct);
    QTemporaryDir output;
    QVERIFY(product.isValid() && output.isValid());
    for (const char *file : { "ProductConfig.ar.xml", "ProductConfig.ja.xml" }) {
        QFile fixture(QStringLiteral(SUITE_TEST_LANGUAGES "/") + QLatin1String(file));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        product.writeFile(QLatin1String(file), fixture.readAll());
    }
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n";
    const QByteArray common = "<DVDName>TestDisc</DVDName><VideoName>TestClip</VideoName>"
                              "<HomePage>https://www.example.com/</HomePage>"
                              "<Order>https://store.example.com/buy</Order></config_root>\n";
    product.writeFile(QStringLiteral("ProductConfig.de.xml"),
                      header + "<ProductName>Seeblick Teststudio</ProductName>" + common);
    product.writeFile(QStringLiteral("ProductConfig.pt.xml"),
                      header + "<ProductName>Estúdio de ensaio</ProductName>" + common);
    product.writeFile(QStringLiteral("ProductConfig.pt_BR.xml"),
                      header + "<ProductName>Estúdio de teste</ProductName>" + common);

    const QString watched = output.filePath(QStringLiteral("watched"));
    QStringList arguments = { QStringLiteral("--preview"), watched };
    for (const QString &language : languages)
        arguments << QStringLiteral("--language") << language;
    arguments << QStringLiteral("--watch") << product.directory();
    QProcess watch;
    const auto killed = qScopeGuard([&watch] {
        watch.kill();
        watch.waitForFinished();
    });
    watch.start(QStringLiteral(SUITE_LAUNCHER_CHECK), arguments);
    QString said;
    const auto saidNow = [&watch, &said] {
        said += QString::fromUtf8(watch.readAllStandardOutput());
        return said;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(saidNow().contains(QLatin1String("\nWatching ")),
                              qPrintable(said + QString::fromUtf8(watch.readAllStandardError())),
                              120000);
    // Fewer programs than languages and scales: they draw several each.
    const int drawing = childrenOf(watch.processId());
    QVERIFY2(drawing > 0 && drawing < 2 * languages.size(), qPrintable(QString::number(drawing)));

    // A picture every language shows, in the hovered and focused first
    // button: drawn again in each, after the other languages.
    product.writeImage(QStringLiteral("images/dvd_button_on.png"), QSize(141, 51), Qt::darkRed);
    QTRY_VERIFY2_WITH_TIMEOUT(saidNow().contains(QLatin1String("images/dvd_button_on.png changed: "
                                                               "hover-dvd, focus-dvd")),
                              qPrintable(said), 60000);
    // The settings file of the languages without one of their own: their
    // previews only, the others read nothing of it.
    product.setSetting(QStringLiteral("ProductName"), QStringLiteral("Lakeside Test Studio"));
    QTRY_VERIFY2_WITH_TIMEOUT(saidNow().contains(QLatin1String("ProductConfig.xml changed: "
                                                               "every state, contact-sheet (nl)")),
                              qPrintable(said), 60000);
    QVERIFY(::kill(pid_t(watch.processId()), SIGTERM) == 0);
    QVERIFY(watch.waitForFinished(60000));
    QCOMPARE(watch.exitCode(), 0);

    // Each in its own language: not one language's pictures for all.
    const auto startIn = [&watched](const char *language) {
        return QImage(watched + QLatin1Char('/') + QLatin1String(language)
                      + QLatin1String("/start.png"));
    };
    QVERIFY(startIn("ja") != startIn("de") && startIn("pt_BR") != startIn("nl"));

    for (const QString &language : languages) {
        const QString alone = output.filePath(QLatin1String("alone-") + language);
        QProcess check;
        check.start(QStringLiteral(SUITE_LAUNCHER_CHECK),
                    { QStringLiteral("--preview"), alone, QStringLiteral("--language"), language,
                      product.directory() });
        QVERIFY(check.waitForFinished(120000));
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() <= 1,
                 check.readAllStandardError().constData());
        QStringList names;
        const QString differing = firstDiffering(watched + QLatin1Char('/') + language,
                                                 alone + QLatin1Char('/') + language, &names);
        QVERIFY2(differing.isEmpty(), qPrintable(language + QLatin1String(": ") + differing));
        // Every state at both scales and the contact sheet.
        QCOMPARE(names.size(), 21);
    }
}

QTEST_MAIN(tst_WatchedLanguages)
#include "tst_watchedlanguages.moc"
