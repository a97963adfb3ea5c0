#!/usr/bin/python3
"""End-to-end runs of the Windows program, Quenmire.exe, under Wine and Xvfb.

Each run gets a fresh Wine prefix (with Managed=N, so no window manager is waited for) and
its own X server. The game is started from a folder of its own, driven with xdotool and
checked through screenshots, the X windows it maps, its exit codes and the files it writes.
What it hands the shell to open reaches a script that stands in for the desktop's browser
and writes the URL down (see Session).
Paths come from the environment: QUENMIRE_EXE (Quenmire.exe, with WILLROGE.ttf and
help.html beside it), QUENMIRE_ART (the bitmaps), QUENMIRE_WINE_RUN and
QUENMIRE_WINE_PREFIX_MAKER (the scripts in cmake/), QUENMIRE_RESULTS_TOOL_WIN and
QUENMIRE_RESULTS_TOOL_LINUX (the results tool of each build), QUENMIRE_LINUX_GAME (the
Linux game, which names typed into each game are compared with) and QUENMIRE_WORK (a
folder for the run, removed at its end unless a case failed).
"""
import functools
import io
import os
import re
import shutil
import subprocess
import sys
import time
import unittest
import urllib.parse

from PIL import Image

TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TESTS)
import xsession  # noqa: E402
import quenmire_driver as linux  # noqa: E402

EXE = os.environ.get("QUENMIRE_EXE", "")
ART = os.environ.get("QUENMIRE_ART", "")
WINE_RUN = os.environ.get("QUENMIRE_WINE_RUN", "")
PREFIX_MAKER = os.environ.get("QUENMIRE_WINE_PREFIX_MAKER", "")
TOOL_WIN = os.environ.get("QUENMIRE_RESULTS_TOOL_WIN", "")
TOOL_LINUX = os.environ.get("QUENMIRE_RESULTS_TOOL_LINUX", "")
LINUX_GAME = os.environ.get("QUENMIRE_LINUX_GAME", "")
WORK = os.environ.get("QUENMIRE_WORK", "")

SCREEN = (1024, 768)
WINDOW = linux.WINDOW_SIZE
KEY = (255, 0, 255)
BOARD = (20, 98, 337, 397)
CELLS_DRAWN = (20, 98, 341, 399)  # cell (9, 9) reaches one pixel beyond the board
# Each button: its rectangle, the face's source x in the button sheet, the face's size and
# the y of its three faces (normal, hover, pressed).
BUTTONS = {name: (linux.BUTTONS[name],) + faces for name, faces in linux.BUTTON_FACES.items()}
COUNTERS = [(155, 408, 200, 422), (250, 408, 280, 422)]
FOXES_LEFT_RECT = (250, 408, 280, 422)
# Game folders by name: the name, whether the font file lies beside the game, and what the
# row shows. Every row with the font must draw its counters as the first row does.
FOLDERS = [
    ("Fox", True, "plain ASCII: the counters in WILLROGE, for the rows below"),
    ("no font", False, "no WILLROGE.ttf: the counters in another face, so the font shows"),
    ("Игры", True, "Cyrillic, none of it in the ANSI code page: reached by its short name"),
    ("Łódź", True, "Windows' ANSI form of the name is the look-alike Lódz, another folder"),
]
# A folder beside the game's that the ANSI form of its name would reach instead.
LOOK_ALIKES = {"Łódź": "Lódz"}
# A hang guard for what should happen at once, not a measure of speed; Wine is slow to
# start in a fresh prefix.
PATIENCE = 30.0
wait_for = functools.partial(xsession.wait_for, patience=PATIENCE, pause=0.1)


def sheet(name):
    return Image.open(os.path.join(ART, name)).convert("RGB")


def inside(rect, x, y):
    return rect[0] <= x < rect[2] and rect[1] <= y < rect[3]


def cell_origin(col, row):
    return BOARD[0] + 32 * col, BOARD[1] + 30 * row


class Session:
    """The display, the Wine prefix and the environment every program of a run shares."""

    def __init__(self, work):
        self.work = work
        self.xvfb = xsession.Xvfb(SCREEN)
        self.env = dict(os.environ, DISPLAY=self.xvfb.display, WINEDEBUG="-all")
        self.prefix = os.path.join(work, "prefix")
        subprocess.run([PREFIX_MAKER, self.prefix], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)
        # Web pages open with Wine's winebrowser, which hands the desktop a file URL of the
        # Unix path; here the desktop's browser is a script that writes down what it gets.
        self.opened_log = os.path.join(work, "opened.txt")
        browser = os.path.join(work, "browser.sh")
        with open(browser, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % self.opened_log)
        os.chmod(browser, 0o755)
        for key in ([r"HKCR\.html", "/ve", "/d", "htmlfile"],
                    [r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/d", browser]):
            code, _ = self.wine("reg", "add", *key, "/f", cwd=work)
            assert code == 0, "reg add %s failed" % key[0]

    def restart_wine(self):
        """Ends the prefix's Wine session; the next program starts a fresh one."""
        for flag in ("-k", "-w"):
            subprocess.run(["wineserver", flag], env=dict(self.env, WINEPREFIX=self.prefix),
                           stderr=subprocess.DEVNULL)

    def close(self):
        self.restart_wine()
        self.xvfb.close()

    def wine(self, program, *args, cwd, timeout=120, env=None):
        """Runs a Windows program to its end; returns its exit code and output."""
        done = subprocess.run([WINE_RUN, self.prefix, program, *args], cwd=cwd,
                              env=env or self.env,
                              capture_output=True, text=True, timeout=timeout)
        return done.returncode, done.stdout

    def opened(self):
        """What Wine has handed the desktop to open so far, one URL a line."""
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as f:
            return f.read().splitlines()

    def xdotool(self, *args):
        return xsession.tool(self.env, "xdotool", *args)

    def screenshot(self):
        return Image.open(io.BytesIO(xsession.grab(self.env))).convert("RGB")

    def windows(self):
        """Every mapped window of the game: (title, left, top, width, height)."""
        found = []
        ids = self.xdotool("search", "--onlyvisible", "--classname", "quenmire.exe").split()
        for window in ids:
            try:
                place = xsession.geometry(self.env, window)
            except (KeyError, ValueError):
                continue  # gone since the search
            found.append((self.xdotool("getwindowname", window).rstrip("\n"),) + place)
        return found

    def window_named(self, name):
        return next((w for w in self.windows() if w[0] == name), None)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.05)
        self.xdotool("click", button)
        time.sleep(0.05)

    def key(self, *keys):
        for key in keys:
            self.xdotool("key", key)
            time.sleep(0.15)


class Game:
    """One copy of Quenmire.exe running from its own folder."""

    def __init__(self, session, folder, env=None):
        self.session, self.folder = session, folder
        # The pointer is kept off the window: a button under it would show its hover face.
        session.xdotool("mousemove", SCREEN[0] - 5, SCREEN[1] - 5)
        self.log = open(os.path.join(folder, "wine.log"), "w")
        self.process = subprocess.Popen([WINE_RUN, session.prefix, os.path.join(folder, "Quenmire.exe")],
                                        cwd=folder, env=env or session.env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.left = self.top = None

    def wait_started(self):
        """The program really started: its window is mapped and it is still running."""
        window = wait_for(lambda: self.session.window_named("Quenmire"), patience=90)
        if window is None or self.process.poll() is not None:
            return None
        self.left, self.top = window[1], window[2]
        return window

    def at(self, x, y):
        return self.left + x, self.top + y

    def drag(self, grip, dx, dy):
        """Drags the window by the skin point grip, in ten steps of (dx, dy) / 10."""
        s = self.session
        start = self.at(*grip)
        s.xdotool("mousemove", *start)
        time.sleep(0.3)
        s.xdotool("mousedown", 1)
        time.sleep(0.3)
        for step in range(1, 11):
            s.xdotool("mousemove", start[0] + dx * step // 10, start[1] + dy * step // 10)
            time.sleep(0.05)
        time.sleep(0.3)
        s.xdotool("mouseup", 1)

    def press_button(self, name, button=1):
        rect = BUTTONS[name][0]
        self.session.click(*self.at((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2), button)

    def frame(self):
        shot = self.session.screenshot()
        return shot.crop((self.left, self.top, self.left + WINDOW[0], self.top + WINDOW[1]))

    def wait_exit(self, patience=PATIENCE):
        try:
            return self.process.wait(timeout=patience)
        except subprocess.TimeoutExpired:
            return None
        finally:
            self.log.close()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


def game_folder(parent, name):
    folder = os.path.join(parent, name)
    os.makedirs(folder)
    source = os.path.dirname(EXE)
    for file in ("Quenmire.exe", "WILLROGE.ttf", "help.html"):
        shutil.copy(os.path.join(source, file), folder)
    return folder


def path_of_file_url(url):
    """The Unix path a file URL names, or None for any other URL."""
    parsed = urllib.parse.urlparse(url)
    return urllib.parse.unquote(parsed.path) if parsed.scheme == "file" else None


def windows_1252(data):
    """Bytes read as Windows-1252, as Windows reads them: Python's codec has no character
    for the five bytes the code page leaves undefined, Windows their C1 controls."""
    return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252")
                   for b in data)


def closed_cell_mismatches(frame):
    """Cells that do not show the full cover of a closed cell."""
    cover = sheet("cells.bmp").crop((1, 1, 34, 32))
    wrong = []
    for col in range(10):
        for row in range(10):
            x, y = cell_origin(col, row)
            # A cell's right column and bottom row are overdrawn by its neighbours.
            w = 33 if col == 9 else 32
            h = 31 if row == 9 else 30
            if frame.crop((x, y, x + w, y + h)).tobytes() != cover.crop((0, 0, w, h)).tobytes():
                wrong.append((col, row))
    return wrong


def shows_open_tile(frame, col, row):
    """The cell shows a settled picture: a digit or the fox at full size (sheet row 0)."""
    cells = sheet("cells.bmp")
    x, y = cell_origin(col, row)
    shown = frame.crop((x, y, x + 32, y + 30)).load()
    for kind in range(11):
        tile = cells.crop((33 * (kind + 1) + 1, 1, 33 * (kind + 1) + 33, 31)).load()
        # The small digits of a fox's cell stand at its top-left corner.
        if all(shown[i, j] == tile[i, j] for j in range(30) for i in range(32)
               if not (i < 10 and (j < 12 or 16 <= j < 28))):
            return True
    return False


class WindowsGame(unittest.TestCase):
    """The game's window, input, menus, dialogs, files and ending, in one run of Wine."""

    @classmethod
    def setUpClass(cls):
        os.makedirs(WORK, exist_ok=True)
        cls.session = Session(WORK)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def start(self, name, env=None):
        folder = game_folder(WORK, name)
        game = Game(self.session, folder, env)
        self.addCleanup(game.kill)
        window = game.wait_started()
        self.assertIsNotNone(window, "the game did not start: see " + game.log.name)
        return game, folder

    def test_window_input_menus_dialogs_and_exit(self):
        game, folder = self.start("play")
        s = self.session

        # Centred on the primary screen, at the skin's size: (331, 171) on 1024 x 768.
        window = s.window_named("Quenmire")
        centred = (SCREEN[0] // 2 - WINDOW[0] // 2, SCREEN[1] // 2 - WINDOW[1] // 2)
        self.assertEqual(window[1:], centred + WINDOW)

        # The results file comes into being, empty, beside the executable.
        results = os.path.join(folder, "foxres.dat")
        self.assertTrue(wait_for(lambda: os.path.exists(results)), "no foxres.dat")
        self.assertEqual(os.path.getsize(results), 0)

        # The shape and the picture: the key colour is cut away, every other pixel of the
        # skin outside the board, the buttons and the counters is shown as it is, the
        # buttons show their normal faces and every cell is closed.
        skin = sheet("skin.bmp")
        buttons = sheet("buttons.bmp")

        def frame_faults():
            shot = s.screenshot()
            background = shot.getpixel((0, 0))
            frame = shot.crop((game.left, game.top, game.left + WINDOW[0], game.top + WINDOW[1]))
            faults = []
            skin_pixels, shown = skin.load(), frame.load()
            covered = [CELLS_DRAWN] + COUNTERS + [
                (r[0], r[1], r[0] + size[0], r[1] + size[1]) for r, _, size, _ in BUTTONS.values()]
            for y in range(WINDOW[1]):
                for x in range(WINDOW[0]):
                    want = skin_pixels[x, y]
                    if want == KEY:
                        if shown[x, y] != background:
                            faults.append(("not cut away", x, y, shown[x, y]))
                    elif not any(inside(r, x, y) for r in covered) and shown[x, y] != want:
                        faults.append(("skin", x, y, shown[x, y], want))
                if len(faults) > 20:
                    break
            for name, (rect, source_x, size, faces) in BUTTONS.items():
                face = buttons.crop((source_x, faces[0], source_x + size[0], faces[0] + size[1]))
                drawn = frame.crop((rect[0], rect[1], rect[0] + size[0], rect[1] + size[1]))
                if face.tobytes() != drawn.tobytes():
                    faults.append(("button face", name))
            faults += [("closed cell", c) for c in closed_cell_mismatches(frame)]
            return faults

        # The first paint may still be on its way.
        faults = [] if wait_for(lambda: not frame_faults()) else frame_faults()
        self.assertEqual(faults, [])

        # A second copy ends at once with exit code 1, and shows no window.
        code, _ = s.wine(os.path.join(folder, "Quenmire.exe"), cwd=folder)
        self.assertEqual(code, 1)
        self.assertEqual([w[0] for w in s.windows()].count("Quenmire"), 1)
        self.assertIsNone(game.process.poll())

        # A click on a cell opens it: it settles on a digit or a fox.
        s.click(*game.at(*[v + 15 for v in cell_origin(2, 3)]))
        self.assertTrue(wait_for(lambda: shows_open_tile(game.frame(), 2, 3)),
                        "the clicked cell did not open")

        # The File menu opens at the File button's left edge and bottom.
        game.press_button("file")
        menu_at = game.at(55, 91)
        self.assertTrue(wait_for(lambda: any(w[1:3] == menu_at for w in s.windows())),
                        "no menu at %s: %s" % (menu_at, s.windows()))
        s.key("Escape")
        self.assertTrue(wait_for(lambda: not any(w[1:3] == menu_at for w in s.windows())))

        # About, from the Help menu: the fireworks control shows the credits in white and
        # fire in blue as its ticks arrive; Enter closes it.
        game.press_button("help")
        self.assertTrue(wait_for(lambda: any(w[1:3] == game.at(233, 91) for w in s.windows())))
        s.key("Down", "Down", "Down", "Return")
        about = wait_for(lambda: s.window_named("About"))
        self.assertIsNotNone(about, "no About box")

        def about_pixels():
            left, top, width, height = about[1:]
            inner = s.screenshot().crop((left + width // 5, top + height // 5,
                                         left + 4 * width // 5, top + 7 * height // 10))
            colours = inner.getdata()
            white = sum(1 for c in colours if c == (255, 255, 255))
            fire = sum(1 for c in colours if c[0] == 0 and 0 < c[2] < 255 and c[1] <= c[2])
            return white > 30 and fire > 0

        self.assertTrue(wait_for(about_pixels), "the About control shows no text or fire")
        s.key("Return")
        self.assertTrue(wait_for(lambda: s.window_named("About") is None), "About stays open")

        # Options: two levels down and OK deals a new game at once: every cell closed
        # again, another number of foxes left. One level down would not do: when the
        # cell clicked above held a fox, the counter already shows one fewer.
        foxes_before = game.frame().crop(FOXES_LEFT_RECT).tobytes()
        game.press_button("options")
        self.assertIsNotNone(wait_for(lambda: s.window_named("Options")), "no Options dialog")
        # Wine maps the dialog before it gives the level field the focus; keys sent in
        # between go nowhere; a loaded machine can take more than a second.
        time.sleep(2.0)
        s.key("Down", "Down", "Return")
        self.assertTrue(wait_for(lambda: s.window_named("Options") is None))
        self.assertTrue(wait_for(lambda: not closed_cell_mismatches(game.frame())),
                        "the new level dealt no new game")
        # The counters are written over the frame after it is copied: give them a moment.
        self.assertTrue(
            wait_for(lambda: game.frame().crop(FOXES_LEFT_RECT).tobytes() != foxes_before),
            "the foxes-left counter kept the old level's number")

        # A drag on the skin, away from the buttons and the board, moves the window.
        grip = self.grip_point(skin)
        game.drag(grip, 40, 30)
        moved = (game.left + 40, game.top + 30)
        self.assertTrue(wait_for(lambda: (s.window_named("Quenmire") or (0, 0, 0))[1:3] == moved),
                        "the window is at %s, not %s" % (s.window_named("Quenmire"), moved))
        game.left, game.top = moved

        # The Close button ends the program with exit code 0.
        game.press_button("close")
        self.assertEqual(game.wait_exit(), 0)
        self.assertTrue(wait_for(lambda: s.window_named("Quenmire") is None))

    def grip_point(self, skin):
        """A point of the skin with room around it, outside the buttons and the board."""
        pixels = skin.load()
        avoid = [CELLS_DRAWN] + COUNTERS + [r for r, _, _, _ in BUTTONS.values()]
        for y in range(20, 98):
            for x in range(20, WINDOW[0] - 20):
                box = [(x + dx, y + dy) for dx in (-6, 0, 6) for dy in (-6, 0, 6)]
                if all(pixels[p] != KEY and not any(inside(r, *p) for r in avoid) for p in box):
                    return x, y
        self.fail("the skin has no point to drag by")

    # Game folders by name. -----------------------------------------------------------------

    def drawn_counters(self, game):
        """The two counters once they are drawn over the skin and hold still, else None."""
        skin = sheet("skin.bmp")
        blank = [skin.crop(r).tobytes() for r in COUNTERS]
        shown = xsession.still(lambda: [game.frame().crop(r).tobytes() for r in COUNTERS], 0.3)
        return shown if shown and all(a != b for a, b in zip(shown, blank)) else None

    def run_in_named_folder(self, parent, name, font):
        """Starts the game in parent/name; checks its results file and its Help there and
        returns its counters' picture."""
        s = self.session
        folder = game_folder(parent, name)
        if not font:
            os.remove(os.path.join(folder, "WILLROGE.ttf"))
        look_alike = LOOK_ALIKES.get(name)
        if look_alike:
            os.makedirs(os.path.join(parent, look_alike))
        game = Game(s, folder)
        self.addCleanup(game.kill)
        self.assertIsNotNone(game.wait_started(), "the game did not start: see " + game.log.name)

        results = os.path.join(folder, "foxres.dat")
        self.assertTrue(wait_for(lambda: os.path.exists(results)), "no foxres.dat")
        self.assertEqual(os.path.getsize(results), 0)
        counters = wait_for(lambda: self.drawn_counters(game))
        self.assertIsNotNone(counters, "the counters were never drawn")

        # Help, the Help menu's first item, hands the desktop the page beside the game.
        seen = len(s.opened())
        game.press_button("help")
        self.assertTrue(wait_for(lambda: any(w[1:3] == game.at(233, 91) for w in s.windows())),
                        "no Help menu")
        s.key("Down", "Return")
        opened = wait_for(lambda: s.opened()[seen:])
        self.assertIsNotNone(opened, "Help opened nothing")
        self.assertEqual([path_of_file_url(url) for url in opened],
                         [os.path.join(folder, "help.html")])
        if look_alike:
            self.assertEqual(os.listdir(os.path.join(parent, look_alike)), [],
                             "the game used the look-alike folder")
        # Help left the window minimized: it is closed as the taskbar would close it. The
        # normal end takes the font file out of the system's fonts again, so the next
        # row's game does not find it there.
        code, _ = s.wine("taskkill", "/im", "Quenmire.exe", cwd=folder)
        self.assertEqual(code, 0, "taskkill found no game to close")
        self.assertEqual(game.wait_exit(), 0)
        return counters

    def test_a_game_folder_of_any_name_finds_its_font_help_page_and_results(self):
        # A font file added to the system's fonts stays there for the Wine session until it
        # is taken out: a fresh session, so no earlier test's game has left one behind.
        self.session.restart_wine()
        parent = os.path.join(WORK, "names")
        counters = {}
        for name, font, why in FOLDERS:
            with self.subTest(folder=name, why=why):
                counters[name] = self.run_in_named_folder(parent, name, font)
        reference = counters.get(FOLDERS[0][0])
        self.assertIsNotNone(reference)
        self.assertTrue(counters.get("no font") not in (None, reference),
                        "the counters look the same without the font")
        for name, font, _ in FOLDERS:
            if font and name in counters:
                self.assertTrue(counters[name] == reference,
                                "%s: the counters are not drawn in WILLROGE" % name)

    # The results file: what one build writes, the other reads. ---------------------------

    ROWS = [("9", "1", "Linux Player", "42"), ("9", "2", "Ada", "57"), ("4", "1", "Bo", "300")]

    def write_with_linux_tool(self, path):
        args = [TOOL_LINUX, "write", path] + [v for row in self.ROWS for v in row]
        subprocess.run(args, check=True)

    def dump_with_linux_tool(self, path):
        return subprocess.run([TOOL_LINUX, "dump", path], check=True, capture_output=True,
                              text=True).stdout

    def dump_with_windows_tool(self, folder, name):
        code, out = self.session.wine(TOOL_WIN, "dump", name, cwd=folder)
        self.assertEqual(code, 0)
        return out.replace("\r\n", "\n")

    def top10_picture(self, folder, env=None):
        """Starts the game in folder, opens Top 10 from the File menu and returns its picture."""
        game = Game(self.session, folder, env)
        self.addCleanup(game.kill)
        self.assertIsNotNone(game.wait_started(), "the game did not start")
        s = self.session
        self.assertTrue(wait_for(lambda: not closed_cell_mismatches(game.frame())),
                        "the board was never painted")
        before = s.screenshot()
        game.press_button("file")
        self.assertTrue(wait_for(lambda: any(w[1:3] == game.at(55, 91) for w in s.windows())))
        s.key("Down", "Down", "Return")
        top10 = wait_for(lambda: s.window_named("Top 10"))
        self.assertIsNotNone(top10, "no Top 10 dialog")
        left, top, width, height = top10[1:]
        box = (left, top, left + width, top + height)
        beneath = list(before.crop(box).getdata())

        # A window that Wine has mapped but not yet painted shows what lay beneath it: the
        # picture is taken once it holds still and is mostly the dialog's own.
        def painted():
            shown = xsession.still(lambda: s.screenshot().crop(box), 0.3)
            if shown is None:
                return None
            kept = sum(1 for a, b in zip(shown.getdata(), beneath) if a == b)
            return shown if kept < len(beneath) // 2 else None

        picture = wait_for(painted)
        self.assertIsNotNone(picture, "the Top 10 dialog was never painted")
        s.key("Return")
        self.assertTrue(wait_for(lambda: s.window_named("Top 10") is None))
        game.press_button("close")
        self.assertEqual(game.wait_exit(), 0)
        return picture

    def test_results_written_by_each_build_are_read_by_the_other(self):
        linux_folder = game_folder(WORK, "from-linux")
        windows_folder = os.path.join(WORK, "from-windows")
        os.makedirs(windows_folder)
        linux_file = os.path.join(linux_folder, "foxres.dat")
        self.write_with_linux_tool(linux_file)
        code, _ = self.session.wine(TOOL_WIN, "write", "foxres.dat",
                                    *[v for row in self.ROWS for v in row], cwd=windows_folder)
        self.assertEqual(code, 0)
        windows_file = os.path.join(windows_folder, "foxres.dat")
        with open(linux_file, "rb") as a, open(windows_file, "rb") as b:
            linux_bytes, windows_bytes = a.read(), b.read()
        self.assertEqual(len(linux_bytes), 4320)
        self.assertEqual(linux_bytes, windows_bytes)

        # Both builds read both files as the same tables.
        expected = self.dump_with_linux_tool(linux_file)
        for line in ("9 1 42 %s Linux Player" % b"Linux Player".hex(),
                     "9 2 57 416461 Ada", "4 1 300 426f Bo", "9 3 100 - "):
            self.assertIn(line + "\n", expected)
        self.assertEqual(self.dump_with_windows_tool(linux_folder, "foxres.dat"), expected)
        self.assertEqual(self.dump_with_linux_tool(windows_file), expected)

        # The Windows game shows the table of the Linux file, and it is not the empty one.
        shown = self.top10_picture(linux_folder)
        empty_folder = game_folder(WORK, "empty")
        self.assertNotEqual(shown.tobytes(), self.top10_picture(empty_folder).tobytes())
        with open(linux_file, "rb") as f:
            self.assertEqual(f.read(), linux_bytes, "showing the table changed the file")

    # Names typed into the real games. The first is stored alike by both builds (Ł has no
    # byte: each fits it to L), and its bytes are also well-formed UTF-8 for another name,
    # "Müller Lukasz ’", which a reader that guesses would show. The second's bytes are
    # not UTF-8; it is typed on Linux only.
    TYPED = "MÃ¼ller Łukasz â€™"
    STORED = b"M\xc3\xbcller Lukasz \xe2\x80\x99"
    TYPED_ON_LINUX = "Zoë ærø €5"
    STORED_ON_LINUX = b"Zo\xeb \xe6r\xf8 \x805"

    def test_names_typed_in_each_game_read_the_same_in_the_other(self):
        """A name typed into the Windows game and the same name typed into the Linux game are
        the same bytes in their files, Windows-1252; each build's tool reads every file's
        names as those bytes and as the same text (Windows by its own table of code page
        1252, Linux by the layers' reading); and each game's Top 10 shows the other's file
        as it shows its own."""
        # The Windows game runs on a Polish system, whose ANSI code page (1250) is not 1252:
        # the file means the same all the same.
        polish = self.polish_windows()
        windows_file = self.finish_a_windows_game(self.TYPED, polish)
        linux_files = [self.finish_a_linux_game(name, "linux-%d" % i)
                       for i, name in enumerate((self.TYPED, self.TYPED_ON_LINUX))]
        # Each check goes on to the next when it fails, so that a run tells both ways apart.
        with self.subTest("the bytes and the text each build reads from each file"):
            self.assertEqual(self.first_rows(windows_file), [(self.STORED, 9)])
            self.assertEqual(self.first_rows(linux_files[0]), [(self.STORED, 9)])
            self.assertEqual(self.first_rows(linux_files[1]), [(self.STORED_ON_LINUX, 9)])

        # What each player sees in the Top 10: the name cells, left of the moves, which
        # differ from game to game.
        names_part = (0, 0, 245, 80)
        with self.subTest("the Windows game shows the Linux file's name as its own"):
            windows_shows = self.top10_picture(os.path.dirname(windows_file), polish)
            linux_folder = game_folder(WORK, "linux-file-on-windows")
            shutil.copy(linux_files[0], linux_folder)
            self.assertEqual(self.top10_picture(linux_folder, polish).crop(names_part).tobytes(),
                             windows_shows.crop(names_part).tobytes())
        with self.subTest("the Linux game shows the Windows file's name as its own"):
            linux_shows = [self.linux_top10_picture(path, "linux-top10-%d" % i).crop(names_part)
                           .tobytes() for i, path in enumerate((linux_files[0], windows_file))]
            self.assertEqual(linux_shows[1], linux_shows[0])

    def polish_windows(self):
        """The environment of a Wine run as on a Polish Windows, checked to be one."""
        locales = os.path.join(WORK, "locales")
        subprocess.run([os.path.join(os.path.dirname(WINE_RUN), "wine-locale.sh"), locales,
                        "pl_PL"], check=True)
        env = dict(self.session.env, QUENMIRE_WINE_LOCALE="pl_PL.UTF-8", LOCPATH=locales)
        code, out = self.session.wine(TOOL_WIN, "code-page", cwd=WORK, env=env)
        self.assertEqual((code, out.strip()), (0, "1250"), "not a Polish Windows")
        return env

    def first_rows(self, path):
        """The rows of the file that are not empty, as (name bytes, level), after checking
        that both builds' tools read the file alike and read each name as the text its
        Windows-1252 bytes stand for."""
        folder, name = os.path.split(path)
        read_on_linux = self.dump_with_linux_tool(path)
        self.assertEqual(self.dump_with_windows_tool(folder, name), read_on_linux)
        rows = []
        for line in read_on_linux.splitlines():
            level, rank, moves, hex_name, shown = line.split(" ", 4)
            if hex_name == "-":
                self.assertEqual((moves, shown), ("100", ""), line)
                continue
            stored = bytes.fromhex(hex_name)
            self.assertEqual(shown, windows_1252(stored), line)
            self.assertEqual(rank, "1", line)
            self.assertTrue(9 <= int(moves) <= 99, line)
            rows.append((stored, int(level)))
        return rows

    def finish_a_linux_game(self, name, folder_name):
        """Plays a game of the real Linux game to its end in a folder of its own, types name
        into its name dialog, and returns the path of the results file it wrote."""
        folder = os.path.join(WORK, folder_name)
        os.makedirs(folder)
        display = self.linux_display()
        game = linux.Game(display, folder)
        self.addCleanup(game.cleanup)
        game.start()
        self.assertTrue(game.wait_window(), "the Linux game did not start: " + game.output())
        self.assertTrue(game.drag_to_corner())
        self.assertEqual(game.play_to_the_end(name, by_keysym=True), "recorded", game.output())
        self.assertEqual(game.close(), 0, game.output())
        return os.path.join(folder, "foxres.dat")

    def linux_top10_picture(self, results, folder_name):
        """The real Linux game's Top 10 of a copy of the results file, as shown."""
        folder = os.path.join(WORK, folder_name)
        os.makedirs(folder)
        shutil.copy(results, folder)
        game = linux.Game(self.linux_display(), folder)
        self.addCleanup(game.cleanup)
        game.start()
        self.assertTrue(game.wait_window(), "the Linux game did not start: " + game.output())
        game.choose_from_menu("file", ["Down", "Down", "Return"])
        dialog = linux.wait_for(lambda: game.windows_named(linux.TOP10))
        self.assertTrue(dialog, "no Top 10 on Linux")
        game.tool("xdotool", "mousemove", 0, 0)

        def shown():
            picture = Image.open(io.BytesIO(xsession.grab_window(game.env, dialog[0])))
            return picture.convert("RGB").tobytes(), picture.size

        # Taken once it holds still: the dialog may still be on its way to the screen.
        picture = linux.wait_for(lambda: xsession.still(shown, 0.3))
        self.assertIsNotNone(picture, "the Linux Top 10 never held still")
        self.assertTrue(game.answer(linux.TOP10, dialog[0]))
        self.assertEqual(game.close(), 0, game.output())
        return Image.frombytes("RGB", picture[1], picture[0])

    def linux_display(self):
        if getattr(self, "_linux_display", None) is None:
            self._linux_display = linux.Display()
            self.addCleanup(self._linux_display.close)
        return self._linux_display

    def finish_a_windows_game(self, name, env):
        """Plays a game of the Windows game to its end with env, types name into its name
        dialog and returns the path of the results file it wrote."""
        # In a folder whose name the ANSI code page cannot spell, which must not matter.
        game, folder = self.start("Игры", env)
        s = self.session
        # The dialogs of a game's end open in the middle of the screen, over the board of a
        # centred window, where a click meant for a cell could press their buttons. The
        # window is dragged towards the top-left corner first, so that the cells clicked
        # stay clear of them, and the dialogs are looked for before every click.
        corner = (game.left - 300, game.top - 150)
        game.drag(self.grip_point(sheet("skin.bmp")), -300, -150)
        # Wine moves the window once, when it handles the release.
        self.assertTrue(wait_for(lambda: (s.window_named("Quenmire") or (0, 0, 0))[1:3] == corner),
                        "the drag left the window at %s" % (s.window_named("Quenmire"),))
        game.left, game.top = corner
        ending = ("Enter your name", "Game Over...", "Top 10")

        def end_dialog():
            return next((w for w in s.windows() if w[0] in ending), None)

        # Foxes stand in columns and rows 0..8 only, so probing those 81 cells again and
        # again catches them all. Each cell costs one move at most, a fox's cell at most two
        # more; clicks after the last catch count nothing: fewer than 100 moves, a place in
        # an empty table.
        cells = [(c, r) for r in range(9) for c in range(9)]
        shown = None
        # The game reads the pointer when it handles a release: a program that runs behind
        # may probe where the pointer has gone since, so each pass waits longer after
        # every click.
        for pause in (0.05, 0.1, 0.2, 0.3, 0.4, 0.5):
            for col, row in cells:
                s.xdotool("mousemove", *game.at(*[v + 15 for v in cell_origin(col, row)]))
                shown = end_dialog()
                if shown:
                    break
                s.xdotool("click", 1)
                time.sleep(pause)
            # A game ends only once its board has settled after the last catch.
            shown = shown or wait_for(end_dialog, patience=3)
            if shown:
                break
        self.assertIsNotNone(shown, "the game never ended")
        self.assertEqual(shown[0], "Enter your name", "the game ended with %s" % (shown,))
        time.sleep(0.5)
        # Each character by its keysym, which Wine turns into the character typed.
        s.xdotool("key", "--delay", "50", *xsession.key_names(name))
        s.key("Return")
        self.assertIsNotNone(wait_for(lambda: s.window_named("Top 10")), "no Top 10 dialog")
        s.key("Return")
        self.assertTrue(wait_for(lambda: s.window_named("Top 10") is None))
        game.press_button("close")
        self.assertEqual(game.wait_exit(), 0)

        results = os.path.join(folder, "foxres.dat")
        self.assertEqual(os.path.getsize(results), 4320)
        return results

    # A game from the keyboard alone. -----------------------------------------------------

    def test_a_game_played_won_and_ended_from_the_keyboard(self):
        """Keys only, into the game's own window: the menus and the Options dialog reached
        from F10, About through the Help menu, a game won with the arrows and Space, the
        name typed and the Top 10 row it earns, a new game with Ctrl+N, another level and
        the end with Ctrl+Q; F1's help page in a second game, and Alt+F4 in a third."""
        game, folder = self.start("keys")
        s = self.session
        self.assertTrue(wait_for(lambda: not closed_cell_mismatches(game.frame())),
                        "the board was never painted")
        dealt = wait_for(lambda: self.drawn_counters(game))
        self.assertIsNotNone(dealt, "the counters were never drawn")
        # xdotool sends keys to the window that has the keyboard's focus: the game's, once
        # Wine has given it the focus it asked for when it was shown.
        window = self.game_window_id()
        self.assertTrue(wait_for(lambda: self.focused_window() == window),
                        "the game's window never got the keyboard's focus")
        file_menu, help_menu = game.at(55, 91), game.at(233, 91)

        def menu_at(place):
            return any(w[1:3] == place for w in s.windows())

        # F10 opens the File menu; Right goes on to Options, whose dialog Escape closes.
        s.key("F10")
        self.assertTrue(wait_for(lambda: menu_at(file_menu)), "F10 opened no File menu")
        s.key("Right")
        self.assertIsNotNone(wait_for(lambda: s.window_named("Options")),
                             "Right from the File menu opened no Options dialog")
        self.assertFalse(menu_at(file_menu), "the File menu stayed open")
        self.wait_focus_on("Options")
        s.key("Escape")
        self.assertTrue(wait_for(lambda: s.window_named("Options") is None))

        # Left from the File menu wraps round to the Help menu, whose first item is
        # highlighted: two Downs reach About, past the separator; Enter closes it again.
        self.assertTrue(wait_for(lambda: self.focused_window() == window))
        s.key("F10")
        self.assertTrue(wait_for(lambda: menu_at(file_menu)))
        s.key("Left")
        self.assertTrue(wait_for(lambda: menu_at(help_menu)),
                        "Left from the File menu opened no Help menu")
        s.key("Down", "Down", "Return")
        self.assertIsNotNone(wait_for(lambda: s.window_named("About")), "no About box")
        s.key("Return")
        self.assertTrue(wait_for(lambda: s.window_named("About") is None), "About stays open")

        # Escape leaves a menu with no choice: the game goes on, every cell still closed.
        self.assertTrue(wait_for(lambda: self.focused_window() == window))
        s.key("F10")
        self.assertTrue(wait_for(lambda: menu_at(file_menu)))
        s.key("Escape")
        self.assertTrue(wait_for(lambda: not menu_at(file_menu)))
        self.assertEqual(closed_cell_mismatches(game.frame()), [])

        name = "Keys Only"
        self.assertEqual(self.win_from_the_keyboard(game, name), "Enter your name")
        s.key("Return")
        self.assertIsNotNone(wait_for(lambda: s.window_named("Top 10")), "no Top 10 dialog")
        s.key("Return")
        self.assertTrue(wait_for(lambda: s.window_named("Top 10") is None))
        results = os.path.join(folder, "foxres.dat")
        self.assertEqual(self.first_rows(results), [(name.encode(), 9)])

        # Once the game is won Ctrl+N asks nothing: a new board at once, no move made, every
        # cell closed but for the one that may show the cursor.
        self.assertTrue(wait_for(lambda: self.focused_window() == window))
        s.key("ctrl+n")

        def fresh_game():
            # The cursor's frame covers its cell's whole picture, whose last column and row
            # lie under the neighbours to the right and below: at most those four differ.
            wrong = closed_cell_mismatches(game.frame())
            left = min((c for c, _ in wrong), default=0)
            top = min((r for _, r in wrong), default=0)
            return (self.drawn_counters(game) == dealt and
                    all(c - left <= 1 and r - top <= 1 for c, r in wrong))

        self.assertTrue(wait_for(fresh_game), "Ctrl+N dealt no new game")
        # In the middle of a game it asks, and No keeps the game as it was.
        s.key("space")
        probed = wait_for(lambda: (self.drawn_counters(game) or dealt) != dealt and
                          xsession.still(game.frame, 0.3))
        self.assertTrue(probed, "Space made no move")
        s.key("ctrl+n")
        self.assertIsNotNone(wait_for(lambda: s.window_named("New Game...")),
                             "Ctrl+N in a game asked nothing")
        self.wait_focus_on("New Game...")
        s.key("n")
        self.assertTrue(wait_for(lambda: s.window_named("New Game...") is None))
        self.assertTrue(wait_for(lambda: game.frame().tobytes() == probed.tobytes()),
                        "No did not keep the game")

        # Options from the keyboard changes the level: a new game at once, with fewer foxes.
        self.assertTrue(wait_for(lambda: self.focused_window() == window))
        s.key("F10")
        self.assertTrue(wait_for(lambda: menu_at(file_menu)))
        s.key("Right")
        self.assertIsNotNone(wait_for(lambda: s.window_named("Options")), "no Options dialog")
        self.wait_focus_on("Options")
        s.key("Down", "Down", "Return")
        self.assertTrue(wait_for(lambda: s.window_named("Options") is None))
        self.assertTrue(wait_for(lambda: (self.drawn_counters(game) or dealt)[1] != dealt[1]),
                        "the level chosen by keys dealt no game with another number of foxes")

        self.assertTrue(wait_for(lambda: self.focused_window() == window))
        s.key("ctrl+q")
        self.assertEqual(game.wait_exit(), 0, "Ctrl+Q did not end the game")

        # F1 hands the desktop the help page beside the game, as the Help item does.
        game, folder = self.start("keys-help")
        self.assertTrue(wait_for(lambda: self.focused_window() == self.game_window_id()))
        seen = len(s.opened())
        s.key("F1")
        opened = wait_for(lambda: s.opened()[seen:])
        self.assertEqual([path_of_file_url(url) for url in opened or []],
                         [os.path.join(folder, "help.html")])
        code, _ = s.wine("taskkill", "/im", "Quenmire.exe", cwd=folder)
        self.assertEqual(code, 0, "taskkill found no game to close")
        self.assertEqual(game.wait_exit(), 0)

        # The keys the game does not take stay the system's: Alt+F4 closes the window.
        game, folder = self.start("keys-system")
        self.assertTrue(wait_for(lambda: self.focused_window() == self.game_window_id()))
        s.key("alt+F4")
        self.assertEqual(game.wait_exit(), 0, "Alt+F4 did not close the game")

    def game_window_id(self):
        ids = self.session.xdotool("search", "--onlyvisible", "--name", "^Quenmire$").split()
        self.assertEqual(len(ids), 1, "not one game window: %s" % ids)
        return ids[0]

    def focused_window(self):
        return self.session.xdotool("getwindowfocus").strip()

    def wait_focus_on(self, title):
        """Waits until the keyboard's focus is in the game's window of that title: Wine maps
        a dialog before it gives it the focus, and keys sent in between go nowhere."""
        x = self.session.xdotool

        def focused():
            ids = x("search", "--onlyvisible", "--name", "^%s$" % re.escape(title)).split()
            return self.focused_window() in ids

        if not wait_for(focused, patience=5):
            # Now and then Wine, with no window manager to hand it on, leaves the X focus
            # where it was when a dialog opens; the focus is then given as a window manager
            # would, and the keys still come from the keyboard alone.
            ids = x("search", "--onlyvisible", "--name", "^%s$" % re.escape(title)).split()
            if ids:
                x("windowfocus", ids[-1])
        if not wait_for(focused):
            self.fail("%s never got the focus: it is on %s (%r); windows %s" % (
                title, x("getwindowfocus", "-f").strip(),
                x("getwindowfocus", "getwindowname").strip(), self.session.windows()))

    def win_from_the_keyboard(self, game, name):
        """Sweeps the cursor over the board with the arrows, probing with Space, until the
        game ends; types name into the name dialog and answers the dialog that the end
        showed."""
        s = self.session
        ending = ("Enter your name", "Game Over...", "Top 10")

        def end_dialog():
            return next((w for w in s.windows() if w[0] in ending), None)

        # Foxes stand in columns and rows 0..8 only, so probing those 81 cells again and
        # again catches them all, in fewer than 100 moves (see the pointer's game). Page Up
        # and Home bring the cursor to the top-left cell whatever it showed before.
        s.key("Prior", "Home")
        shown = None
        for _ in range(6):
            for row in range(9):
                shown = end_dialog()
                if shown:
                    break
                # A row at a time: the keys of a row reach the window in order.
                s.xdotool("key", "--delay", "40", *(["space", "Right"] * 9), "Home", "Down")
            shown = shown or wait_for(end_dialog, patience=3)
            if shown:
                break
            s.key("Prior", "Home")
        self.assertIsNotNone(shown, "the game never ended")
        if shown[0] != "Enter your name":
            return shown[0]
        self.wait_focus_on("Enter your name")
        # The dialog may have come up while the row's last keys were on their way: what they
        # typed into the name field goes first.
        s.xdotool("key", "--delay", "50", "End", "shift+Home", "BackSpace",
                  *xsession.key_names(name))
        return shown[0]


if __name__ == "__main__":
    missing = [name for name, value in (("QUENMIRE_EXE", EXE), ("QUENMIRE_ART", ART),
                                        ("QUENMIRE_WINE_RUN", WINE_RUN),
                                        ("QUENMIRE_WINE_PREFIX_MAKER", PREFIX_MAKER),
                                        ("QUENMIRE_RESULTS_TOOL_WIN", TOOL_WIN),
                                        ("QUENMIRE_RESULTS_TOOL_LINUX", TOOL_LINUX),
                                        ("QUENMIRE_LINUX_GAME", LINUX_GAME),
                                        ("QUENMIRE_WORK", WORK)) if not value]
    if missing:
        sys.exit("e2e_wine.py: set " + ", ".join(missing))
    if not os.path.isfile(LINUX_GAME):
        sys.exit("e2e_wine.py: no Linux game at %s: build the Linux preset first, as "
                 "scripts/test.sh does" % LINUX_GAME)
    linux.BINARY = LINUX_GAME
    if os.path.isdir(WORK):
        shutil.rmtree(WORK)
    passed = unittest.main(verbosity=2, exit=False).result.wasSuccessful()
    # Kept after a failure, for its logs and pictures; the next run starts without it.
    if passed:
        shutil.rmtree(WORK, ignore_errors=True)
    sys.exit(0 if passed else 1)
