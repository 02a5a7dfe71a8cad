#!/usr/bin/env python3
"""Start-up figures of the program under an X server that is already running
($DISPLAY), beside a bare SDL window (bench/bare_window.c) started the same
way in the same rounds, so that the program's figures read as multiples of
the bare window's on any machine.

Each round starts three processes, each timed from outside by
bench/startup_watch (the X server's damage reports, the file system's
notices), on a fixed day (15 August 2024, through libfaketime, for all
three alike):
- the bare window, to its first frame, then closed;
- the program, closed at its first frame, to its exit;
- the program to its full window (the feasts panel's first line drawn), with
  the step times of its start-up; once it is idle in its event wait, its
  resident memory, and then it is closed.

Usage: startup_bench.py BUILD PROGRAM BARE_WINDOW HOME USER RUNS"""
import os
import shutil
import statistics
import subprocess
import sys
import time

DAY = "2024-08-15 10:00:00"


def fixed_day_env():
    library = [os.path.join(root, "libfaketime.so.1")
               for root, _, files in os.walk("/usr/lib") if "libfaketime.so.1" in files]
    if not library:
        sys.exit("libfaketime is missing (Debian's faketime)")
    target = int(subprocess.run(["date", "-d", DAY, "+%s"], capture_output=True, text=True, check=True).stdout)
    return [f"LD_PRELOAD={library[0]}", f"FAKETIME={target - int(time.time()):+d}", "FAKETIME_DONT_FAKE_MONOTONIC=1"]


class Bench:
    def __init__(self, build, program, bare, home, user):
        self.build, self.program, self.bare, self.home, self.user = build, program, bare, home, user
        self.watch = os.path.join(build, "bench", "startup_watch")
        self.xprobe = os.path.join(build, "tests", "xprobe")
        self.env = fixed_day_env()

    def launcher(self, program):
        return ["setpriv", f"--reuid={self.user}", f"--regid={self.user}", "--init-groups",
                "env", "-i", f"DISPLAY={os.environ['DISPLAY']}", "LANG=el_GR.UTF-8", "PATH=/usr/bin:/bin",
                *self.env, program]

    def clean_home(self):
        # Every run starts as the first one: no settings folder yet.
        shutil.rmtree(os.path.join(self.home, ".KALV_SETTINGS"), ignore_errors=True)
        for name in ("draftnotes.dat", "UserToDo.dat"):
            if os.path.exists(os.path.join(self.home, name)):
                os.remove(os.path.join(self.home, name))

    def run(self, program, options, while_ready=None):
        """Runs the watcher over one start; returns what it stamped
        ({name: ms}, the pid and window as numbers). while_ready(found) runs
        once the timing is done, with the program still up."""
        watcher = subprocess.Popen([self.watch, *options, "--", *self.launcher(program)],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        found = {}
        for line in watcher.stdout:
            name, value = line.split()
            found[name] = float(value)
            if name == "ready" and while_ready:
                while_ready(found)
        err = watcher.stderr.read()
        if watcher.wait() != 0:
            sys.exit(f"{os.path.basename(program)}: {err.strip() or 'the watcher failed'}")
        return found

    def rss_after_settling(self, found):
        pid, window = int(found["pid"]), int(found["window"])
        subprocess.run([self.xprobe, "settle", str(window), str(pid), "20"], check=False)
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    found["rss"] = int(line.split()[1]) / 1024
        subprocess.run([self.xprobe, "close", str(window)], check=True)

    def round(self, figures):
        bare = self.run(self.bare, ["--until", "first", "--close"])
        figures["bare"].append(bare["first_frame"])

        self.clean_home()
        closed = self.run(self.program, ["--until", "first", "--close"])
        figures["first"].append(closed["first_frame"])
        figures["ended"].append(closed["exit"])

        self.clean_home()
        # The folder the program reads its fonts and tables from: an
        # installed program's command is a link to it.
        folder = os.path.dirname(os.path.realpath(self.program))
        full = self.run(self.program, ["--steps", self.home, folder, "--until", "full"],
                        self.rss_after_settling)
        figures["first"].append(full["first_frame"])
        figures["full"].append(full["full_window"])
        figures["rss"].append(full["rss"])
        marks = ["home_opened", "settings_made", "first_frame", "fonts_done", "tables_done", "full_window"]
        missing = [m for m in marks if m not in full]
        if missing:
            sys.exit(f"the program's start-up showed no {', '.join(missing)}")
        previous = 0.0
        for step, mark in zip(STEPS, marks):
            figures[step].append(full[mark] - previous)
            previous = full[mark]


# The program's start-up steps, each ending at the mark of the same place.
STEPS = [
    "to the probes (SDL video, the display)",
    "the probes setxkbmap and locale",
    "the window and its first frame",
    "the 48 fonts",
    "catalogue, letters, user files, tables",
    "the first drawing",
]


def main():
    build, program, bare, home, user, runs = sys.argv[1:7]
    bench = Bench(build, program, bare, home, user)
    figures = {name: [] for name in ["bare", "first", "ended", "full", "rss", *STEPS]}
    for _ in range(int(runs)):
        bench.round(figures)

    unit = statistics.median(figures["bare"])

    def line(name, values, measure="ms", times=True):
        median = statistics.median(values)
        ratio = f"{median / unit:6.2f} x bare" if times else ""
        print(f"{name:<48} {median:8.1f} {measure:<3}  (min {min(values):7.1f}, max {max(values):7.1f})  {ratio}")

    print(f"Start-up under Xvfb, median of {runs} round(s); x bare: a multiple of the bare SDL window's first frame")
    line("bare SDL window: process start to first frame", figures["bare"])
    line("process start to first frame", figures["first"])
    line("process start to the full window", figures["full"])
    for step in STEPS:
        line(f"  {step}", figures[step])
    line("process start to exit, closed at its first frame", figures["ended"])
    line("resident memory after start-up", figures["rss"], "MiB", times=False)
    print(f"full window / bare window: {statistics.median(figures['full']) / unit:.2f}")


main()
