#!/usr/bin/python3
# A small assistive-technology client, run by tst_screenreader inside a
# private D-Bus session on a private X server: starts the accessibility bus
# and the launcher, reads the launcher's window as a screen reader does on
# the accessibility bus, moves the focus, presses the Purchase button through
# its action, and prints what it found as one JSON object. Every wait is
# bounded; it ends what it started.
#
# Usage: screenreader-client.py LAUNCHER OPENER_LOG FOCUS_BUTTON
import json
import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

WAIT_SECONDS = 15


def wait_until(condition, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return None


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


def bus_has_owner(name):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameHasOwner",
                          GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                          Gio.DBusCallFlags.NONE, 2000, None)
    return reply.unpack()[0]


def descendants(accessible, depth=0):
    if accessible is None or depth > 20:
        return
    yield accessible
    for index in range(accessible.childCount):
        yield from descendants(accessible.getChildAtIndex(index), depth + 1)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name:
            return application
    return None


def pump_events(seconds, done):
    """Runs the event loop until done() or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not done():
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def read_window(report, launcher_pid, focus_name):
    application = wait_until(lambda: find_application("suite-launcher"))
    if application is None:
        report["problem"] = "the launcher did not appear on the accessibility bus"
        return
    report["application"] = application.name

    frames = [a for a in descendants(application) if a.getRole() == pyatspi.ROLE_FRAME]
    report["window"] = frames[0].name if frames else None
    buttons = {}
    for accessible in descendants(application):
        if accessible.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            buttons[accessible.name] = accessible
    report["buttons"] = sorted(buttons)
    report["descriptions"] = {name: button.description for name, button in buttons.items()}

    # The window must be the active one for focus to move: there is no
    # window manager to make it so.
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                            str(launcher_pid)], capture_output=True, text=True,
                           timeout=WAIT_SECONDS)
    window_ids = found.stdout.split()
    if window_ids:
        subprocess.run(["xdotool", "windowfocus", "--sync", window_ids[0]],
                       timeout=WAIT_SECONDS, check=False)

    # What a screen reader hears when the focus reaches the named button: the
    # focus event, and the description label's new text.
    heard = {"focused": [], "names": []}

    def listen(event):
        if event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
            heard["focused"].append(event.source.name)
        elif event.type.startswith("object:property-change:accessible-name"):
            if event.source.getRole() == pyatspi.ROLE_LABEL:
                heard["names"].append(event.source.name)

    pyatspi.Registry.registerEventListener(
        listen, "object:state-changed:focused", "object:property-change:accessible-name")
    # Give the toolkit time to learn that someone listens.
    pump_events(1, lambda: False)
    target = buttons.get(focus_name)
    if target is not None:
        target.queryComponent().grabFocus()
        pump_events(WAIT_SECONDS, lambda: heard["focused"] and heard["names"])
    pyatspi.Registry.deregisterEventListener(
        listen, "object:state-changed:focused", "object:property-change:accessible-name")
    report["heard"] = heard

    purchase = buttons.get("Purchase")
    if purchase is None:
        return
    action = purchase.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    report["purchaseActions"] = names
    for index, name in enumerate(names):
        if name.lower() == "press":
            report["pressed"] = bool(action.doAction(index))
            break


def main():
    launcher_path, opener_log, focus_name = sys.argv[1:4]
    report = {}
    bus_launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    launcher = None
    try:
        if not wait_until(lambda: bus_has_owner("org.a11y.Bus")):
            report["problem"] = "the accessibility bus did not start"
            return report
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        launcher = subprocess.Popen([launcher_path], env=environment, stdin=subprocess.DEVNULL)
        read_window(report, launcher.pid, focus_name)
        if report.get("pressed"):
            # The launcher hands the address on; wait until it arrived.
            report["opened"] = bool(wait_until(
                lambda: os.path.exists(opener_log) and os.path.getsize(opener_log) > 0))
        return report
    finally:
        if launcher is not None:
            stop(launcher)
        stop(bus_launcher)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    print(json.dumps(main()), flush=True)
