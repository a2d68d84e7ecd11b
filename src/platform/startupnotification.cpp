#include "startupnotification.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The root window the window is on and that screen's number.
bool rootOf(xcb_connection_t *connection, xcb_window_t window, xcb_window_t *root, int *screen)
{
    xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return false;
    *root = tree->root;
    std::free(tree);
    int number = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++number) {
        if (it.data->root == *root) {
            *screen = number;
            return true;
        }
    }
    return false;
}

// The desktop (workspace) the window manager shows, when it says.
QString currentDesktop(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t atom = internAtom(connection, "_NET_CURRENT_DESKTOP");
    if (atom == XCB_ATOM_NONE)
        return QString();
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
    QString desktop;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        desktop = QString::number(*static_cast<const uint32_t *>(xcb_get_property_value(reply)));
    std::free(reply);
    return desktop;
}

// The server time of the latest user input, which the started program's
// window manager compares with other user activity before giving it the focus.
quint32 userTime(QWidget *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = window->screen();
    return native && screen
            ? quint32(quintptr(native->nativeResourceForScreen("appusertime", screen)))
            : 0;
}

} // namespace

std::unique_ptr<LaunchAnnouncer> StartupNotification::create(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::unique_ptr<LaunchAnnouncer>(new StartupNotification(window, x11->connection()));
}

StartupNotification::StartupNotification(QWidget *announcingWindow, xcb_connection_t *xcbConnection)
    : window(announcingWindow),
      connection(xcbConnection),
      beginAtom(internAtom(connection, "_NET_STARTUP_INFO_BEGIN")),
      moreAtom(internAtom(connection, "_NET_STARTUP_INFO"))
{
    if (window)
        window->installEventFilter(this);
    // No sequence of ours outlives the launcher, whose window may live to
    // the end of the process.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &StartupNotification::endAll);
}

StartupNotification::~StartupNotification()
{
    endAll();
}

void StartupNotification::endAll()
{
    const QList<QByteArray> left = running;
    for (const QByteArray &id : left)
        end(id);
}

QByteArray StartupNotification::message(const QByteArray &type,
                                        const QList<std::pair<QByteArray, QString>> &fields)
{
    QByteArray text = type + ':';
    for (const auto &[key, value] : fields) {
        QByteArray bytes = value.toUtf8();
        if (bytes.contains(' ') || bytes.contains('"') || bytes.contains('\\') || bytes.isEmpty()) {
            bytes.replace('\\', "\\\\").replace('"', "\\\"");
            bytes = '"' + bytes + '"';
        }
        text += ' ' + key + '=' + bytes;
    }
    return text;
}

std::pair<QString, QByteArray> StartupNotification::announce(const QString &name)
{
    if (!window)
        return {};
    int screen = 0;
    if (!rootOf(connection, xcb_window_t(window->winId()), &root, &screen))
        return {};

    static int sequence = 0;
    const QByteArray id = QStringLiteral("%1-%2-%3_TIME%4")
                                  .arg(QCoreApplication::applicationName())
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(++sequence)
                                  .arg(userTime(window))
                                  .toUtf8()
                                  .replace(' ', '_');
    QList<std::pair<QByteArray, QString>> fields {
        { "ID", QString::fromUtf8(id) },
        { "NAME", name },
        { "SCREEN", QString::number(screen) },
    };
    const QString desktop = currentDesktop(connection, root);
    if (!desktop.isEmpty())
        fields.append({ "DESKTOP", desktop });
    send(message("new", fields));

    running.append(id);
    showBusy(true);
    QTimer::singleShot(LaunchFeedback::startTimeoutMs, this, [this, id] { end(id); });
    return { QStringLiteral("DESKTOP_STARTUP_ID"), id };
}

void StartupNotification::end(const QByteArray &id)
{
    if (!running.removeOne(id))
        return;
    // A second "remove:" after the program's own is ignored by those who
    // watch; a sequence never ended would keep its busy pointer.
    send(message("remove", { { "ID", QString::fromUtf8(id) } }));
    if (running.isEmpty())
        showBusy(false);
}

void StartupNotification::send(const QByteArray &text)
{
    if (beginAtom == XCB_ATOM_NONE || moreAtom == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return;

    // The messages name a window of the sender's own, which tells one
    // sender's pieces from another's; it lives as long as the message.
    const xcb_window_t sender = xcb_generate_id(connection);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);

    // Twenty bytes a message, the text's terminating zero included.
    const QByteArray bytes = text + '\0';
    for (qsizetype offset = 0; offset < bytes.size(); offset += 20) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = offset == 0 ? beginAtom : moreAtom;
        std::memcpy(event.data.data8, bytes.constData() + offset,
                    size_t(qMin<qsizetype>(20, bytes.size() - offset)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_destroy_window(connection, sender);
    xcb_flush(connection);
}

void StartupNotification::showBusy(bool busy)
{
    if (!window || busy == busyShown)
        return;
    busyShown = busy;
    if (busy)
        window->setCursor(Qt::BusyCursor);
    else
        window->unsetCursor();
}

bool StartupNotification::eventFilter(QObject *watched, QEvent *event)
{
    // The started program's window took the focus: it has come up, and the
    // pointer over the launcher need not say "starting" any longer.
    if (watched == window && event->type() == QEvent::WindowDeactivate)
        showBusy(false);
    return QObject::eventFilter(watched, event);
}
