#!/usr/bin/env python3
"""Starts a program on the current X display, waits until its window is
mapped with the expected caption, closes it the way a window manager's close
button does (a WM_DELETE_WINDOW message) and reports the program's exit code.

Usage: x11_show_and_close.py CAPTION PROGRAM [ARG...]
Exit status: the program's own exit code once it ended after the close
request; 124 when the window never came up or the program did not end in
time; 125 when the display cannot be opened.

Talks to libX11 through ctypes so that the check needs nothing beyond Python
and the X library that the program itself links.
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

WINDOW_TIMEOUT_S = 15
EXIT_TIMEOUT_S = 10

Window = ctypes.c_ulong
Atom = ctypes.c_ulong
IS_VIEWABLE = 2
CLIENT_MESSAGE = 33
ANY_PROPERTY_TYPE = 0
SUCCESS = 0


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", Window),
        ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
        ("window", Window), ("message_type", Atom), ("format", ctypes.c_int),
        ("l", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    # Xlib pads every event to 24 longs.
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def load_xlib():
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = Window
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = Atom
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XQueryTree.argtypes = [
        ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
        ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
    xlib.XGetWindowAttributes.argtypes = [
        ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
    xlib.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
        Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_void_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XSendEvent.argtypes = [
        ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def property_bytes(xlib, dpy, window, name):
    """The raw value of a window property, or None when it is not set."""
    actual_type, actual_format = Atom(), ctypes.c_int()
    count, remaining, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    status = xlib.XGetWindowProperty(
        dpy, window, xlib.XInternAtom(dpy, name, 0), 0, 1024, 0, ANY_PROPERTY_TYPE,
        ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(count),
        ctypes.byref(remaining), ctypes.byref(data))
    if status != SUCCESS or not data.value:
        return None
    # Format 32 items are stored as C longs on the client side.
    item_size = {8: 1, 16: 2, 32: ctypes.sizeof(ctypes.c_long)}[actual_format.value]
    value = ctypes.string_at(data.value, count.value * item_size)
    xlib.XFree(data)
    return value


def top_level_windows(xlib, dpy):
    root, parent = Window(), Window()
    children, count = ctypes.POINTER(Window)(), ctypes.c_uint()
    if not xlib.XQueryTree(dpy, xlib.XDefaultRootWindow(dpy), ctypes.byref(root),
                           ctypes.byref(parent), ctypes.byref(children),
                           ctypes.byref(count)):
        return []
    windows = [children[i] for i in range(count.value)]
    if children:
        xlib.XFree(children)
    return windows


def is_viewable(xlib, dpy, window):
    attributes = XWindowAttributes()
    return (xlib.XGetWindowAttributes(dpy, window, ctypes.byref(attributes))
            and attributes.map_state == IS_VIEWABLE)


def find_window(xlib, dpy, pid, caption):
    """The program's mapped window with the caption, or None."""
    for window in top_level_windows(xlib, dpy):
        pid_value = property_bytes(xlib, dpy, window, b"_NET_WM_PID")
        if pid_value is None or ctypes.c_long.from_buffer_copy(pid_value).value != pid:
            continue
        name = property_bytes(xlib, dpy, window, b"_NET_WM_NAME") or b""
        if name.decode("utf-8", "replace") == caption and is_viewable(xlib, dpy, window):
            return window
    return None


def request_close(xlib, dpy, window):
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.l[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.xclient.l[1] = 0  # CurrentTime
    xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    xlib.XSync(dpy, 0)


def wait_for_window(xlib, dpy, program, caption):
    deadline = time.monotonic() + WINDOW_TIMEOUT_S
    while time.monotonic() < deadline and program.poll() is None:
        window = find_window(xlib, dpy, program.pid, caption)
        if window is not None:
            return window
        time.sleep(0.1)
    return None


def exit_status(returncode):
    """The program's exit code as a shell reports it, 128 + N for signal N."""
    return 128 - returncode if returncode < 0 else returncode


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    caption, command = argv[1], argv[2:]
    xlib = load_xlib()
    dpy = xlib.XOpenDisplay(os.environ.get("DISPLAY", "").encode() or None)
    if not dpy:
        print("cannot open the X display", file=sys.stderr)
        return 125
    # The window must come up on this X display, whatever platform the
    # caller's environment names (QT_QPA_PLATFORM=offscreen is common on
    # headless machines).
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen(command, env=environment)
    try:
        window = wait_for_window(xlib, dpy, program, caption)
        if window is None:
            if program.poll() is not None:
                print(f"program ended with {program.returncode} before its window "
                      f"'{caption}' was shown", file=sys.stderr)
                return exit_status(program.returncode) or 124
            print(f"no window '{caption}' within {WINDOW_TIMEOUT_S} s", file=sys.stderr)
            return 124
        print(f"window '{caption}' is shown; asking it to close")
        request_close(xlib, dpy, window)
        try:
            return exit_status(program.wait(timeout=EXIT_TIMEOUT_S))
        except subprocess.TimeoutExpired:
            print(f"program still running {EXIT_TIMEOUT_S} s after the close request",
                  file=sys.stderr)
            return 124
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        xlib.XCloseDisplay(dpy)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
