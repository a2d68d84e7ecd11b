#include "windowpreview.h"

#include "mainwindow.h"
#include "pointerevents.h"
#include "previewpngwriter.h"
#include "productlayout.h"
#include "qimagebutton.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QSaveFile>

#include <cerrno>

namespace {

struct ButtonName
{
    const char *objectName;
    const char *stateName;
};

const ButtonName buttons[] = {
    { ProductLayout::Place::dvdButton, "dvd" },
    { ProductLayout::Place::videoButton, "video" },
    { ProductLayout::Place::purchaseButton, "purchase" },
    { ProductLayout::Place::homepageButton, "homepage" },
};

QImage grabbed(QWidget &window)
{
    return window.grab().toImage();
}

QString stateName(const char *prefix, const ButtonName &button)
{
    return QLatin1String(prefix) + QLatin1Char('-') + QLatin1String(button.stateName);
}

// The first Tab focuses the first application's button.
QString focusStateName()
{
    return stateName("focus", buttons[0]);
}

} // namespace

QList<WindowPreview::State> WindowPreview::render(const QString &productDirectory,
                                                  const QStringList &uiLanguages)
{
    return render(productDirectory, uiLanguages, stateNames());
}

QList<WindowPreview::State> WindowPreview::render(const QString &productDirectory,
                                                  const QStringList &uiLanguages,
                                                  const QStringList &names)
{
    return render(Product::read(productDirectory, uiLanguages), names);
}

QList<WindowPreview::State> WindowPreview::render(const Product &product, const QStringList &names)
{
    QList<State> states;
    // Each state from a freshly built window, so nothing of one state (the
    // description of a hovered button) shows in the next; the product is
    // read once for them all.
    if (names.contains(QLatin1String("start"))) {
        MainWindow window(product);
        states.append({ QStringLiteral("start"), grabbed(window) });
    }
    for (const char *prefix : { "hover", "pressed" }) {
        for (const ButtonName &name : buttons) {
            if (!names.contains(stateName(prefix, name)))
                continue;
            MainWindow window(product);
            auto *button = window.findChild<QImageButton *>(QLatin1String(name.objectName));
            if (!button)
                continue;
            // As the pointer does: the button marks itself hovered and the
            // window describes an application button.
            if (qstrcmp(prefix, "hover") == 0) {
                sendPointerEnter(button);
            } else {
                // Pressed with the pointer on it, as a click holds it.
                sendPointerEnter(button);
                button->setDown(true);
            }
            states.append({ stateName(prefix, name), grabbed(window) });
            button->setDown(false);
            sendPointerLeave(button);
        }
    }
    if (names.contains(focusStateName())) {
        // The first Tab, as a keyboard user gives it: focus only reaches a
        // button of an active window.
        MainWindow window(product);
        window.show();
        window.activateWindow();
        const QDeadlineTimer deadline(5000);
        while (!window.isActiveWindow() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(&window, &tab);
        states.append({ focusStateName(), grabbed(window) });
    }
    return states;
}

QStringList WindowPreview::stateNames()
{
    QStringList names = { QStringLiteral("start") };
    for (const char *prefix : { "hover", "pressed" }) {
        for (const ButtonName &name : buttons)
            names.append(stateName(prefix, name));
    }
    names.append(focusStateName());
    return names;
}

QStringList WindowPreview::statesShowing(const char *button, ProductLayout::PictureRole role)
{
    using ProductLayout::PictureRole;
    if (role == PictureRole::Painted || role == PictureRole::ButtonNormal)
        return stateNames();
    QStringList names;
    for (const ButtonName &name : buttons) {
        if (qstrcmp(name.objectName, button) != 0)
            continue;
        if (role == PictureRole::ButtonPressed) {
            names.append(stateName("pressed", name));
        } else {
            // Focus shows the hover picture too.
            names.append(stateName("hover", name));
            if (&name == &buttons[0])
                names.append(focusStateName());
        }
    }
    return names;
}

QImage WindowPreview::contactSheet(const QList<State> &states)
{
    if (states.isEmpty())
        return QImage();
    const QSize cell = states.first().picture.deviceIndependentSize().toSize();
    const int caption = 24;
    const int gap = 8;
    const int columns = 3;
    const int rows = int((states.size() + columns - 1) / columns);
    QImage sheet(columns * (cell.width() + gap) + gap, rows * (cell.height() + caption + gap) + gap,
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < states.size(); ++i) {
        const int x = gap + int(i % columns) * (cell.width() + gap);
        const int y = gap + int(i / columns) * (cell.height() + caption + gap);
        painter.drawText(QRect(x, y, cell.width(), caption), Qt::AlignLeft | Qt::AlignVCenter,
                         states.at(i).name);
        painter.drawImage(QRect(QPoint(x, y + caption), cell), states.at(i).picture);
    }
    return sheet;
}

bool WindowPreview::write(const QList<State> &states, const QString &outputDirectory,
                          const QString &suffix, QString *error)
{
    for (const State &state : states) {
        const QString file =
                outputDirectory + QLatin1Char('/') + state.name + suffix + QLatin1String(".png");
        // Written beside and renamed into place.
        QSaveFile saved(file);
        errno = 0;
        // Flushed first: commit() takes a buffer that could not be written
        // for a file written in full, and renames an empty file into place.
        if (!saved.open(QIODevice::WriteOnly) || !PreviewPngWriter::write(state.picture, &saved)
            || !saved.flush() || !saved.commit()) {
            // The system's reason ("No space left on device") where the file
            // has none of its own.
            const int reason = errno;
            *error =
                    QStringLiteral("cannot write %1: %2")
                            .arg(file, reason != 0 ? qt_error_string(reason) : saved.errorString());
            return false;
        }
    }
    return true;
}
