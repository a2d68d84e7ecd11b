// Stands in for a member application of the suite, so that the launcher can
// be tried end to end: a small window that says which member it is.

#include "membername.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString name = memberName();
    QApplication::setApplicationName(name);

    QLabel window;
    window.setWindowTitle(name);
    window.setText(QStringLiteral("<h2>%1</h2><p>This is a placeholder for the %1 "
                                  "member application.</p>")
                           .arg(name.toHtmlEscaped()));
    window.setTextFormat(Qt::RichText);
    window.setAlignment(Qt::AlignCenter);
    window.setMargin(24);
    window.resize(380, 160);
    window.show();

    // On Wayland the toolkit presents the launcher's activation token only
    // when the window asks to be activated, and only once it is on screen
    // does the compositor take it.
    QTimer exposed;
    QObject::connect(&exposed, &QTimer::timeout, &window, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        exposed.stop();
        window.activateWindow();
    });
    exposed.start(20);
    return app.exec();
}
