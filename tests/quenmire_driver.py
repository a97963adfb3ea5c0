"""Drives the real Linux game under Xvfb for every run of it: the end-to-end, About box,
fault, crash, soak and install runs and the report's measurements. It starts a copy in a
folder of its own (any folder: long, oddly named, read-only, as another user) or an
installed game by its command or a desktop launcher, clicks the board and the skin buttons,
answers each dialog, and reads and writes the results file. The game's layout as these
runs see it (window, board, buttons, counters) is kept here once; X itself is xsession's.

Paths may be str or bytes; a folder longer than the kernel takes in one path is reached one
step at a time (see DeepFolder). Helpers only: the checks are in the *_test.py files.
"""
import functools
import itertools
import json
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402

BINARY = os.environ.get("QUENMIRE_BINARY", "")
MASK = int(os.environ.get("QUENMIRE_RESULTS_MASK", "0x5A"), 0)

# A screen large enough that the window, dragged to its top-left corner, and the dialogs,
# centred on the screen, never overlap: a click meant for the board never lands in one.
SCREEN = (1600, 1200)
WINDOW_SIZE = (362, 427)
BOARD_LEFT, BOARD_TOP = 20, 98
BUTTONS = {
    "file": (55, 70, 111, 91),
    "options": (112, 70, 232, 91),
    "help": (233, 70, 302, 91),
    "minimize": (304, 73, 322, 90),
    "close": (325, 73, 343, 90),
}
# Each button's faces in the button sheet: the source x, the size drawn (the small buttons
# 2 pixels wider than their rectangles) and the y of the normal, hover and pressed faces.
BUTTON_FACES = {
    "file": (0, (56, 21), (0, 22, 44)),
    "options": (56, (120, 21), (0, 22, 44)),
    "help": (176, (69, 21), (0, 22, 44)),
    "minimize": (245, (20, 17), (0, 18, 37)),
    "close": (266, (20, 17), (0, 18, 37)),
}
# The two counters, moves and foxes left, as they are repainted.
COUNTER_BOXES = ((153, 408, 200, 422), (250, 408, 280, 422))
SKIN_POINT = (337, 200)  # outside the board and the buttons: dragging moves the window
# Every dialog and message box the game can show, by title.
NAME_DIALOG = "Enter your name"
TOP10 = "Top 10"
GAME_OVER = "Game Over..."
NEW_GAME = "New Game..."
OPTIONS = "Options"
ABOUT = "About"
DIALOGS = (NAME_DIALOG, TOP10, GAME_OVER, NEW_GAME, OPTIONS, ABOUT)
NOBODY = 65534
# A hang guard for things that should happen at once: not a measure of speed.
PATIENCE = 20.0


wait_for = functools.partial(xsession.wait_for, patience=PATIENCE)


def fs(path):
    return os.fsencode(path)


# -- the X server -------------------------------------------------------------------------

# Reachable by every local user: it asks for no authorisation.
Display = functools.partial(xsession.Xvfb, SCREEN)
end_with_parent = xsession.end_with_parent


def tools_missing():
    return xsession.missing_tools(("Xvfb", "xdotool", "xwininfo"))


# -- folders deeper than one path can name -------------------------------------------------

class DeepFolder:
    """A chain of folders below base with 200-byte names, made and reached one step at a time.
    middle is the folder half-way down (its path fits in one call), deep the last one."""

    STEP = b"d" * 200

    def __init__(self, base, steps=26):
        self.base = fs(base)
        self.steps = steps
        self.half = steps // 2
        fd = os.open(self.base, os.O_RDONLY | os.O_DIRECTORY)
        for _ in range(steps):
            try:
                os.mkdir(self.STEP, dir_fd=fd)
            except FileExistsError:
                pass
            inner = os.open(self.STEP, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = inner
        os.close(fd)

    @property
    def middle(self):
        return os.path.join(self.base, *[self.STEP] * self.half)

    @property
    def below_middle(self):
        """The deep folder relative to the middle one."""
        return os.path.join(*[self.STEP] * (self.steps - self.half))

    @property
    def full_path(self):
        return os.path.join(self.base, *[self.STEP] * self.steps)

    def open(self):
        """A descriptor of the deepest folder."""
        fd = os.open(self.middle, os.O_RDONLY | os.O_DIRECTORY)
        inner = os.open(self.below_middle, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        return inner

    def remove(self):
        def empty(fd):
            for name in os.listdir(fd):
                st = os.stat(name, dir_fd=fd, follow_symlinks=False)
                if stat.S_ISDIR(st.st_mode):
                    inner = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
                    empty(inner)
                    os.close(inner)
                    os.rmdir(name, dir_fd=fd)
                else:
                    os.unlink(name, dir_fd=fd)
        fd = os.open(self.base, os.O_RDONLY | os.O_DIRECTORY)
        empty(fd)
        os.close(fd)


def copy_into(source, folder_fd, name, mode=0o755):
    """Copies a file into an open folder."""
    with open(source, "rb") as src:
        data = src.read()
    fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode, dir_fd=folder_fd)
    os.write(fd, data)
    os.close(fd)


# -- the fake desktop opener ----------------------------------------------------------------

class FakeOpener:
    """An xdg-open first on PATH that records what it is asked to open, where from, and the
    Qt settings (QT_*) of its environment."""

    def __init__(self, folder):
        self.bin = os.path.join(folder, "bin")
        os.makedirs(self.bin, exist_ok=True)
        self.log = os.path.join(folder, "opened.jsonl")
        script = os.path.join(self.bin, "xdg-open")
        with open(script, "w") as out:
            out.write("#!/usr/bin/python3\n"
                      "import json, os, sys\n"
                      "with open(%r, 'a') as log:\n"
                      "    log.write(json.dumps({'args': [os.fsdecode(a) for a in "
                      "sys.argv[1:]], 'cwd': os.getcwd(), 'qt': {k: v for k, v in "
                      "os.environ.items() if k.startswith('QT_')}}) + '\\n')\n" % self.log)
        os.chmod(script, 0o755)
        os.chmod(folder, 0o755)
        open(self.log, "a").close()
        os.chmod(self.log, 0o666)

    def opened(self):
        with open(self.log) as log:
            # A line still being written has no end yet.
            return [json.loads(line) for line in log if line.endswith("\n")]


def file_of_url(url):
    """The bytes of the path a file URL names (None for anything else)."""
    from urllib.parse import unquote_to_bytes
    if not url.startswith("file://"):
        return None
    return unquote_to_bytes(url[len("file://"):])


# -- the results file -------------------------------------------------------------------------

def decode_results(data):
    """The 60 rows of a results image: (level, rank, name bytes up to the terminator, moves)."""
    rows = []
    for index in range(60):
        row = data[72 * index:72 * index + 72]
        name = bytes(b ^ MASK for b in row[:65])
        end = name.find(b"\0")
        moves = int.from_bytes(bytes([row[68] ^ MASK]) + row[69:72], "little", signed=True)
        rows.append((4 + index // 10, 1 + index % 10, name if end < 0 else name[:end], moves))
    return rows


def encode_row(image, level, rank, name, moves):
    """Puts a row into a results image (a bytearray of at least 4320 bytes)."""
    at = 720 * (level - 4) + 72 * (rank - 1)
    field = (name + b"\0" * 65)[:65]
    image[at:at + 65] = bytes(b ^ MASK for b in field)
    value = (moves & 0xFFFFFFFF).to_bytes(4, "little")
    image[at + 68:at + 72] = bytes([value[0] ^ MASK]) + value[1:]


def empty_image():
    image = bytearray(4320)
    for level in range(4, 10):
        for rank in range(1, 11):
            encode_row(image, level, rank, b"", 100)
    return image


def table_of(rows, level):
    """The (name, moves) rows of one level's table, from decode_results."""
    return [(name, moves) for lv, _, name, moves in rows if lv == level]


def with_inserted(table, name, moves):
    """The table after a game of moves is put in at its place (first row with more moves)."""
    for rank, (_, other) in enumerate(table):
        if other > moves:
            return table[:rank] + [(name, moves)] + table[rank:9]
    return table


# -- the instance lock ---------------------------------------------------------------------

LOCK_FILE = "Quenmire_Tolvar___.lock"


def remove_after_real_lock(test):
    """For a game without the tests' hooks, which keeps its instance lock in this user's
    real places (their runtime folder by uid and ~/.cache/quenmire of the account's home):
    removes after test what the game makes there."""
    uid = os.geteuid()
    home = pwd.getpwuid(uid).pw_dir
    made = [os.path.join(home, ".cache"), os.path.join(home, ".cache", "quenmire"),
            os.path.join(home, ".cache", "quenmire", LOCK_FILE),
            os.path.join("/run/user", str(uid), LOCK_FILE)]
    missing = [path for path in made if not os.path.lexists(path)]

    def remove():
        for path in reversed(missing):
            try:
                if os.path.isdir(path) and not os.path.islink(path):
                    os.rmdir(path)
                else:
                    os.unlink(path)
            except OSError:
                pass
    test.addCleanup(remove)


# -- a test class of games on one X server ------------------------------------------------------

class GamesUnderXvfb(unittest.TestCase):
    """A test class whose cases start games on one Xvfb, each case in a fresh folder below
    self.base; every game made with self.game is ended and cleaned up after its case."""

    PREFIX = "quenmire-games-"

    @classmethod
    def setUpClass(cls):
        missing = tools_missing()
        if missing:
            raise unittest.SkipTest(", ".join(missing) + " not installed")
        if not os.path.exists(BINARY):
            raise unittest.SkipTest("no program at QUENMIRE_BINARY")
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.base = tempfile.mkdtemp(prefix=self.PREFIX)
        os.chmod(self.base, 0o755)
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.cleanup()
        # A case may leave folders it took the permissions from.
        for root, folders, _ in os.walk(self.base):
            for folder in folders:
                try:
                    os.chmod(os.path.join(root, folder), 0o755)
                except OSError:
                    pass
        shutil.rmtree(self.base, ignore_errors=True)

    def end_games(self):
        for game in self.games:
            game.kill()

    def game(self, folder, **options):
        game = Game(self.display, folder, **options)
        self.games.append(game)
        return game


# -- one copy of the game ---------------------------------------------------------------------

class Game:
    """One run of the program under a display.

    folder: where the program is (binary, by default the game, is copied there as Quenmire
    unless copy is False); runtime: a private runtime folder (made when None; False: none
    set); lock: the folder the tests' build keeps the instance lock's places in
    (QUENMIRE_TEST_LOCK_ROOT: the runtime folder by default, or one of the run's own without
    one; False: the player's real places, as the game players get has them); user: run as
    this uid (root only), in the groups of the list groups; home: the player's home folder
    (a fresh one when None), kept from one run to the next by passing it again. command: the argv that starts
    the game instead of the program in folder (an installed game's command); launcher: that
    command hands the game to the desktop and ends (gio launch, gtk-launch), so the game is
    found by its window."""

    def __init__(self, display, folder, runtime=None, user=None, opener=None, copy=True,
                 data_files=("WILLROGE.ttf", "help.html"), extra_env=None, home=None,
                 command=None, launcher=False, binary=None, lock=None, groups=()):
        self.display = display
        self.folder = folder
        self.user = user
        self.groups = list(groups)
        self.command = command
        self.launcher = launcher
        self.scratch = tempfile.mkdtemp(prefix="quenmire-faults-run-")
        if user is not None:
            os.chmod(self.scratch, 0o755)
        self.runtime = self.private_folder("runtime", user) if runtime is None else runtime
        self.home = self.private_folder("home", user) if home is None else home
        if copy:
            shutil.copy2(binary or BINARY, os.path.join(folder, b"Quenmire"
                                                        if isinstance(folder, bytes)
                                                        else "Quenmire"))
            for name in data_files:
                source = os.path.join(os.path.dirname(BINARY), name)
                if os.path.exists(source):
                    target = os.path.join(fs(folder), fs(name))
                    shutil.copy2(source, target)
        self.env = dict(os.environ, DISPLAY=display.display, HOME=self.home)
        if runtime is not False:
            self.env["XDG_RUNTIME_DIR"] = self.runtime
        else:
            self.env.pop("XDG_RUNTIME_DIR", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("TMPDIR", None)
        self.env.pop("QUENMIRE_TEST_LOCK_ROOT", None)
        if lock is None:
            lock = self.runtime if runtime is not False else self.private_folder("lock", user)
        if lock is not False:
            # Runs side by side, and the tester's own game, never meet on one lock.
            self.env["QUENMIRE_TEST_LOCK_ROOT"] = lock
        if opener is not None:
            self.env["PATH"] = opener.bin + os.pathsep + self.env.get("PATH", "")
        self.env.update(extra_env or {})
        self.process = None
        self.game_pid = None  # the game's own process, once its window shows
        self.window = None
        self.known_origin = None
        self.log = os.path.join(self.scratch, "game.log")

    def private_folder(self, name, user):
        """A folder in the run's scratch folder that only the player may enter."""
        folder = os.path.join(self.scratch, name)
        os.mkdir(folder, 0o700)
        if user is not None:
            os.chown(folder, user, user)
        return folder

    # -- life --------------------------------------------------------------------------

    def start(self, cwd=None, argv0=None, cwd_steps=(), guarded=True, args=()):
        """Starts the program: by argv0 (default: its full path) from cwd (default: its folder),
        after changing further into each of cwd_steps in turn, with args after argv0 (the
        game reads none; a test program may). Unless guarded is False it ends with this
        script; unguarded, nothing runs between the fork and the program, for timing its
        start."""
        cwd = self.folder if cwd is None else cwd
        program = argv0 if argv0 is not None else os.path.join(fs(self.folder), b"Quenmire")
        argv = list(self.command) if self.command is not None else [program]
        user = self.user
        groups = self.groups

        def prepare():
            for step in cwd_steps:
                os.chdir(step)
            if user is not None:
                os.setgroups(groups)
                os.setgid(user)
                os.setuid(user)
            # After the change of user, which clears it.
            end_with_parent()

        with open(self.log, "ab") as log:
            plain = not guarded and not cwd_steps and user is None
            self.process = subprocess.Popen(argv + list(args), env=self.env, cwd=cwd,
                                            stdout=log, stderr=log,
                                            preexec_fn=None if plain else prepare)
        self.game_pid = None if self.launcher else self.process.pid
        return self.process

    def tool(self, *args):
        return xsession.tool(self.env, *args)

    def windows_named(self, name):
        pattern = "^%s$" % name.replace(".", "\\.")
        if self.game_pid is None:
            # Not known until the launched game's window shows: only that game runs on this
            # display, so its window is the one of that name.
            owner = []
        else:
            owner = ["--pid", self.game_pid]
        found = self.tool("xdotool", "search", "--all", "--onlyvisible", *owner, "--name", pattern)
        return [int(line) for line in found.split()]

    def wait_window(self):
        """The main window, once it shows; None if it never does."""
        windows = wait_for(lambda: self.windows_named("Quenmire"))
        self.window = windows[0] if windows else None
        if self.window and self.game_pid is None:
            self.game_pid = int(self.tool("xdotool", "getwindowpid", self.window).strip())
        return self.window

    def game_ended(self):
        """True once the game's process is gone, or a zombie that its parent (for a launched
        game, not this script) has still to reap."""
        if not self.launcher:
            return not self.running()
        if self.game_pid is None:
            return True
        try:
            with open("/proc/%d/stat" % self.game_pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
        except FileNotFoundError:
            return True

    def running(self):
        if self.launcher:
            return not self.game_ended()
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, patience=PATIENCE):
        """The game's exit code; for a launched game, whose code only its launcher's parent
        sees, 0 once it has ended. None when it does not end in time."""
        if self.launcher:
            return 0 if wait_for(self.game_ended, patience=patience) else None
        try:
            return self.process.wait(timeout=patience)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.launcher and not self.game_ended():
            os.kill(self.game_pid, 9)
            wait_for(self.game_ended)
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def cleanup(self):
        self.kill()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def output(self):
        with open(self.log, "rb") as log:
            return log.read().decode("utf-8", "replace")

    # -- the window ----------------------------------------------------------------------

    def geometry(self, window=None):
        return xsession.geometry(self.env, window or self.window)

    def origin(self):
        """Where the window is; remembered between calls until the window moves."""
        if self.known_origin is None:
            self.known_origin = self.geometry()[:2]
        return self.known_origin

    def point(self, x, y):
        left, top = self.origin()
        self.tool("xdotool", "mousemove", left + x, top + y)

    def click(self, x, y, button=1):
        left, top = self.origin()
        # xdotool's own click waits 100 ms after the button; down and up do not.
        self.tool("xdotool", "mousemove", left + x, top + y, "mousedown", button, "mouseup", button)

    def click_button(self, name):
        left, top, right, bottom = BUTTONS[name]
        self.click((left + right) // 2, (top + bottom) // 2)

    def cell_point(self, col, row):
        return BOARD_LEFT + 32 * col + 16, BOARD_TOP + 30 * row + 15

    def click_cell(self, col, row):
        self.click(*self.cell_point(col, row))

    def drag_to_corner(self):
        """Moves the window to the screen's top-left corner by dragging the skin."""
        left, top = self.origin()
        x, y = SKIN_POINT
        self.tool("xdotool", "mousemove", left + x, top + y, "mousedown", 1)
        steps = 8
        for step in range(1, steps + 1):
            self.tool("xdotool", "mousemove", left + x + (8 - left) * step // steps,
                      top + y + (8 - top) * step // steps)
        self.tool("xdotool", "mouseup", 1)
        moved = wait_for(lambda: self.geometry()[:2] == (8, 8))
        self.known_origin = None
        return moved

    def restore(self):
        """Maps the window again if minimizing took it off the screen."""
        if not self.windows_named("Quenmire"):
            self.tool("xdotool", "windowmap", "--sync", self.window)
        return wait_for(lambda: self.windows_named("Quenmire"), patience=5)

    def screenshot(self, box=None, window=None):
        """The main window (or another of the game's windows) as shown on the screen, or the
        (left, top, right, bottom) box of it."""
        from PIL import Image
        import io
        png = xsession.grab(self.env, self.geometry(window))
        image = Image.open(io.BytesIO(png)).convert("RGB")
        return image.crop(box) if box else image

    # -- dialogs and menus -------------------------------------------------------------------

    def open_dialog(self):
        """(title, window) of a dialog or message box that is showing, or None."""
        pattern = "^(%s)$" % "|".join(t.replace(".", "\\.") for t in DIALOGS)
        found = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", self.game_pid,
                          "--name", pattern).split()
        if not found:
            return None
        # A game can end while one of the shell's dialogs is open and put its own over it:
        # the newest window is the one that takes input.
        window = max(int(w) for w in found)
        return self.tool("xdotool", "getwindowname", window).strip(), window

    def keys(self, window, *keys):
        self.tool("xdotool", "windowfocus", "--sync", window)
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def type_text(self, window, text):
        self.tool("xdotool", "windowfocus", "--sync", window)
        self.tool("xdotool", "type", "--clearmodifiers", "--delay", "2", text)

    def type_keys(self, window, text):
        """Types text a key at a time, each character by its keysym: slower than type_text,
        but every character of any name arrives as it is."""
        self.tool("xdotool", "windowfocus", "--sync", window)
        self.tool("xdotool", "key", "--clearmodifiers", "--delay", "30",
                  *xsession.key_names(text))

    def answer(self, title, window, name="Player", by_keysym=False):
        """Answers one dialog the way a player would; returns what was done."""
        if title == NAME_DIALOG:
            self.keys(window, "ctrl+a", "BackSpace")
            (self.type_keys if by_keysym else self.type_text)(window, name)
            self.keys(window, "Return")
        elif title in (TOP10, GAME_OVER, ABOUT, OPTIONS):
            self.keys(window, "Escape")
        elif title == NEW_GAME:
            self.keys(window, "n")
        gone = wait_for(lambda: window not in self.windows_named(title), patience=5)
        return gone is not None

    def choose_from_menu(self, button, keys):
        """Opens a skin button's menu and picks an item with the keyboard."""
        before = xsession.visible_count(self.env)
        self.click_button(button)
        # The menu is one more window on the screen.
        wait_for(lambda: xsession.visible_count(self.env) > before, patience=5)
        self.tool("xdotool", "key", *keys)

    # -- playing ----------------------------------------------------------------------------

    def board_shot(self):
        return self.screenshot((BOARD_LEFT, BOARD_TOP, BOARD_LEFT + 320, BOARD_TOP + 300))

    @staticmethod
    def cell_picture(shot, col, row):
        """The middle of a cell, clear of the neighbours' overlapping edges."""
        return shot.crop((32 * col + 3, 30 * row + 3, 32 * col + 29, 30 * row + 27)).tobytes()

    def play_to_the_end(self, name, by_keysym=False):
        """Plays the fresh game on the board until a dialog of its end shows, then answers it
        with name (typed by keysym when by_keysym) and closes the Top 10. Returns
        "recorded", "game over" or, when the game did not end, what was seen instead. The
        window must be in the corner (drag_to_corner).

        Every cell a fox can stand on that still shows its cover is probed, round after
        round: the game reads the pointer's position when it handles a release, so a
        program that runs behind (a sanitizer build under load) may probe where the pointer
        has gone since, and each round waits longer after every click. Once no such cell is
        closed, all of them are probed again, for two foxes on one cell. That keeps the
        moves under 100, so an empty table always has a place for the game."""
        cells = [(col, row) for col in range(9) for row in range(9)]
        first = wait_for(lambda: (lambda shot: shot if shot.getbbox() else None)(
            self.board_shot()))
        if first is None:
            return "the board was never painted"
        cover = {cell: self.cell_picture(first, *cell) for cell in cells}
        # Rounds go on at the longest pause until a generous bound: any number of probes of
        # these cells costs at most 90 moves, so more rounds never cost the place.
        deadline = time.monotonic() + 6 * PATIENCE
        for pause in itertools.chain((0, 0.02, 0.05, 0.1), itertools.repeat(0.2)):
            if time.monotonic() > deadline:
                break
            shot = self.board_shot()
            targets = [c for c in cells if self.cell_picture(shot, *c) == cover[c]] or cells
            for col, row in targets:
                if self.open_dialog():
                    break
                self.click_cell(col, row)
                time.sleep(pause)
            if wait_for(self.open_dialog, patience=3):
                break
        shown = wait_for(self.open_dialog, patience=10)
        if not shown:
            return "no dialog came (the game %s)" % ("runs" if self.running() else "ended")
        title, window = shown
        if title == GAME_OVER:
            self.answer(title, window)
            return "game over"
        if title != NAME_DIALOG:
            return "the dialog %r came" % title
        self.answer(title, window, name, by_keysym)
        top10 = wait_for(lambda: self.windows_named(TOP10) or not self.running(), patience=10)
        if not self.running():
            return "the game ended after the name"
        if not top10:
            return "no Top 10 after the name (%r showing)" % (self.open_dialog(),)
        self.answer(TOP10, top10[0])
        return "recorded"

    def close(self):
        """Clicks the close button and returns the exit code (None if it did not end)."""
        # A click can be lost while the window is being minimized and mapped again.
        for _ in range(5):
            self.restore()
            # Another copy's window may lie over this one: this one comes to the top first.
            self.tool("xdotool", "windowraise", self.window)
            self.click_button("close")
            code = self.wait_exit(patience=4)
            if code is not None:
                return code
        return None
