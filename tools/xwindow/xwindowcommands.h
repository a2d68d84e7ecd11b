#ifndef XWINDOWCOMMANDS_H
#define XWINDOWCOMMANDS_H

#include <X11/Xlib.h>

#include <string>

// The commands of suite-xwindow. Each returns a process exit status and
// writes its own error message to standard error.
namespace XWindowCommands {

// Parses a window id in decimal or with a 0x prefix in hexadecimal.
bool ParseWindowId(const char *text, Window &window);

// Saves the window's contents as a PNG file.
int Grab(Display *display, Window window, const std::string &file);

// Asks the window's client to close it, as a window manager does.
int Close(Display *display, Window window);

} // namespace XWindowCommands

#endif // XWINDOWCOMMANDS_H
