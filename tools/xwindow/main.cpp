/*
 * Runs one of two window commands, chosen by the first argument together with an exact argument
 * count; other input prints the usage text. Both commands pass through one helper, which parses
 * the window id, opens the display, calls the command and closes the display again. The exit
 * status is 2 for bad usage or a bad id, 1 for a later failure and 0 for success.
 */
#include "xwindowcommands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int UsageError = 2;

int usage()
{
    std::fputs("usage: suite-xwindow grab <window-id> <file.png>\n"
               "       suite-xwindow close <window-id>\n"
               "A window id is decimal or hexadecimal with 0x; the display is $DISPLAY.\n",
               stderr);
    return UsageError;
}

int withDisplay(const char *windowText, int (*command)(Display *, Window, const char *),
                const char *argument)
{
    Window window = 0;
    if (!XWindowCommands::ParseWindowId(windowText, window)) {
        std::fprintf(stderr, "suite-xwindow: bad window id \"%s\"\n", windowText);
        return UsageError;
    }
    // A null name makes Xlib read $DISPLAY.
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "suite-xwindow: cannot open display \"%s\"\n", XDisplayName(nullptr));
        return 1;
    }
    const int status = command(display, window, argument);
    XCloseDisplay(display);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "grab" && argc == 4) {
        // Lambdas without captures convert to the plain function pointer that withDisplay takes.
        return withDisplay(
                argv[2],
                [](Display *d, Window w, const char *file) {
                    return XWindowCommands::Grab(d, w, file);
                },
                argv[3]);
    }
    if (command == "close" && argc == 3) {
        return withDisplay(
                argv[2],
                [](Display *d, Window w, const char *) { return XWindowCommands::Close(d, w); },
                nullptr);
    }
    return usage();
}
