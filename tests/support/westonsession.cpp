/*
 * Runs a headless weston as a child process whose socket lies in a runtime folder of its own.
 * start() returns an empty string once that socket exists, or else the reason for the failure;
 * environment() then leads a Qt program to the socket. stop() ends the compositor and is also
 * called by the destructor.
 */
#include "westonsession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

// The process number keeps apart the sockets of tests that run at the same time: process 4321 gets
// suite-test-4321.
WestonSession::WestonSession()
    : socketName(QStringLiteral("suite-test-%1").arg(QCoreApplication::applicationPid()))
{
}

WestonSession::~WestonSession()
{
    stop();
}

QString WestonSession::start()
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        return QStringLiteral("weston is needed (package weston)");
    if (!runtimeDir.isValid())
        return QStringLiteral("no runtime folder: ") + runtimeDir.errorString();
    // Wayland libraries refuse a runtime folder that others may enter.
    QFile::setPermissions(runtimeDir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    compositor = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    // The test may itself run in a desktop session, whose displays are kept from weston.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    compositor->setProcessEnvironment(environment);
    compositor->setProcessChannelMode(QProcess::MergedChannels);
    compositor->start(QStringLiteral("weston"),
                      { QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--socket=") + socketName, QStringLiteral("--width=1024"),
                        QStringLiteral("--height=768") });
    if (!compositor->waitForStarted(WaitMs))
        return QStringLiteral("weston did not start: ") + compositor->errorString();

    // Clients can connect once the socket exists.
    for (QDeadlineTimer deadline(WaitMs); !deadline.hasExpired(); QThread::msleep(50)) {
        if (QFileInfo(socketPath()).exists())
            return QString();
        // A weston that has ended will make no socket, so the loop does not wait for the deadline.
        if (compositor->state() != QProcess::Running)
            break;
    }
    // A short wait lets the last output of an ending weston arrive before it is read into the
    // message.
    compositor->waitForFinished(100);
    return QStringLiteral("weston made no socket %1: %2")
            .arg(socketPath(), QString::fromLocal8Bit(compositor->readAll()));
}

// True means that no process is left, also when none was ever started; false, that it outlived
// even the kill and five more seconds.
bool WestonSession::stop()
{
    if (!compositor || compositor->state() == QProcess::NotRunning)
        return true;
    compositor->terminate();
    if (!compositor->waitForFinished(WaitMs)) {
        compositor->kill();
        compositor->waitForFinished(5000);
    }
    return compositor->state() == QProcess::NotRunning;
}

bool WestonSession::isRunning() const
{
    return compositor && compositor->state() == QProcess::Running;
}

QProcessEnvironment WestonSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    // The bare name is enough, as clients look for it in XDG_RUNTIME_DIR, set just above;
    // socketPath() joins the same two parts.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

QString WestonSession::socketPath() const
{
    return runtimeDir.path() + QLatin1Char('/') + socketName;
}

QString WestonSession::log()
{
    // Each call takes out what it returns, so a second one gives only newer output.
    return compositor ? QString::fromLocal8Bit(compositor->readAll()) : QString();
}
