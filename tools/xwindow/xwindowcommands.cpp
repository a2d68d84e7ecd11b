// Qt first: Xlib defines macros (Status, Bool) that clash with Qt headers.
#include <QImage>
#include <QString>

#include "xwindowcommands.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Xlib's default handler ends the process on any protocol error; a helper
// should report a vanished window instead.
int lastErrorCode = 0;

// Keeps only the code, because an Xlib error handler must not send requests on the display;
// checkErrors turns it into text later. If several errors arrive before that check, the last one
// wins.
int recordError(Display *, XErrorEvent *event)
{
    lastErrorCode = event->error_code;
    return 0;
}

bool checkErrors(Display *display, const char *what)
{
    // Requests are buffered and their errors arrive later, so this round trip lets recordError see
    // the errors of earlier requests before the code is read.
    XSync(display, False);
    if (lastErrorCode == 0)
        return true;
    char message[256];
    XGetErrorText(display, lastErrorCode, message, sizeof message);
    std::fprintf(stderr, "suite-xwindow: %s: %s\n", what, message);
    // Cleared so that the next check reports only newer errors.
    lastErrorCode = 0;
    return false;
}

// Counts the zero bits below the lowest set bit: 0xff00 gives 8. An empty mask gives 0 instead of
// looping forever.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a channel of any depth to 0..255.
int channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask would make max 0 and the division below fail.
    if (mask == 0)
        return 0;
    const int shift = shiftOf(mask);
    const unsigned long max = mask >> shift;
    // Multiplies before dividing, since integer division first would turn values below max into 0.
    // For mask 0x7e0 the shift is 5 and max is 63, so a field of 32 becomes 8160 / 63 = 129.
    return int(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

namespace XWindowCommands {

bool ParseWindowId(const char *text, Window &window)
{
    if (text == nullptr || *text == '\0')
        return false;
    errno = 0;
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    // The end check refuses trailing text such as "12ab". A leading minus needs its own test
    // because strtoull accepts it and wraps the value. Zero is None in X, not a window.
    if (errno != 0 || *end != '\0' || value == 0 || text[0] == '-')
        return false;
    window = Window(value);
    return true;
}

int Grab(Display *display, Window window, const std::string &file)
{
    // Must precede the first request that names the window, or a stale id would end the process.
    XSetErrorHandler(recordError);
    XWindowAttributes attributes {};
    const Status haveAttributes = XGetWindowAttributes(display, window, &attributes);
    if (!checkErrors(display, "cannot read the window's attributes") || !haveAttributes)
        return 1;
    // XGetImage fails with BadMatch on a window that is not viewable, so this gives a clearer
    // message.
    if (attributes.map_state != IsViewable) {
        std::fprintf(stderr, "suite-xwindow: window 0x%lx is not viewable\n", window);
        return 1;
    }

    XImage *image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!checkErrors(display, "cannot read the window's image") || image == nullptr) {
        if (image != nullptr)
            XDestroyImage(image);
        return 1;
    }

    QImage result(image->width, image->height, QImage::Format_RGB32);
    for (int y = 0; y < image->height; ++y) {
        // Format_RGB32 holds 32 bits per pixel, which is what allows the row to be written as
        // QRgb.
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                           channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);

    if (!result.save(QString::fromLocal8Bit(file.c_str()), "PNG")) {
        std::fprintf(stderr, "suite-xwindow: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}

int Close(Display *display, Window window)
{
    XSetErrorHandler(recordError);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    // A window manager sends the message only to a client that asked for it.
    Atom *supported = nullptr;
    int count = 0;
    const Status haveProtocols = XGetWMProtocols(display, window, &supported, &count);
    if (!checkErrors(display, "cannot read the window's protocols"))
        return 1;
    bool acceptsDelete = false;
    // When the property could not be read, haveProtocols is 0, the loop is skipped and the window
    // counts as not accepting the message.
    for (int i = 0; haveProtocols && i < count; ++i)
        acceptsDelete = acceptsDelete || supported[i] == deleteWindow;
    if (supported != nullptr)
        XFree(supported);
    if (!acceptsDelete) {
        std::fprintf(stderr, "suite-xwindow: window 0x%lx does not take WM_DELETE_WINDOW\n",
                     window);
        return 1;
    }

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    // Format 32 selects data.l, whose items are long even where long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    // Success means the server took the request; the client may still keep its window open.
    return checkErrors(display, "cannot send the close message") ? 0 : 1;
}

} // namespace XWindowCommands
