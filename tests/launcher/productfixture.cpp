/*
 * Sets up a product directory for a launcher test and runs the probe in it. The constructor copies
 * the probe executable into a temporary directory, or a subfolder of it, and isValid tells whether
 * that worked. Settings, pictures and an opener script are added before run starts the probe
 * offscreen and returns its exit code, error text and one JSON object per printed line. The opener
 * script logs its calls to a file that openerCalls decodes afterwards, so the two must agree on
 * its name and format.
 */
#include "productfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>

namespace {

const QString probeName = QStringLiteral("/launcher-probe");
const QString callLog = QStringLiteral("/opener-calls");

} // namespace

// The copy's result is not kept; isValid looks for the copied file instead. QFile::copy carries
// the permissions over, so the probe stays executable.
ProductFixture::ProductFixture(const QString &subfolder)
{
    appDir = temporary.path();
    if (!subfolder.isEmpty()) {
        appDir += QLatin1Char('/') + subfolder;
        QDir().mkpath(appDir);
    }
    QFile::copy(QStringLiteral(LAUNCHER_PROBE), appDir + probeName);
}

bool ProductFixture::isValid() const
{
    return temporary.isValid() && QFile::exists(appDir + probeName);
}

void ProductFixture::writeConfig(const QByteArray &xml)
{
    QFile file(path(QStringLiteral("/ProductConfig.xml")));
    if (file.open(QIODevice::WriteOnly))
        file.write(xml);
}

// Values are escaped but names are not, so each name must be a valid element name. A list of
// pairs, unlike a map, keeps the order and allows repeated names.
void ProductFixture::writeSettings(const QList<QPair<QString, QString>> &settings)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config_root>\n";
    for (const auto &[name, value] : settings)
        xml += "  <" + name.toUtf8() + '>' + value.toHtmlEscaped().toUtf8() + "</" + name.toUtf8()
                + ">\n";
    xml += "</config_root>\n";
    writeConfig(xml);
}

void ProductFixture::writeImage(const QString &name, QSize size, QColor colour)
{
    QDir().mkpath(QFileInfo(path(name)).path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path(name), "PNG");
}

void ProductFixture::writeStripedImage(const QString &name, QSize size)
{
    QDir().mkpath(QFileInfo(path(name)).path());
    QImage image(size, QImage::Format_RGB32);
    // Columns are one pixel wide, black on even x and white on odd, so smooth scaling shows up as
    // grey.
    for (int x = 0; x < size.width(); ++x) {
        const QRgb colour = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, colour);
    }
    image.save(path(name), "PNG");
}

void ProductFixture::installRecordingOpener()
{
    // Each call appends its argument count and then every argument, each
    // ended by a NUL, so spaces, quotes and line feeds survive.
    const QString script = path(QStringLiteral("/suite-open"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("#!/bin/sh\n"
                   "log=\"$(dirname \"$0\")"
                   + callLog.toUtf8()
                   + "\"\n"
                     "printf '%s\\0' \"$#\" >> \"$log\"\n"
                     "for argument in \"$@\"; do printf '%s\\0' \"$argument\" >> \"$log\"; done\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup
                            | QFile::ExeOther);
    }
}

// No log file gives an empty list. Otherwise each count tells how many of the next fields are
// arguments: the fields 2, "a b" and "c" give one call with two arguments, and a count of 0 gives
// a call with none.
QList<QStringList> ProductFixture::openerCalls() const
{
    QFile file(path(callLog));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> fields = file.readAll().split('\0');
    fields.removeLast(); // after the last NUL
    QList<QStringList> calls;
    while (!fields.isEmpty()) {
        const int count = fields.takeFirst().toInt();
        QStringList arguments;
        for (int i = 0; i < count && !fields.isEmpty(); ++i)
            arguments << QString::fromUtf8(fields.takeFirst());
        calls << arguments;
    }
    return calls;
}

// Writes a script beside the running test program that hands its arguments to the fixture's own
// opener. Single quotes in the path are closed, escaped and reopened, so it's becomes it'\''s. The
// recording script is started under its own path, from which it derives where to log.
bool ProductFixture::forwardProgramOpener() const
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/suite-open"));
    QString target = path(QStringLiteral("/suite-open"));
    target.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write("#!/bin/sh\nexec '" + target.toUtf8() + "' \"$@\"\n") < 0)
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup
                               | QFile::ExeOther);
}

bool ProductFixture::copySamplePictures() const
{
    const QDir sample(QStringLiteral(SAMPLE_PICTURES));
    const QStringList pictures = sample.entryList({ QStringLiteral("*.png") }, QDir::Files);
    // An empty sample folder counts as failure, so a test cannot go on without pictures.
    // QFile::copy does not overwrite, so a picture already present also gives false.
    if (pictures.isEmpty() || !QDir().mkpath(path(QStringLiteral("/images"))))
        return false;
    for (const QString &picture : pictures) {
        if (!QFile::copy(sample.filePath(picture), path(QStringLiteral("/images/") + picture)))
            return false;
    }
    return true;
}

ProductFixture::Run
ProductFixture::run(const QStringList &actions,
                    const QList<QPair<QString, QString>> &extraEnvironment) const
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so a caller can override even the platform set above.
    for (const auto &[name, value] : extraEnvironment)
        environment.insert(name, value);
    probe.setProcessEnvironment(environment);
    probe.start(appDir + probeName, actions);

    Run result;
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished();
        result.standardError = QStringLiteral("probe did not finish");
        return result;
    }
    // An exit code means nothing after a crash, so that case is reported as -1.
    result.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    result.standardError = QString::fromUtf8(probe.readAllStandardError());
    const QList<QByteArray> lines = probe.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty())
            result.reports << QJsonDocument::fromJson(line).object();
    }
    return result;
}

QStringList ProductFixture::fileNames() const
{
    QStringList names;
    QDirIterator it(appDir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(appDir).relativeFilePath(it.next());
    // The iterator's order is unspecified; sorting makes two listings comparable.
    names.sort();
    return names;
}
