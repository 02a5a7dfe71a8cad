#!/usr/bin/env python3
"""Start-up figures of the program under an X server that is already running
($DISPLAY), on a fixed day (15 August 2024, through libfaketime): the time
from process start to the first presented frame (the window's fill colour on
the screen), to the full window (the feasts panel's first line drawn: the
last drawing of the first loop pass), the time until the program has started
up, handled a close request sent at that first frame and ended, and the
resident memory once start-up is done.

Usage: startup_bench.py PROGRAM USER RUNS"""
import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import time

FILL = (159, 155, 116)   # the main window's first clear
PANEL_INK = (67, 67, 67)  # the feasts panel's text
# The first line of the feasts panel on the screen: the window of 1280 x 760
# centred on a 1920 x 1080 screen, the panel's text box from (551, 260).
FEASTS_LINE = (320 + 552, 160 + 261, 300, 24)
DAY = "2024-08-15 10:00:00"


class Xlib:
    def __init__(self):
        x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage = None
        x.XFree.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the display")
        self.root = x.XDefaultRootWindow(self.display)

    def pixel(self, px, py):
        image = self.x.XGetImage(self.display, self.root, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        value = self.x.XGetPixel(image, 0, 0)
        # XDestroyImage is a macro; the image's data and struct are two blocks.
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        self.x.XFree(data)
        self.x.XFree(image)
        return ((value >> 16) & 255, (value >> 8) & 255, value & 255)

    def region_has(self, box, rgb):
        """Whether a pixel of colour rgb lies in the box (x, y, w, h)."""
        px, py, w, h = box
        image = self.x.XGetImage(self.display, self.root, px, py, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        per_line = ctypes.cast(image + 44, ctypes.POINTER(ctypes.c_int))[0]
        pixels = ctypes.string_at(data, per_line * h)
        self.x.XFree(data)
        self.x.XFree(image)
        wanted = bytes((rgb[2], rgb[1], rgb[0]))   # 32-bit pixels, blue first
        at = pixels.find(wanted)
        while at >= 0:
            if at % 4 == 0:
                return True
            at = pixels.find(wanted, at + 1)
        return False


def fixed_day_env():
    library = subprocess.run(["sh", "-c", "ls /usr/lib/*/faketime/libfaketime.so.1"], capture_output=True,
                             text=True).stdout.split()
    if not library:
        sys.exit("libfaketime is missing (Debian's faketime)")
    target = int(subprocess.run(["date", "-d", DAY, "+%s"], capture_output=True, text=True).stdout)
    return [f"LD_PRELOAD={library[0]}", f"FAKETIME={target - int(time.time()):+d}", "FAKETIME_DONT_FAKE_MONOTONIC=1"]


def start(program, user):
    cmd = ["setpriv", f"--reuid={user}", f"--regid={user}", "--init-groups",
           "env", "-i", f"DISPLAY={os.environ['DISPLAY']}", "LANG=el_GR.UTF-8", "PATH=/usr/bin:/bin",
           *fixed_day_env(), program]
    return subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait_first_frame(x, proc, t0):
    while proc.poll() is None:
        if x.pixel(960, 540) == FILL:
            return time.perf_counter() - t0
        time.sleep(0.0005)
    sys.exit("the program ended before its first frame")


def wait_full_window(x, proc, t0):
    while proc.poll() is None:
        if x.region_has(FEASTS_LINE, PANEL_INK):
            return time.perf_counter() - t0
        time.sleep(0.0005)
    sys.exit("the program ended before its full window")


def window_id():
    out = subprocess.run(["xdotool", "search", "--name", "Kalvento v"], capture_output=True, text=True).stdout
    return out.split()[0] if out.split() else None


def clear_screen(x):
    # The previous run's window must be gone before the next one is timed.
    for _ in range(2000):
        if x.pixel(960, 540) != FILL:
            return
        time.sleep(0.005)


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    program, user, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    here = os.path.dirname(os.path.abspath(__file__))
    closer = os.path.join(here, "..", "tests", "program", "close_window.py")
    x = Xlib()
    first, full, ended, rss = [], [], [], []
    for _ in range(runs):
        clear_screen(x)
        t0 = time.perf_counter()
        proc = start(program, user)
        first.append(wait_first_frame(x, proc, t0))
        wid = None
        while wid is None and proc.poll() is None:
            wid = window_id()
        subprocess.run([sys.executable, closer, wid])
        proc.wait(timeout=30)
        ended.append(time.perf_counter() - t0)

        clear_screen(x)
        t0 = time.perf_counter()
        proc = start(program, user)
        wait_first_frame(x, proc, t0)
        full.append(wait_full_window(x, proc, t0))
        time.sleep(1.0)   # start-up done: the window's loop is idle
        rss.append(rss_kib(proc.pid) / 1024)
        subprocess.run([sys.executable, closer, window_id()])
        proc.wait(timeout=30)

    def line(name, values, unit):
        print(f"{name:<40} median {statistics.median(values):8.1f} {unit}   "
              f"min {min(values):8.1f}   max {max(values):8.1f}   ({len(values)} runs)")
    line("process start to first frame", [v * 1000 for v in first], "ms")
    line("process start to the full window", [v * 1000 for v in full], "ms")
    line("process start to exit, closed at once", [v * 1000 for v in ended], "ms")
    line("resident memory after start-up", rss, "MiB")


main()
