# SPDX-License-Identifier: GPL-2.0-or-later
"""Reading a window's pixels back from the X server in a tight loop, for the
latency tools in bench/. Uses libX11 (and libXtst for keys) through ctypes
only."""
import ctypes
import sys

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
REVERT_TO_PARENT = 2
CURRENT_TIME = 0


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as they are read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


def x11():
    """libX11 with the signatures of the calls used here."""
    lib = ctypes.CDLL("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XGetImage.restype = ctypes.POINTER(XImage)
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XGetSubImage.restype = ctypes.POINTER(XImage)
    lib.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                                 ctypes.c_int, ctypes.c_int]
    lib.XStringToKeysym.restype = ctypes.c_ulong
    lib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    lib.XKeysymToKeycode.restype = ctypes.c_ubyte
    lib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    return lib


def open_display(lib):
    display = lib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return display


class Region:
    """A rectangle of the window in window pixels; read() gives its bytes."""

    def __init__(self, lib, display, window, x, y, width, height):
        self.args = (display, window, x, y, width, height, ALL_PLANES, Z_PIXMAP)
        self.lib = lib
        self.image = lib.XGetImage(*self.args)
        if not self.image:
            sys.exit("cannot read the window")
        self.size = self.image.contents.bytes_per_line * height

    def read(self):
        self.lib.XGetSubImage(*self.args, self.image, 0, 0)
        return ctypes.string_at(self.image.contents.data, self.size)
