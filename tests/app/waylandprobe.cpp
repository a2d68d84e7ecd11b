// The launcher's window from the folder this probe was copied into, shown as
// the program shows it. Once the window is on screen and has painted, prints
// one JSON line with what the display got: the platform, the window's size
// and title, and a pixel of the buffer it painted for the compositor. Then
// it closes the window as a compositor's close request does and ends with
// the event loop's exit status, like the program. Exit 3 if the window was
// not painted within the time limit.
#include "mainwindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

class PaintSpy : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The pixel at point of the window's back buffer: what was last handed to
// the compositor. Null for a backing store that is no image.
QJsonValue bufferPixel(QWidget &window, QPoint point)
{
    QBackingStore *store = window.backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QJsonValue();
    const QImage *buffer = static_cast<const QImage *>(device);
    const QPoint pixel = point * buffer->devicePixelRatio();
    if (!buffer->rect().contains(pixel))
        return QJsonValue();
    return QColor(buffer->pixel(pixel)).name(QColor::HexArgb);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    PaintSpy spy;
    window.installEventFilter(&spy);
    window.show();

    const QDeadlineTimer deadline(30000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "wayland-probe: the window was not painted in time\n");
            QCoreApplication::exit(3);
            return;
        }
        QWindow *handle = window.windowHandle();
        if (!spy.painted || !handle || !handle->isExposed())
            return;
        poll.stop();
        const QJsonObject report {
            { QStringLiteral("platform"), QGuiApplication::platformName() },
            { QStringLiteral("width"), handle->width() },
            { QStringLiteral("height"), handle->height() },
            { QStringLiteral("title"), handle->title() },
            { QStringLiteral("pixel"), bufferPixel(window, QPoint(250, 330)) },
        };
        std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        handle->close();
    });
    poll.start(50);
    return app.exec();
}
