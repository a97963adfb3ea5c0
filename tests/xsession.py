"""The X session pieces the end-to-end runs, the screenshot tool and the start-up bench share:
a private Xvfb, the game's environment on it, and finding, grabbing and clicking windows.

Plain standard library, so any script may import it; pictures come back as PNG bytes.
"""
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

SCREEN = (1024, 768)
PR_SET_PDEATHSIG = 1


def wait_for(check, patience, pause=0.05):
    """Calls check until it returns something true, or None once patience runs out."""
    deadline = time.monotonic() + patience
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            return None
        time.sleep(pause)


def still(picture, pause):
    """What picture() shows when it shows the same twice, pause seconds apart; else None.
    A picture that holds still that long has stopped changing (an animation, a paint on
    its way)."""
    first = picture()
    time.sleep(pause)
    again = picture()
    return again if again == first else None


def end_with_parent():
    """In a child before it starts: the kernel ends it should the script be killed (a
    ctest timeout), so no X server is left behind."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def missing_tools(tools):
    return [tool for tool in tools if shutil.which(tool) is None]


def stop(process):
    """Ends a process the script started, if it still runs: asked first, then killed."""
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Xvfb:
    """A private X server on the first free display number, which ends with the script."""

    def __init__(self, screen=SCREEN, options=()):
        read_end, write_end = os.pipe()
        # -noreset: a server resets when its last client leaves, and a game started
        # during the reset cannot connect.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen,
             "-nolisten", "tcp", "-noreset"] + list(options),
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=end_with_parent)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        if not number:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        stop(self.process)


class UnservedDisplay:
    """An X display that nobody serves while this lives: no socket file at its path, and its
    abstract socket name held here, bound but never listening, so no server can take it."""

    def __init__(self):
        for number in range(500, 1000):
            path = "/tmp/.X11-unix/X%d" % number
            if os.path.exists(path):
                continue
            holder = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                holder.bind("\0" + path)
            except OSError:
                holder.close()
                continue
            self.holder = holder
            self.display = ":%d" % number
            return
        raise RuntimeError("every X display number is taken")

    def close(self):
        self.holder.close()


def private_runtime():
    """A fresh runtime folder only this user can enter, for the game's instance lock."""
    runtime = tempfile.mkdtemp(prefix="quenmire-run-")
    os.chmod(runtime, 0o700)
    return runtime


def game_env(display, runtime, **extra):
    """This environment with the game on display and its lock in runtime (the tests' build
    keeps it there, see QUENMIRE_TEST_LOCK_ROOT), on the X server rather than Qt's offscreen
    platform."""
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
               QUENMIRE_TEST_LOCK_ROOT=runtime, **extra)
    env.pop("QT_QPA_PLATFORM", None)
    return env


def copy_game(binary, folder, data=(), fallback=None):
    """Copies the program into folder as Quenmire, with each data file found beside it (or
    else in fallback, when given); returns the copy's path."""
    program = os.path.join(folder, "Quenmire")
    shutil.copy2(binary, program)
    for name in data:
        beside = os.path.join(os.path.dirname(binary), name)
        if os.path.exists(beside):
            shutil.copy2(beside, folder)
        elif fallback is not None:
            shutil.copy2(os.path.join(fallback, name), folder)
    return program


def tool(env, *args):
    """Runs an X tool on env's display; its standard output."""
    return subprocess.run([str(arg) for arg in args], env=env, check=False,
                          capture_output=True, text=True).stdout


def key_names(text):
    """The xdotool key names that type text, one a character, on any keymap. Each character
    is named by its keysym, which xdotool binds to a spare key when the keymap lacks it; a
    capital one is typed with shift, as a spare key gives the small letter without it
    (xdotool's own type command types "Ã" as "ã")."""
    names = []
    for character in text:
        code = ord(character)
        if character.isascii() and character.isalnum():
            name = character
        else:
            # Latin-1 keysyms are the character's number, all others 0x1000000 above it.
            name = "0x%x" % (code if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF
                             else 0x1000000 + code)
        names.append("shift+" + name if character != character.lower() else name)
    return names


def windows_named(env, title):
    """The visible windows whose name is title."""
    found = tool(env, "xdotool", "search", "--onlyvisible", "--name", "^%s$" % title)
    return [int(word) for word in found.split()]


def visible_count(env):
    """How many windows are visible: a popup menu adds to it."""
    return len(tool(env, "xdotool", "search", "--onlyvisible", "--name", "").split())


def geometry(env, window):
    """The window's left, top, width and height on the screen."""
    info = {}
    for line in tool(env, "xwininfo", "-id", window).splitlines():
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def grab(env, box=None):
    """A PNG of the screen, or of its (left, top, width, height) box, as shown."""
    crop = [] if box is None else ["-crop", "%dx%d+%d+%d" % (box[2], box[3], box[0], box[1])]
    return subprocess.run(["import", "-window", "root"] + crop + ["png:-"], env=env,
                          check=True, capture_output=True).stdout


def grab_window(env, window):
    """A PNG of the window's area of the screen, as the player sees it."""
    return grab(env, geometry(env, window))


def click(env, window, x, y):
    """Moves the pointer to (x, y) in the window and clicks the first button there."""
    left, top, _, _ = geometry(env, window)
    tool(env, "xdotool", "mousemove", left + x, top + y, "click", "1")


class XvfbTestCase(unittest.TestCase):
    """A test class whose cases share one Xvfb of SCREEN's size; skipped without TOOLS."""

    SCREEN = SCREEN
    TOOLS = ("Xvfb", "xdotool", "xwininfo", "import")

    @classmethod
    def setUpClass(cls):
        missing = missing_tools(cls.TOOLS)
        if missing:
            raise unittest.SkipTest(missing[0] + " is not installed")
        cls.xvfb = Xvfb(cls.SCREEN)
        cls.addClassCleanup(cls.xvfb.close)
        cls.display = cls.xvfb.display
