#!/usr/bin/python3
"""Start-up and resource figures of the real Linux game under Xvfb.

Reports the time from starting the program to its first painted frame (a pixel of the
board showing the closed cell's cover), the peak resident memory, and the CPU the program
uses per second while a cell opened by a wave rests unprobed, when the board repaints
every 50 ms. Targets: 150 ms, 40 MB, 2 % of one core.

Usage: bench/startup/measure.py [--binary build/linux/Quenmire] [--runs 10]
"""
import argparse
import io
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import xsession  # noqa: E402

SCREEN = (1024, 768)
BOARD_LEFT, BOARD_TOP = 20, 98
CELL_PROBE = (16, 15)  # a pixel inside a cell's cover, relative to the cell
TARGET_FIRST_FRAME_MS = 150
TARGET_RSS_MB = 40
TARGET_CPU_PERCENT = 2.0


def xprobe_path(given, scratch):
    """The X helper of the end-to-end tests, compiled here when no build has it."""
    if given and os.path.exists(given):
        return given
    out = os.path.join(scratch, "xprobe")
    subprocess.run(["g++", "-O2", "-o", out, os.path.join(ROOT, "tests/e2e/xprobe.cpp"),
                    "-lX11", "-lXext"], check=True)
    return out


RESOURCES = os.path.join(ROOT, "resources")


def cells_sheet():
    return Image.open(os.path.join(RESOURCES, "cells.bmp")).convert("RGB")


class Game:
    """One run of the program copied, with its data files, into a fresh folder."""

    def __init__(self, binary, env, folder):
        self.folder = folder
        self.program = xsession.copy_game(binary, folder, data=("WILLROGE.ttf", "help.html"))
        self.env = env
        self.process = None

    def start(self):
        self.process = subprocess.Popen([self.program], env=self.env, cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait()

    def status(self, key):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith(key + ":"):
                    return int(line.split()[1])  # kB
        return 0

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


run = xsession.tool


def window_of(env):
    found = xsession.windows_named(env, "Quenmire")
    return found[0] if found else None


def window_origin(env, window):
    return xsession.geometry(env, window)[:2]


def board_picture(env, origin, folder):
    png = xsession.grab(env, (origin[0] + BOARD_LEFT, origin[1] + BOARD_TOP, 320, 300))
    return Image.open(io.BytesIO(png)).convert("RGB")


def open_cells(picture, cover):
    """The cells whose inner part no longer shows the closed cover."""
    opened = set()
    for col in range(10):
        for row in range(10):
            box = (32 * col, 30 * row, 32 * col + 32, 30 * row + 30)
            if ImageChops.difference(picture.crop(box), cover).getbbox() is not None:
                opened.add((col, row))
    return opened


def first_frame_ms(binary, env, xprobe, scratch, expected_rgb):
    """Starts one copy and times it to the first frame that shows the board."""
    folder = tempfile.mkdtemp(dir=scratch)
    game = Game(binary, env, folder)
    x = BOARD_LEFT + CELL_PROBE[0]
    y = BOARD_TOP + CELL_PROBE[1]
    probe = subprocess.Popen([xprobe, "wait-pixel", "Quenmire", str(x), str(y),
                              "%06x" % expected_rgb, "10000"], env=env,
                             stdout=subprocess.PIPE, text=True)
    time.sleep(0.2)  # the probe is connected and polling before the program starts
    started = time.monotonic()
    game.start()
    seen = probe.stdout.readline().strip()
    probe.wait()
    game.stop()
    shutil.rmtree(folder, ignore_errors=True)
    if not seen:
        sys.exit("the first frame never showed")
    return (float(seen) - started) * 1000.0


def resting_wave_figures(binary, env, scratch, seconds):
    """Plays until a wave has opened cells that rest, then measures CPU and memory."""
    folder = tempfile.mkdtemp(dir=scratch)
    game = Game(binary, env, folder)
    game.start()
    window = None
    deadline = time.monotonic() + 10
    while window is None and time.monotonic() < deadline:
        window = window_of(env)
        time.sleep(0.05)
    if window is None:
        sys.exit("the window did not appear")
    time.sleep(1.0)
    origin = window_origin(env, window)
    cover = cells_sheet().crop((1, 1, 33, 31))

    idle_cpu = game.cpu_seconds()
    time.sleep(seconds)
    idle_percent = (game.cpu_seconds() - idle_cpu) / seconds * 100.0

    if open_cells(board_picture(env, origin, folder), cover):
        sys.exit("the board does not show the closed cover of %s: is it the program's art?" %
                 os.path.join(RESOURCES, "cells.bmp"))
    probed = []
    rows_first = [(col, row) for row in range(10) for col in range(10)]
    opened = set()
    for col, row in rows_first:
        if (col, row) in opened:
            continue
        run(env, "xdotool", "mousemove", str(origin[0] + BOARD_LEFT + 32 * col + 16),
            str(origin[1] + BOARD_TOP + 30 * row + 15), "click", "1")
        probed.append((col, row))
        time.sleep(1.2)
        opened = open_cells(board_picture(env, origin, folder), cover)
        if len(opened - set(probed)) > 0:
            break
    else:
        sys.exit("no wave opened any cell")
    run(env, "xdotool", "mousemove", "0", "0")  # the pointer leaves the window
    time.sleep(0.5)

    before = game.cpu_seconds()
    time.sleep(seconds)
    percent = (game.cpu_seconds() - before) / seconds * 100.0
    peak_kb = game.status("VmHWM")
    game.stop()
    shutil.rmtree(folder, ignore_errors=True)
    return percent, idle_percent, peak_kb, len(probed)


def main(argv):
    global RESOURCES
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/linux/Quenmire"))
    parser.add_argument("--xprobe", default=os.path.join(ROOT, "build/linux/tests/e2e/xprobe"))
    parser.add_argument("--resources", default=RESOURCES, help="where cells.bmp is")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=10.0,
                        help="length of each CPU measurement")
    args = parser.parse_args(argv)
    RESOURCES = args.resources
    if not os.path.exists(args.binary):
        sys.exit("no program at %s: build it first (scripts/play.sh or cmake --build)" %
                 args.binary)

    scratch = tempfile.mkdtemp(prefix="quenmire-bench-")
    runtime = xsession.private_runtime()
    try:
        xvfb = xsession.Xvfb(SCREEN)
    except RuntimeError as error:
        sys.exit(str(error))
    env = xsession.game_env(xvfb.display, runtime)
    try:
        xprobe = xprobe_path(args.xprobe, scratch)
        r, g, b = cells_sheet().getpixel((1 + CELL_PROBE[0], 1 + CELL_PROBE[1]))
        expected = (r << 16) | (g << 8) | b
        times = [first_frame_ms(args.binary, env, xprobe, scratch, expected)
                 for _ in range(args.runs)]
        cpu, idle_cpu, peak_kb, clicks = resting_wave_figures(args.binary, env, scratch,
                                                              args.seconds)
    finally:
        xvfb.close()
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)

    median = statistics.median(times)
    peak_mb = peak_kb / 1024.0
    print("first painted frame: median %.1f ms, min %.1f, max %.1f over %d runs "
          "(target %d ms)" % (median, min(times), max(times), len(times),
                              TARGET_FIRST_FRAME_MS))
    print("peak resident memory: %.1f MB (target under %d MB)" % (peak_mb, TARGET_RSS_MB))
    print("CPU while a wave-opened cell rests: %.2f %% of one core over %.0f s, after %d "
          "clicks (target under %.0f %%)" % (cpu, args.seconds, clicks, TARGET_CPU_PERCENT))
    print("CPU with the board settled, before any click: %.2f %%" % idle_cpu)
    met = (median <= TARGET_FIRST_FRAME_MS and peak_mb < TARGET_RSS_MB and
           cpu < TARGET_CPU_PERCENT)
    print("targets met" if met else "targets NOT met")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
