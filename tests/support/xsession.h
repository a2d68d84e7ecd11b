#ifndef XSESSION_H
#define XSESSION_H

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

// A private X server for tests that run the real program, with the tools to
// find, grab, drive and close its window. Every wait is bounded; the server
// and the program are ended when the session is destroyed.
class XSession
{
public:
    static constexpr int WaitMs = 15000;

    XSession();
    ~XSession();

    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts the server; an empty result, or why it could not.
    QString start();

    // The environment that reaches this server instead of the headless
    // platform the tests themselves run on.
    QProcessEnvironment environment() const;

    // Starts program on the server; the session ends it if it still runs.
    QProcess *launch(const QString &program, const QStringList &arguments = {},
                     const QProcessEnvironment &environment = {});

    // The first visible window of the process, or an empty string.
    QString findWindow(qint64 pid);

    // Runs a short-lived tool on the server; false when it fails or hangs.
    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

    // The window as the server shows it, once it shows drawn content.
    QImage grabPainted(const QString &windowId, const QString &file);
    QImage grab(const QString &windowId, const QString &file);

    // Sends the window manager's close request to the window.
    bool close(const QString &windowId);

private:
    std::unique_ptr<QProcess> server;
    std::unique_ptr<QProcess> program;
    QString display;
};

#endif // XSESSION_H
