#include "xsession.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

namespace {

// Distinct colours of the image, looked for up to a limit.
int distinctColours(const QImage &image, int limit)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < limit; y += 3)
        for (int x = 0; x < image.width() && colours.size() < limit; x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

void stop(std::unique_ptr<QProcess> &process)
{
    if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    process.reset();
}

} // namespace

XSession::XSession() = default;

XSession::~XSession()
{
    stop(program);
    stop(server);
}

QString XSession::start()
{
    for (const char *tool : { "Xvfb", "xdotool", "xwininfo" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is needed (packages xvfb, xdotool, x11-utils)")
                    .arg(QLatin1String(tool));
    }
    server = std::make_unique<QProcess>();
    // The server picks a free display itself and writes its number to the
    // descriptor given, here its standard output. It must not reset when its
    // last client leaves: a short-lived client (the accessibility bus
    // launcher, a tool) would leave the next one a server that refuses it
    // while resetting.
    server->start(QStringLiteral("Xvfb"),
                  { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset") });
    if (!server->waitForStarted(WaitMs))
        return QStringLiteral("Xvfb did not start");
    QByteArray number;
    QDeadlineTimer deadline(WaitMs);
    while (!number.contains('\n') && !deadline.hasExpired()
           && server->state() == QProcess::Running) {
        server->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        number += server->readAllStandardOutput();
    }
    bool ok = false;
    const int displayNumber = number.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("Xvfb gave no display: ")
                + QString::fromLocal8Bit(server->readAllStandardError());
    display = QStringLiteral(":%1").arg(displayNumber);
    return QString();
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    // No session bus on a test display, and none started for it: with no
    // address, the D-Bus library would launch a bus bound to the display
    // (dbus-launch), which outlives the test, and under the address sanitizer
    // its fork, made while the launcher's decoding threads allocate, can hang
    // the child and so the launcher's start. A path below a file leads nowhere.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/dev/null/no-session-bus"));
    return environment;
}

QProcess *XSession::launch(const QString &programPath, const QStringList &arguments,
                           const QProcessEnvironment &environmentOverride)
{
    stop(program);
    program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environmentOverride.isEmpty() ? environment()
                                                                 : environmentOverride);
    program->start(programPath, arguments);
    program->waitForStarted(WaitMs);
    return program.get();
}

QString XSession::findWindow(qint64 pid)
{
    QByteArray found;
    if (!run(QStringLiteral("xdotool"),
             { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
               QStringLiteral("--pid"), QString::number(pid) },
             &found))
        return QString();
    return QString::fromLatin1(found).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
}

bool XSession::run(const QString &programPath, const QStringList &arguments, QByteArray *output)
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(programPath, arguments);
    if (!tool.waitForFinished(WaitMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        qWarning("%s did not finish in time", qPrintable(programPath));
        return false;
    }
    if (output)
        *output = tool.readAllStandardOutput();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("%s %s failed (%d): %s", qPrintable(programPath),
                 qPrintable(arguments.join(QLatin1Char(' '))), tool.exitCode(),
                 tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

QImage XSession::grab(const QString &windowId, const QString &file)
{
    if (!run(QStringLiteral(SUITE_XWINDOW), { QStringLiteral("grab"), windowId, file }))
        return QImage();
    return QImage(file);
}

QImage XSession::grabPainted(const QString &windowId, const QString &file)
{
    // The window may be mapped before its first paint has reached the
    // server: look again a few times for drawn content.
    QImage image;
    for (QDeadlineTimer painted(WaitMs); !painted.hasExpired(); QThread::msleep(100)) {
        image = grab(windowId, file);
        if (image.isNull() || distinctColours(image, 3) > 2)
            break;
    }
    return image;
}

bool XSession::close(const QString &windowId)
{
    return run(QStringLiteral(SUITE_XWINDOW), { QStringLiteral("close"), windowId });
}
