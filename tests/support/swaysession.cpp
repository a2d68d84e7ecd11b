/*
 * Runs sway under another account and a pointer client beside it, each as a child process. start()
 * writes the configuration, gives the runtime folder away, waits for sway's two sockets and only
 * then starts the pointer, which needs the display socket. That socket's path goes into
 * environment(), for the pointer and the programs under test; the command socket's path goes into
 * message(), on which click() is built. Both paths are empty until start() has found the sockets.
 */
#include "swaysession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

// The account sway runs as.
constexpr uid_t nobody = 65534;

// Asks the process to end and kills it only after five seconds. A null pointer or an ended process
// is left alone, so this also works after a start() that gave up early.
void end(std::unique_ptr<QProcess> &process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

} // namespace

SwaySession::SwaySession() = default;

SwaySession::~SwaySession()
{
    // The pointer is a client of the compositor and goes first. The temporary folders are members,
    // removed after this body, when both processes have been ended.
    end(pointer);
    end(compositor);
}

QString SwaySession::start(const QStringList &configuration)
{
    for (const char *tool : { "sway", "swaymsg", "setpriv" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is needed (packages sway, util-linux)")
                    .arg(QLatin1String(tool));
    }
    if (!compositorDir.isValid() || !clientDir.isValid())
        return QStringLiteral("no runtime folders");
    QFile config(compositorDir.filePath(QStringLiteral("config")));
    const QStringList lines = QStringList { QStringLiteral("output HEADLESS-1 resolution 1024x768"),
                                            QStringLiteral("xwayland disable") }
            + configuration;
    if (!config.open(QIODevice::WriteOnly)
        || config.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0)
        return QStringLiteral("cannot write the configuration");
    config.close();
    // Wayland libraries refuse a runtime folder that others may enter; sway's
    // belongs to the account it runs as.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile::setPermissions(compositorDir.path(), ownerOnly);
    QFile::setPermissions(clientDir.path(), ownerOnly);
    // Changing the owner takes root's rights, so for an ordinary user the start ends here with a
    // reason.
    if (::chown(QFile::encodeName(compositorDir.path()).constData(), nobody, nobody) != 0
        || ::chown(QFile::encodeName(config.fileName()).constData(), nobody, nobody) != 0)
        return QStringLiteral("cannot give the runtime folder to nobody");

    // Built from nothing, so that no variable of the test's own session reaches sway. PATH is
    // needed for setpriv to find sway.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("HOME"), compositorDir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), compositorDir.path());
    // No screen, graphics card or input device is needed: outputs are virtual, drawing is done in
    // software, and a lack of devices is accepted.
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    compositor = std::make_unique<QProcess>();
    compositor->setProcessEnvironment(environment);
    compositor->setProcessChannelMode(QProcess::MergedChannels);
    // setpriv changes the account and then becomes sway in the same process, so ending this
    // process ends sway itself.
    compositor->start(QStringLiteral("setpriv"),
                      { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), QStringLiteral("sway"),
                        QStringLiteral("-c"), config.fileName() });
    if (!compositor->waitForStarted(WaitMs))
        return QStringLiteral("sway did not start: ") + compositor->errorString();

    // Its display socket and its command socket, once both are there.
    for (QDeadlineTimer deadline(WaitMs); !deadline.hasExpired(); QThread::msleep(50)) {
        const QDir dir(compositorDir.path());
        // QDir lists sockets only under System. The pattern takes wayland-1 but not
        // wayland-1.lock, the lock file beside it.
        const QStringList displays =
                dir.entryList({ QStringLiteral("wayland-*") }, QDir::System)
                        .filter(QRegularExpression(QStringLiteral("^wayland-\\d+$")));
        const QStringList commands =
                dir.entryList({ QStringLiteral("sway-ipc.*.sock") }, QDir::System);
        if (!displays.isEmpty() && !commands.isEmpty()) {
            socketPath = dir.filePath(displays.first());
            ipcPath = dir.filePath(commands.first());
            break;
        }
        // Once sway has ended no socket can appear, so the rest of the wait is spared.
        if (compositor->state() != QProcess::Running)
            break;
    }
    if (socketPath.isEmpty())
        return QStringLiteral("sway made no sockets: ") + log();

    pointer = std::make_unique<QProcess>();
    // The local variable of the same name holds sway's environment; this-> reaches the method,
    // which gives the one for clients.
    pointer->setProcessEnvironment(this->environment());
    pointer->start(QStringLiteral(SUITE_VIRTUAL_POINTER));
    // The client prints this line after its device is made. A click sent earlier could find a seat
    // without a pointer.
    if (!pointer->waitForReadyRead(WaitMs) || !pointer->readLine().startsWith("ready"))
        return QStringLiteral("no pointer device: ")
                + QString::fromLocal8Bit(pointer->readAllStandardError());
    return QString();
}

QProcessEnvironment SwaySession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY a program cannot fall back to an X server, and without SWAYSOCK it does not
    // find the command socket of a sway the test may run under.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("SWAYSOCK"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), clientDir.path());
    // A socket named by its full path is found outside the runtime folder.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketPath);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

// The null document stands for a time-out as well as for output that is not JSON.
QJsonDocument SwaySession::message(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("swaymsg"),
               QStringList { QStringLiteral("-s"), ipcPath } + arguments);
    if (!tool.waitForFinished(WaitMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(tool.readAllStandardOutput());
}

bool SwaySession::click(int x, int y)
{
    const QString seat = QStringLiteral("seat0");
    // sway answers with an array of one object per command, such as [{"success": true}]. A null
    // document or an empty array counts as failure.
    const auto succeeded = [](const QJsonDocument &answer) {
        return answer.isArray()
                && answer.array().first().toObject().value(QLatin1String("success")).toBool();
    };
    // Each step runs only if the one before succeeded, so the button is not pressed at a wrong
    // place when the move fails.
    return succeeded(message({ QStringLiteral("seat"), seat, QStringLiteral("cursor"),
                               QStringLiteral("set"), QString::number(x), QString::number(y) }))
            && succeeded(message({ QStringLiteral("seat"), seat, QStringLiteral("cursor"),
                                   QStringLiteral("press"), QStringLiteral("button1") }))
            && succeeded(message({ QStringLiteral("seat"), seat, QStringLiteral("cursor"),
                                   QStringLiteral("release"), QStringLiteral("button1") }));
}

QString SwaySession::log()
{
    // Reading takes the text out of the process's buffer, so each call gives only what came since
    // the last one.
    return compositor ? QString::fromLocal8Bit(compositor->readAll()) : QString();
}
