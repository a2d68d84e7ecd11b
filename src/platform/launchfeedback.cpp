#include "launchfeedback.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef SUITE_HAVE_XCB
#    include "startupnotification.h"
#endif
#ifdef SUITE_HAVE_WAYLAND
#    include "xdgactivation.h"
#endif

namespace {

const QString startupIdVariable = QStringLiteral("DESKTOP_STARTUP_ID");
const QString activationTokenVariable = QStringLiteral("XDG_ACTIVATION_TOKEN");

} // namespace

LaunchAnnouncer::~LaunchAnnouncer() = default;

LaunchFeedback::LaunchFeedback(QWidget *announcingWindow) : window(announcingWindow) { }

LaunchFeedback::~LaunchFeedback() = default;

QProcessEnvironment LaunchFeedback::announce(const QString &name)
{
    // Chosen at the first start, when the platform is surely up.
    if (!platformChecked) {
        platformChecked = true;
        const QString platform = QGuiApplication::platformName();
#ifdef SUITE_HAVE_XCB
        if (platform == QLatin1String("xcb"))
            announcer = StartupNotification::create(window);
#endif
#ifdef SUITE_HAVE_WAYLAND
        if (platform.startsWith(QLatin1String("wayland")))
            announcer = XdgActivation::create(window);
#endif
    }

    // What the launcher was started with belongs to its own start: passed on,
    // it would end that sequence again or present a used token.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(startupIdVariable);
    environment.remove(activationTokenVariable);
    if (announcer) {
        const auto [variable, value] = announcer->announce(name);
        if (!variable.isEmpty())
            environment.insert(variable, QString::fromUtf8(value));
    }
    return environment;
}
