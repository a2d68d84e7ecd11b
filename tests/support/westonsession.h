#ifndef WESTONSESSION_H
#define WESTONSESSION_H

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private headless Wayland compositor (weston) for tests that run a
// program as a native Wayland client: its own runtime folder (mode 0700) and
// socket. Every wait is bounded; the compositor is ended when the session is
// destroyed.
class WestonSession
{
public:
    static constexpr int WaitMs = 15000;

    WestonSession();
    ~WestonSession();

    WestonSession(const WestonSession &) = delete;
    WestonSession &operator=(const WestonSession &) = delete;

    // Starts the compositor; an empty result, or why it could not.
    QString start();

    // Ends the compositor; true when it has ended.
    bool stop();

    bool isRunning() const;

    // The environment that makes a Qt program a client of this compositor
    // and of nothing else.
    QProcessEnvironment environment() const;

    QString socketPath() const;

    // What the compositor has written so far, to explain a failure.
    QString log();

private:
    QTemporaryDir runtimeDir;
    QString socketName;
    std::unique_ptr<QProcess> compositor;
};

#endif // WESTONSESSION_H
