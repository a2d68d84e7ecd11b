#ifndef SWAYSESSION_H
#define SWAYSESSION_H

#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private headless sway, a Wayland compositor that grants focus by the
// activation protocol, for tests that drive a program as a native Wayland
// client. sway refuses to run as root, so it runs as nobody in a runtime
// folder of its own; its clients, run by the test, keep theirs. A pointer
// device (a virtual pointer client) is on its seat, so that sway's seat
// commands move and click the pointer. Every wait is bounded; everything is
// ended when the session is destroyed.
class SwaySession
{
public:
    static constexpr int WaitMs = 15000;

    SwaySession();
    ~SwaySession();

    SwaySession(const SwaySession &) = delete;
    SwaySession &operator=(const SwaySession &) = delete;

    // Starts sway with these lines added to its configuration, and the
    // pointer device; an empty result, or why it could not.
    QString start(const QStringList &configuration = {});

    // The environment that makes a Qt program a client of this compositor
    // and of nothing else.
    QProcessEnvironment environment() const;

    // Runs swaymsg with the arguments; its parsed answer, or a null document.
    QJsonDocument message(const QStringList &arguments);

    // Moves the pointer to a point of the output and clicks the left button.
    bool click(int x, int y);

    // What sway has written so far, to explain a failure.
    QString log();

private:
    QTemporaryDir compositorDir;
    QTemporaryDir clientDir;
    QString socketPath;
    QString ipcPath;
    std::unique_ptr<QProcess> compositor;
    std::unique_ptr<QProcess> pointer;
};

#endif // SWAYSESSION_H
