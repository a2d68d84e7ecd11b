#ifndef LAUNCHFEEDBACK_H
#define LAUNCHFEEDBACK_H

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <utility>

class QWidget;

// One way of telling the desktop that a program is being started from a
// window, so that the desktop shows the start and lets the new window come up
// in front: X11's startup notification, Wayland's activation token.
class LaunchAnnouncer
{
public:
    virtual ~LaunchAnnouncer();

    // Announces the start of `name` and returns the variable that carries the
    // announcement to the started program, with its value; an empty name
    // when the desktop gave nothing. Bounded in time.
    virtual std::pair<QString, QByteArray> announce(const QString &name) = 0;
};

// What a window's launches tell the desktop, on whichever of the two the
// window is shown; elsewhere (no display server with either, the offscreen
// platform) nothing, and starts go ahead without it.
class LaunchFeedback
{
public:
    // The time a start is shown as running when the program shows no window.
    static constexpr int startTimeoutMs = 10000;

    explicit LaunchFeedback(QWidget *window);
    ~LaunchFeedback();

    LaunchFeedback(const LaunchFeedback &) = delete;
    LaunchFeedback &operator=(const LaunchFeedback &) = delete;

    // Announces a start of `name` in answer to the latest input event and
    // returns the environment to start it in: the launcher's own, less the
    // identifiers of the launcher's own start, plus the new one.
    QProcessEnvironment announce(const QString &name);

private:
    QWidget *window;
    std::unique_ptr<LaunchAnnouncer> announcer;
    bool platformChecked = false;
};

#endif // LAUNCHFEEDBACK_H
