#ifndef XDGACTIVATION_H
#define XDGACTIVATION_H

#include "launchfeedback.h"

#include <QPointer>
#include <QWidget>

#include <memory>

struct wl_display;

// Wayland's xdg-activation-v1: for each start, a token from the compositor
// for the window's surface, with the seat and the serial of the latest
// input event, which goes to the started program as XDG_ACTIVATION_TOKEN; its
// toolkit presents it, and the compositor lets its window come up in front.
// The request runs on an event queue of its own on the toolkit's connection,
// so nothing of the toolkit's events is dispatched here, and waits at most
// tokenWaitMs for the answer.
class XdgActivation : public LaunchAnnouncer
{
public:
    static constexpr int tokenWaitMs = 500;

    // Null without a Wayland connection.
    static std::unique_ptr<LaunchAnnouncer> create(QWidget *window);

    std::pair<QString, QByteArray> announce(const QString &name) override;

private:
    XdgActivation(QWidget *window, wl_display *display);

    QPointer<QWidget> window;
    wl_display *display;
};

#endif // XDGACTIVATION_H
