/*
 * Asks a Wayland compositor for an activation token and hands it back as the name and value of an
 * environment variable, or as an empty pair when there is none. A call of announce() builds a
 * Request, waits for the registry to list its globals, then asks for the token and waits again.
 * The listeners write what arrives into that Request, and dispatchUntil() runs them on the calling
 * thread until the awaited flag is set or the time is up.
 */
#include "xdgactivation.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <wayland-client.h>

namespace {

// One token request, its proxies on a queue of their own; destroyed in the
// order the protocol needs.
struct Request
{
    wl_event_queue *queue = nullptr;
    // Objects made through this wrapper start out on the request's queue, so none of their events
    // can reach the toolkit's queue first.
    wl_display *wrapper = nullptr;
    wl_registry *registry = nullptr;
    xdg_activation_v1 *activation = nullptr;
    xdg_activation_token_v1 *token = nullptr;
    bool synced = false;
    bool done = false;
    QByteArray value;

    // The queue goes last, after the proxies attached to it. An early return from announce()
    // leaves the later members null, hence the tests.
    ~Request()
    {
        if (token)
            xdg_activation_token_v1_destroy(token);
        if (activation)
            xdg_activation_v1_destroy(activation);
        if (registry)
            wl_registry_destroy(registry);
        if (wrapper)
            wl_proxy_wrapper_destroy(wrapper);
        if (queue)
            wl_event_queue_destroy(queue);
    }
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
            uint32_t /*version*/)
{
    auto *request = static_cast<Request *>(data);
    if (!request->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        request->activation = static_cast<xdg_activation_v1 *>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

// Empty but needed: libwayland aborts on an event whose listener entry is null.
void globalRemove(void *, wl_registry *, uint32_t) { }

const wl_registry_listener registryListener = { global, globalRemove };

void syncDone(void *data, wl_callback *callback, uint32_t)
{
    static_cast<Request *>(data)->synced = true;
    wl_callback_destroy(callback);
}

const wl_callback_listener syncListener = { syncDone };

void tokenDone(void *data, xdg_activation_token_v1 *, const char *token)
{
    auto *request = static_cast<Request *>(data);
    // Copied, since the string lives only as long as the event.
    request->value = token;
    request->done = true;
}

const xdg_activation_token_v1_listener tokenListener = { tokenDone };

// Dispatches the request's queue until `finished` says so or the deadline
// passes. The toolkit reads the same connection on its own thread; the
// library's prepare-read protocol lets both read without losing an event,
// and the toolkit's events wait in its own queue.
template<typename Finished>
bool dispatchUntil(wl_display *display, Request &request, Finished finished,
                   const QDeadlineTimer &deadline)
{
    while (!finished()) {
        if (wl_display_dispatch_queue_pending(display, request.queue) < 0)
            return false;
        if (finished())
            break;
        // Preparing fails while events wait undispatched on this queue, so they are run first.
        // Once it succeeds, a read or a cancel must follow, or other reading threads would be left
        // waiting.
        while (wl_display_prepare_read_queue(display, request.queue) != 0) {
            if (wl_display_dispatch_queue_pending(display, request.queue) < 0)
                return false;
        }
        if (finished()) {
            wl_display_cancel_read(display);
            break;
        }
        // Requests are only buffered until now; without the flush the compositor might never see
        // the question being waited on.
        wl_display_flush(display);
        pollfd descriptor { wl_display_get_fd(display), POLLIN, 0 };
        const int ready = ::poll(&descriptor, 1, int(deadline.remainingTime()));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        if (wl_display_read_events(display) < 0)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<LaunchAnnouncer> XdgActivation::create(QWidget *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *display = native
            ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
            : nullptr;
    if (!display)
        return nullptr;
    return std::unique_ptr<LaunchAnnouncer>(new XdgActivation(window, display));
}

XdgActivation::XdgActivation(QWidget *announcingWindow, wl_display *waylandDisplay)
    : window(announcingWindow), display(waylandDisplay)
{
}

std::pair<QString, QByteArray> XdgActivation::announce(const QString &)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!native || !handle)
        return {};
    // One deadline spans both waits: if the registry takes 200 ms, 300 ms are left for the token.
    const QDeadlineTimer deadline(tokenWaitMs);

    Request request;
    request.queue = wl_display_create_queue(display);
    request.wrapper = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    if (!request.queue || !request.wrapper)
        return {};
    // Has to come before the registry is requested: new objects take over the wrapper's queue at
    // creation.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(request.wrapper), request.queue);
    request.registry = wl_display_get_registry(request.wrapper);
    wl_registry_add_listener(request.registry, &registryListener, &request);
    // The compositor answers in order, so once this callback fires the globals have been
    // announced, and a null activation means there is none to bind.
    wl_callback_add_listener(wl_display_sync(request.wrapper), &syncListener, &request);
    // A compositor without the protocol: a start without a token.
    if (!dispatchUntil(
                display, request, [&] { return request.synced; }, deadline)
        || !request.activation)
        return {};

    request.token = xdg_activation_v1_get_activation_token(request.activation);
    xdg_activation_token_v1_add_listener(request.token, &tokenListener, &request);
    // The serial and seat of the click or key press: the compositor grants
    // the focus only for a start the user asked for just now.
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    const auto serial = uint32_t(quintptr(native->nativeResourceForIntegration("serial")));
    if (seat)
        xdg_activation_token_v1_set_serial(request.token, serial, seat);
    if (auto *surface =
                static_cast<wl_surface *>(native->nativeResourceForWindow("surface", handle)))
        xdg_activation_token_v1_set_surface(request.token, surface);
    // Serial and surface have to be set before the commit, which ends the token's setup and asks
    // for the answer.
    xdg_activation_token_v1_commit(request.token);
    if (!dispatchUntil(
                display, request, [&] { return request.done; }, deadline)
        || request.value.isEmpty())
        return {};
    return { QStringLiteral("XDG_ACTIVATION_TOKEN"), request.value };
}
