#ifndef STARTUPNOTIFICATION_H
#define STARTUPNOTIFICATION_H

#include "launchfeedback.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

struct xcb_connection_t;

// X11 startup notification through the application's own xcb connection:
// a "new:" message on the root window before each start, whose ID goes to
// the started program as DESKTOP_STARTUP_ID; its toolkit ends the sequence
// when its window maps, and a "remove:" from here ends it after
// LaunchFeedback::startTimeoutMs in case it never does. While a sequence
// runs the window shows the busy pointer, until the time-out or until the
// window loses the focus to the started program.
class StartupNotification : public QObject, public LaunchAnnouncer
{
    Q_OBJECT

public:
    // Null without an X11 connection.
    static std::unique_ptr<LaunchAnnouncer> create(QWidget *window);
    ~StartupNotification() override;

    std::pair<QString, QByteArray> announce(const QString &name) override;

    // A message as the protocol writes it: the type, then each key with its
    // value, quoted where it holds a space, a quote or a backslash.
    static QByteArray message(const QByteArray &type,
                              const QList<std::pair<QByteArray, QString>> &fields);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StartupNotification(QWidget *window, xcb_connection_t *connection);
    void send(const QByteArray &message);
    void end(const QByteArray &id);
    void endAll();
    void showBusy(bool busy);

    QPointer<QWidget> window;
    xcb_connection_t *connection;
    const quint32 beginAtom;
    const quint32 moreAtom;
    // The root window of the latest announcement, where its end goes too.
    quint32 root = 0;
    QList<QByteArray> running;
    bool busyShown = false;
};

#endif // STARTUPNOTIFICATION_H
