#!/usr/bin/python3
"""The real Linux game on the desktops players use, one script for all of them.

Each desktop of DESKTOPS brings up a display server (and a window manager or compositor) of
its own, with a desktop background of one known colour, and the same run is made on it:
the first picture is the skin, pixel for pixel, with the desktop showing around it; a
click opens a cell; the Options dialog opens over the game and is answered; the close
button ends the game with code 0. On X11 the window has an alpha channel (32 bits deep) only
where a compositor shows it, and is opaque (24 bits) and cut by its shape alone elsewhere;
where the desktop allows, a compositing manager is started or stopped under the running
game, which still shows the same outline and pixels. On the X11 desktops the game is driven
with xdotool; on native Wayland, where nothing outside a program can send it input, the game
reads its input from a file (QUENMIRE_TEST_INPUT), and every picture is the compositor's own
screenshot. On weston the game is also started with DISPLAY naming an X server that is
gone, where it must find the Wayland compositor by itself.

Usage: desktops_test.py DESKTOP (one of DESKTOPS), with QUENMIRE_BINARY, QUENMIRE_XPROBE
and QUENMIRE_RESOURCES in the environment, and QUENMIRE_TEST_HOOKS=1 when the game was
built with its test input.
"""
import glob
import io
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops, ImageMath

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import xsession  # noqa: E402
import quenmire_driver as driver  # noqa: E402

XPROBE = os.environ.get("QUENMIRE_XPROBE", "")
RESOURCES = os.environ.get("QUENMIRE_RESOURCES", "")
SCREEN = (1024, 768)
BACKGROUND = (0x33, 0x66, 0x99)
KEY = (255, 0, 255)
PATIENCE = 60.0
# Where the game writes text (the counters): the one part of the window not from the art.
COUNTERS = ((153, 408, 200, 422), (250, 408, 280, 422))
FACES = {"file": 0, "options": 56, "help": 176, "minimize": 245, "close": 266}
PROBED = (4, 6)
OPTIONS_POINT = (172, 80)
CLOSE_POINT = (334, 81)
MINIMIZE_POINT = (313, 81)


def wait_for(check, patience=PATIENCE):
    return xsession.wait_for(check, patience)


def art(name):
    return Image.open(os.path.join(RESOURCES, name)).convert("RGB")


def first_frame():
    """The window as the game first paints it: the skin, every cell closed, the buttons
    normal; and the mask of the pixels to compare (inside the outline, off the counters)."""
    skin = art("skin.bmp")
    frame = skin.copy()
    tile = art("cells.bmp").crop((1, 1, 34, 32))
    for col in range(10):
        for row in range(10):
            frame.paste(tile, (driver.BOARD_LEFT + 32 * col, driver.BOARD_TOP + 30 * row))
    buttons = art("buttons.bmp")
    for name, (left, top, right, bottom) in driver.BUTTONS.items():
        source = FACES[name]
        small = name in ("minimize", "close")
        width, height = (20, 17) if small else (right - left, bottom - top)
        frame.paste(buttons.crop((source, 0, source + width, height)), (left, top))
    inside = Image.new("1", skin.size, 0)
    inside.putdata([0 if pixel == KEY else 1 for pixel in skin.getdata()])
    for box in COUNTERS:
        inside.paste(0, box)
    outside = Image.new("1", skin.size, 0)
    outside.putdata([1 if pixel == KEY else 0 for pixel in skin.getdata()])
    return frame, inside, outside


def differs_where(a, b, mask):
    """Whether a and b differ anywhere mask is set."""
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    return ImageChops.logical_and(diff.convert("1"), mask).getbbox() is not None


def not_desktop(picture):
    """The bounding box of picture's pixels that are neither the desktop's background nor a
    shade of it (a compositor's shadow darkens every channel in the same measure)."""
    r, g, b = picture.split()
    # BACKGROUND is (1, 2, 3) x 0x33: a shade keeps those proportions, give or take rounding.
    other = ImageMath.eval("(abs(2 * r - g) > 3) | (abs(3 * r - b) > 4)", r=r, g=g, b=b)
    return other.convert("L").point(lambda v: 255 if v else 0).getbbox()


def opened(cell_picture):
    """Whether a cell's 32 x 30 picture is a full-size tile (a fox's with its green digit)."""
    cells = art("cells.bmp")
    digits = art("digits.bmp")
    tiles = [cells.crop((33 * k + 1, 1, 33 * k + 33, 31)) for k in range(1, 12)]
    if any(ImageChops.difference(cell_picture, t).getbbox() is None for t in tiles):
        return True
    corner = cell_picture.crop((0, 0, 10, 12))
    fox = tiles[-1].copy()
    fox.paste(corner, (0, 0))
    green = [digits.crop((10 * d, 0, 10 * d + 10, 12)) for d in range(10)]
    return (ImageChops.difference(cell_picture, fox).getbbox() is None and
            any(ImageChops.difference(corner, g).getbbox() is None for g in green))


def start(command, env, log, **options):
    with open(log, "ab") as out:
        return subprocess.Popen(command, env=env, stdout=out, stderr=out,
                                preexec_fn=xsession.end_with_parent, **options)


stop = xsession.stop


def stop_group(process):
    """Ends a process started in a session of its own with all it started (a session bus
    and the services it brought up), and waits until none of them is left."""
    def signal_all(number):
        try:
            os.killpg(process.pid, number)
            return True
        except ProcessLookupError:
            return False
    signal_all(signal.SIGTERM)
    process.wait()
    if xsession.wait_for(lambda: not signal_all(0), 10) is None:
        signal_all(signal.SIGKILL)


# -- the desktops -----------------------------------------------------------------------------

class XDesktop:
    """Xvfb with a background of its own and, when manager is given, a window manager."""

    manager = None
    native = False  # the game a Wayland client
    file_input = False  # input from a file: nothing outside the game can move its pointer
    shadow = False  # the compositor shades the desktop around the game's window
    places = True  # windows go where the game puts them (else the compositor decides)
    keeps_minimize = False  # minimize offered for every dialog, whatever the dialog asks
    minimizes = False  # a window manager that minimizes windows
    depth = 24  # of the game's window: no compositor shows it, its shape alone cuts it
    compositor = False  # xcompmgr runs from the start, without a window manager
    switches = True  # a compositing manager can be started or stopped under the game
    tools = ("Xvfb", "xdotool", "xwininfo", "xprop", "import")

    def __init__(self, scratch):
        self.scratch = scratch
        self.processes = []
        self.xvfb = xsession.Xvfb(SCREEN)
        self.display = self.xvfb.display
        # No accessibility bus: nothing here reads it, and it would outlive the run.
        self.env = dict(os.environ, DISPLAY=self.display, HOME=scratch,
                        XDG_CONFIG_HOME=os.path.join(scratch, "config"), NO_AT_BRIDGE="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        xsession.tool(self.env, XPROBE, "background", "%02x%02x%02x" % BACKGROUND)
        if self.manager:
            # In a session of its own, so that whatever it starts ends with it.
            self.processes.append(start(self.manager, self.env,
                                        os.path.join(scratch, "manager.log"),
                                        start_new_session=True))
            if not wait_for(self.managed):
                raise RuntimeError("the window manager did not start: " + self.manager[-2])
        self.compositing = None
        if self.compositor:
            self.switch_compositor()
        if not wait_for(lambda: self.screen().getpixel((0, 0)) == BACKGROUND):
            raise RuntimeError("the desktop does not show its background")

    def composited(self):
        return xsession.tool(self.env, XPROBE, "compositing").strip() == "1"

    def switch_compositor(self):
        """Starts xcompmgr, or stops the one started, once it holds the selection or has
        let it go; whether the desktop is composited now."""
        if self.compositing is None:
            self.compositing = start(["xcompmgr"], self.env,
                                     os.path.join(self.scratch, "compositor.log"),
                                     start_new_session=True)
            self.processes.append(self.compositing)
            if not wait_for(self.composited):
                raise RuntimeError("xcompmgr did not start")
            return True
        stop_group(self.compositing)
        self.processes.remove(self.compositing)
        self.compositing = None
        if not wait_for(lambda: not self.composited()):
            raise RuntimeError("xcompmgr left its selection behind")
        return False

    def managed(self):
        return "window id" in xsession.tool(self.env, "xprop", "-root",
                                            "_NET_SUPPORTING_WM_CHECK")

    def game_env(self):
        return {"WAYLAND_DISPLAY": ""}  # an X11 desktop alone, whatever runs this

    def screen(self):
        return Image.open(io.BytesIO(xsession.grab(self.env))).convert("RGB")

    def close(self):
        for process in reversed(self.processes):
            stop_group(process)
        self.xvfb.close()


class Openbox(XDesktop):
    manager = ["openbox", "--sm-disable"]
    keeps_minimize = True  # by design it lets no hint take a button away
    minimizes = True
    tools = XDesktop.tools + ("openbox",)


class Xcompmgr(XDesktop):
    """A compositing manager alone, no window manager (stopped under the running game)."""
    compositor = True
    depth = 32  # a compositor shows it: an alpha channel
    tools = XDesktop.tools + ("xcompmgr",)


class Xfwm4Compositing(XDesktop):
    # xfwm4 takes its settings from xfconfd, which a session bus of its own starts.
    manager = ["dbus-run-session", "--", "xfwm4", "--compositor=on", "--replace"]
    tools = XDesktop.tools + ("xfwm4", "dbus-run-session")
    minimizes = True
    depth = 32
    switches = False  # it composites as long as it manages

    def managed(self):
        # Compositing: the manager holds the _NET_WM_CM_S0 selection.
        return super().managed() and xsession.tool(self.env, XPROBE, "compositing").strip() == "1"


class Weston:
    """Weston on its headless back end with XWayland, its desktop in BACKGROUND."""

    tools = ("weston", "weston-screenshooter", "Xwayland", "xwininfo", "xprop")
    native = False
    # Its XWayland has no pointer of its own to move, and its window manager draws a shadow
    # under every X window without a frame.
    file_input = True
    shadow = True
    places = False
    manager = None  # its window manager is part of it, and names no actions
    minimizes = False  # it has no minimize for X windows: the button does nothing there
    depth = 32  # the compositor shows every window of its XWayland, whatever the shape
    switches = False

    def __init__(self, scratch):
        self.scratch = scratch
        self.runtime = xsession.private_runtime()
        config = os.path.join(scratch, "weston.ini")
        with open(config, "w") as out:
            out.write("[shell]\nbackground-color=0xff%02x%02x%02x\npanel-position=none\n"
                      % BACKGROUND)
        self.log = os.path.join(scratch, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.process = start(["weston", "--backend=headless-backend.so", "--use-pixman",
                              "--xwayland", "--debug", "--socket=wayland-quenmire",
                              "--width=%d" % SCREEN[0], "--height=%d" % SCREEN[1],
                              "--config=" + config, "--idle-time=0"], env, self.log)
        socket = os.path.join(self.runtime, "wayland-quenmire")
        xserver = wait_for(lambda: re.search(r"xserver listening on display (:\d+)",
                                             self.log_text()))
        if xserver is None or not wait_for(lambda: os.path.exists(socket)):
            raise RuntimeError("weston did not start:\n" + self.log_text())
        self.display = xserver.group(1)
        self.env = dict(env, WAYLAND_DISPLAY=socket, DISPLAY=self.display)
        if not wait_for(lambda: self.screen().getpixel((0, 0)) == BACKGROUND):
            raise RuntimeError("weston does not show its background")

    def log_text(self):
        with open(self.log, errors="replace") as log:
            return log.read()

    def game_env(self):
        # Both Wayland and X11 are offered, as in a Wayland session, where Qt by itself
        # would pick Wayland: the game picks X11.
        return {"WAYLAND_DISPLAY": self.env["WAYLAND_DISPLAY"], "XDG_SESSION_TYPE": "wayland"}

    def screen(self):
        shots = os.path.join(self.scratch, "shots")
        os.makedirs(shots, exist_ok=True)
        for old in glob.glob(os.path.join(shots, "*.png")):
            os.remove(old)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=shots, check=False,
                       capture_output=True, timeout=PATIENCE)
        taken = glob.glob(os.path.join(shots, "*.png"))
        if not taken:
            return Image.new("RGB", SCREEN)
        # The shot's alpha channel means nothing: the output has none.
        return Image.open(taken[0]).convert("RGB")

    def close(self):
        stop(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)


class WestonNative(Weston):
    """Weston again, with the game a Wayland client of its own choosing."""

    native = True
    shadow = False
    minimizes = True
    depth = None  # a Wayland surface

    def game_env(self):
        return {"WAYLAND_DISPLAY": self.env["WAYLAND_DISPLAY"], "QT_QPA_PLATFORM": "wayland"}


class WestonWithoutX11(WestonNative):
    """Weston again, the game told of no X server but one that is gone, and not told which
    platform to use: it finds the Wayland compositor by itself."""

    def __init__(self, scratch):
        self.gone = xsession.UnservedDisplay()
        try:
            super().__init__(scratch)
        except BaseException:
            self.gone.close()
            raise

    def game_env(self):
        return {"WAYLAND_DISPLAY": self.env["WAYLAND_DISPLAY"], "DISPLAY": self.gone.display}

    def close(self):
        super().close()
        self.gone.close()


DESKTOPS = {
    "xvfb": XDesktop,
    "openbox": Openbox,
    "xcompmgr": Xcompmgr,
    "xfwm4": Xfwm4Compositing,
    "weston-xwayland": Weston,
    "weston-wayland": WestonNative,
    "weston-x11-gone": WestonWithoutX11,
}


# -- the run ----------------------------------------------------------------------------------

class GameOnDesktop(unittest.TestCase):
    desktop_class = XDesktop

    def setUp(self):
        missing = xsession.missing_tools(self.desktop_class.tools)
        if missing:
            self.skipTest(missing[0] + " is not installed")
        self.scratch = tempfile.mkdtemp(prefix="quenmire-desktop-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.desktop = self.desktop_class(self.scratch)
        self.addCleanup(self.desktop.close)
        self.folder = os.path.join(self.scratch, "game")
        os.mkdir(self.folder)
        self.input = os.path.join(self.scratch, "input.txt")
        open(self.input, "w").close()
        extra = dict(self.desktop.game_env(), QUENMIRE_TEST_INPUT=self.input)
        if not self.desktop.file_input:
            del extra["QUENMIRE_TEST_INPUT"]
        self.game = driver.Game(self.desktop, self.folder, extra_env=extra)
        self.addCleanup(self.game.cleanup)
        self.game.start()

    @property
    def native(self):
        return self.desktop.native

    # -- what the player does, on either kind of desktop ------------------------------------

    def click(self, x, y):
        if self.desktop.file_input:
            with open(self.input, "a") as out:
                out.write("click %d %d\n" % (x, y))
        else:
            self.game.click(x, y)

    def key(self, name):
        if self.desktop.file_input:
            with open(self.input, "a") as out:
                out.write("key %s\n" % name)
        else:
            shown = self.game.open_dialog()
            if shown:
                self.game.keys(shown[1], name)

    def find_window(self, frame, inside):
        """The window's top-left on the screen, once its first frame shows there."""
        if self.desktop.places:
            # The X server is the screen: the window shows where X says it is.
            if not self.game.wait_window():
                return None
            return wait_for(lambda: self.shows(self.game.geometry()[:2], frame, inside))
        # Where the compositor decides, only its picture tells where the window is (weston
        # does not always tell XWayland where it put the window, which then stays at the
        # X position of the window's frame): look for the skin on the screen, the shadow
        # around it being the desktop's.
        if not self.native and not self.game.wait_window():
            return None
        skin_box = not_desktop(Image.composite(frame, Image.new("RGB", frame.size, BACKGROUND),
                                               inside))

        def found():
            screen = self.desktop.screen()
            box = not_desktop(screen)
            if box is None:
                return None
            origin = (box[0] - skin_box[0], box[1] - skin_box[1])
            return self.shows(origin, frame, inside, screen)
        return wait_for(found)

    def desktop_shows(self, picture, mask):
        """Whether picture is the desktop's background wherever mask is set; where the
        compositor draws a shadow, the background darkened by it."""
        background = Image.new("RGB", picture.size, BACKGROUND)
        if not self.desktop.shadow:
            return not differs_where(picture, background, mask)
        for pixel, inside in zip(picture.getdata(), mask.getdata()):
            # A shade of the background: every channel dimmed in the same measure, by less
            # than half (weston's shadow is black at 45 %). The game's own pixels, magenta or
            # black, are not.
            if inside and not all(abs(p - c * pixel[2] / BACKGROUND[2]) <= 2 and
                                  p >= c * 0.5 for p, c in zip(pixel, BACKGROUND)):
                return False
        return True

    def shows(self, origin, frame, inside, screen=None):
        screen = screen or self.desktop.screen()
        box = (origin[0], origin[1], origin[0] + frame.width, origin[1] + frame.height)
        return origin if not differs_where(screen.crop(box), frame, inside) else None

    # -- the checks -------------------------------------------------------------------------

    def test_the_game_on_this_desktop(self):
        frame, inside, outside = first_frame()
        origin = self.find_window(frame, inside)
        self.assertIsNotNone(origin, "the skin never showed whole and exact:\n" +
                             self.game.output())
        box = (origin[0], origin[1], origin[0] + frame.width, origin[1] + frame.height)
        if self.native:
            # Asked of the compositor's own XWayland, whatever display the game was told of.
            self.assertEqual(xsession.windows_named(self.desktop.env, "Quenmire"), [],
                             "the game is on XWayland, not a Wayland client")
        else:
            with self.subTest("an alpha channel only where a compositor shows the window"):
                self.assertEqual(self.depth(), self.desktop.depth)
            with self.subTest("the window's class is the one the desktop entry names"):
                entry = os.path.join(RESOURCES, "linux", "org.example.Quenmire.desktop")
                with open(entry) as lines:
                    named = re.search(r"^StartupWMClass=(.*)$", lines.read(), re.M)
                shown = re.search(r'WM_CLASS\(STRING\) = "[^"]*", "([^"]*)"',
                                  self.game.tool("xprop", "-id", self.game.window, "WM_CLASS"))
                self.assertTrue(named and shown, "no StartupWMClass or no WM_CLASS")
                self.assertEqual(shown.group(1), named.group(1))
        if self.desktop.places:
            self.assertEqual(origin, (SCREEN[0] // 2 - frame.width // 2,
                                      SCREEN[1] // 2 - frame.height // 2), "not centred")
        with self.subTest("the desktop shows outside the outline"):
            screen = self.desktop.screen()
            shown = screen.crop(box)
            ring = screen.crop((box[0] - 8, box[1] - 8, box[2] + 8, box[3] + 8))
            ring_mask = Image.new("1", ring.size, 1)
            ring_mask.paste(0, (8, 8, 8 + frame.width, 8 + frame.height))
            self.assertTrue(self.desktop_shows(shown, outside),
                            "the cut-away corners do not show the desktop")
            self.assertTrue(self.desktop_shows(ring, ring_mask),
                            "something is drawn around the window")
        if self.desktop.switches and not xsession.missing_tools(("xcompmgr",)):
            self.check_compositor_switch(frame, inside, outside, origin)

        col, row = PROBED
        cell_x, cell_y = driver.BOARD_LEFT + 32 * col, driver.BOARD_TOP + 30 * row
        self.click(cell_x + 16, cell_y + 15)
        self.assertTrue(wait_for(lambda: opened(self.desktop.screen().crop(
            (box[0] + cell_x, box[1] + cell_y, box[0] + cell_x + 32, box[1] + cell_y + 30)))),
            "the probed cell did not open")
        board_box = (box[0] + driver.BOARD_LEFT, box[1] + driver.BOARD_TOP,
                     box[0] + driver.BOARD_LEFT + 320, box[1] + driver.BOARD_TOP + 300)
        board = wait_for(lambda: xsession.still(
            lambda: self.desktop.screen().crop(board_box).tobytes(), 0.3))

        self.click(*OPTIONS_POINT)
        self.check_dialog_over_the_game(box, board_box, board)
        self.key("Escape")
        self.assertTrue(wait_for(lambda: self.desktop.screen().crop(board_box).tobytes() ==
                                 board), "the dialog did not go when answered")

        if self.native or not self.desktop.file_input:
            self.check_hover_ends_when_the_pointer_leaves(box)

        if self.desktop.minimizes:
            # The skin's own minimize button takes the game off the desktop.
            self.click(*MINIMIZE_POINT)
            self.assertTrue(wait_for(lambda: self.desktop_shows(
                self.desktop.screen().crop(box), Image.new("1", frame.size, 1))),
                "the minimize button left the game on the desktop")
            if not self.desktop.file_input:
                self.assertEqual(self.game.close(), 0)  # restored first, then closed
                return
        self.click(*CLOSE_POINT)
        self.assertEqual(self.game.wait_exit(PATIENCE), 0)

    def depth(self):
        found = re.search(r"Depth: (\d+)", self.game.tool("xwininfo", "-id", self.game.window))
        return found and int(found.group(1))

    def check_compositor_switch(self, frame, inside, outside, origin):
        """A compositing manager that starts or stops under the running game: the window
        keeps its depth, and the screen its outline and pixels."""
        composited = self.desktop.switch_compositor()
        with self.subTest("the outline stays when compositing " +
                          ("starts" if composited else "stops")):
            self.assertTrue(wait_for(lambda: self.shows(origin, frame, inside)),
                            "the skin is no longer whole and exact")
            box = (origin[0], origin[1], origin[0] + frame.width, origin[1] + frame.height)
            self.assertTrue(self.desktop_shows(self.desktop.screen().crop(box), outside),
                            "the cut-away corners do not show the desktop")
            self.assertEqual(self.depth(), self.desktop.depth)

    def check_hover_ends_when_the_pointer_leaves(self, box):
        """The pointer over File shows its hover face, and leaving the window from there
        brings back the normal one (a Wayland client never sees where the pointer went)."""
        left, top, right, bottom = driver.BUTTONS["file"]
        face = (box[0] + left, box[1] + top, box[0] + right, box[1] + bottom)
        buttons = art("buttons.bmp")
        hover, normal = buttons.crop((0, 22, 56, 43)), buttons.crop((0, 0, 56, 21))

        def shows(picture):
            return ImageChops.difference(self.desktop.screen().crop(face), picture).getbbox() \
                is None
        if self.desktop.file_input:
            with open(self.input, "a") as out:
                out.write("move %d %d\n" % ((left + right) // 2, (top + bottom) // 2))
        else:
            self.game.point((left + right) // 2, (top + bottom) // 2)
        self.assertTrue(wait_for(lambda: shows(hover)), "File shows no hover face")
        if self.desktop.file_input:
            with open(self.input, "a") as out:
                out.write("leave\n")
        else:
            self.game.tool("xdotool", "mousemove", 2, 2)
        self.assertTrue(wait_for(lambda: shows(normal)), "File stays in hover")

    def check_dialog_over_the_game(self, box, board_box, board):
        # The dialog covers part of the game (each desktop places it its own way).
        covered = wait_for(lambda: self.desktop.screen().crop(board_box).tobytes() != board)
        self.assertTrue(covered, "no dialog showed over the game")
        if self.native:
            return
        shown = wait_for(self.game.open_dialog)
        self.assertTrue(shown and shown[0] == driver.OPTIONS, "the Options dialog is not open")
        dialog = shown[1]
        props = self.game.tool("xprop", "-id", dialog, "WM_TRANSIENT_FOR",
                               "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS")
        with self.subTest("the dialog belongs to the game's window"):
            self.assertIn("window id # 0x%x" % self.game.window, props)
        if self.desktop.manager:
            with self.subTest("the window manager offers no minimize or maximize"):
                allowed = wait_for(lambda: re.search(r"_NET_WM_ALLOWED_ACTIONS\(ATOM\) = (.*)",
                                                     self.game.tool("xprop", "-id", dialog)), 5)
                self.assertTrue(allowed, "the window manager names no actions")
                self.assertIn("_NET_WM_ACTION_CLOSE", allowed.group(1))
                refused = ["_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"]
                if not self.desktop.keeps_minimize:
                    refused.append("_NET_WM_ACTION_MINIMIZE")
                for action in refused:
                    self.assertNotIn(action, allowed.group(1))
            with self.subTest("minimized, the game and its dialog come back together"):
                self.game.tool("xdotool", "windowminimize", self.game.window)
                both = lambda: (self.game.windows_named("Quenmire") +  # noqa: E731
                                self.game.windows_named(driver.OPTIONS))
                self.assertTrue(wait_for(lambda: not both(), 10), "still showing: %s" % both())
                self.game.tool("xdotool", "windowactivate", self.game.window)
                self.assertTrue(wait_for(lambda: len(both()) == 2, 10), "back: %s" % both())
        if not self.desktop.places:
            return
        with self.subTest("the dialog is centred by its whole frame"):
            extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)",
                                props)
            left, right, top, bottom = map(int, extents.groups()) if extents else (0, 0, 0, 0)

            def centred():
                x, y, width, height = self.game.geometry(dialog)
                outer = (x - left, y - top, width + left + right, height + top + bottom)
                return (abs(outer[0] - (SCREEN[0] - outer[2]) // 2) <= 1 and
                        abs(outer[1] - (SCREEN[1] - outer[3]) // 2) <= 1) or None
            self.assertTrue(wait_for(centred, 5), "the frame is not centred: %s, extents %s"
                            % (self.game.geometry(dialog), (left, right, top, bottom)))


def main():
    name = sys.argv.pop(1) if len(sys.argv) > 1 else ""
    if name not in DESKTOPS:
        sys.exit("usage: desktops_test.py " + "|".join(DESKTOPS))
    GameOnDesktop.desktop_class = DESKTOPS[name]
    if DESKTOPS[name].file_input and os.environ.get("QUENMIRE_TEST_HOOKS") != "1":
        print("skipped: the game was built without its test input (configure with "
              "-DQUENMIRE_TEST_HOOKS=ON), and nothing else can send it input on " + name)
        sys.exit(77)  # ctest's SKIP_RETURN_CODE
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
