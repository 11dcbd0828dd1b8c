#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""cover_window.py WINDOW-ID: lays a white window over the given one for a
moment and takes it away again, as another program's window would pass
over it. The covered part is then the program's to paint again: the X
server keeps nothing of it. Uses libX11 through ctypes only.
"""
import ctypes
import sys
import time


def main(window):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XWhitePixel.restype = ctypes.c_ulong
    x11.XWhitePixel.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_ulong)]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x11.XMapRaised.argtypes = x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    root = x11.XDefaultRootWindow(display)
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
    white = x11.XWhitePixel(display, 0)
    cover = x11.XCreateSimpleWindow(display, root, x.value, y.value, 640, 480, 0, white, white)
    x11.XMapRaised(display, cover)
    x11.XSync(display, 0)
    time.sleep(0.5)
    x11.XDestroyWindow(display, cover)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(int(sys.argv[1], 0))
