#!/usr/bin/python3
"""Takes the README's screenshots from the real Linux game under Xvfb.

Usage: /usr/bin/python3 tools/screenshots.py [--binary build/linux/Quenmire] [--out docs]

Writes screenshot-game.png (a game after a few probes) and screenshot-about.png (the About
box opened from the Help menu). The game runs from a copy in a temporary folder, so its
results file and instance lock are its own. The window has the skin's outline: the pixels
outside it, where the skin holds its key colour, are made transparent.
"""
import argparse
import functools
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests"))
import xsession  # noqa: E402

SCREEN = (1024, 768)
KEY = (255, 0, 255)
BOARD_LEFT, BOARD_TOP = 20, 98
HELP_BUTTON = (233, 70, 302, 91)
CLOSE_BUTTON = (325, 73, 343, 90)
# The fireworks control within the About box.
FIREWORKS = (8, 8, 302, 314)
WHITE = (255, 255, 255)
# The cells probed for the game's picture, as (column, row).
PROBES = [(2, 3), (7, 1), (5, 6), (1, 8), (8, 8)]
# A board that holds still this long has settled: a cell changes every 50 ms while it
# animates.
SETTLE = 0.5
PATIENCE = 15.0
wait_for = functools.partial(xsession.wait_for, patience=PATIENCE)


class Session:
    """An X server, and the game started from a copy of its folder on it."""

    def __init__(self, binary):
        self.work = tempfile.mkdtemp(prefix="quenmire-shots-")
        self.runtime = os.path.join(self.work, "run")
        self.folder = os.path.join(self.work, "game")
        os.mkdir(self.runtime, 0o700)
        os.mkdir(self.folder)
        program = xsession.copy_game(binary, self.folder, data=("WILLROGE.ttf", "help.html"),
                                     fallback=os.path.join(ROOT, "resources"))
        self.xvfb = xsession.Xvfb(SCREEN)
        self.env = xsession.game_env(self.xvfb.display, self.runtime)
        self.game = subprocess.Popen([program], env=self.env, cwd=self.folder,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        if self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self.xvfb.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def tool(self, *args):
        return xsession.tool(self.env, *args)

    def window(self, title):
        found = xsession.windows_named(self.env, title)
        return found[0] if found else None

    def grab(self, window):
        return Image.open(io.BytesIO(xsession.grab_window(self.env, window))).convert("RGB")

    def click(self, window, x, y):
        xsession.click(self.env, window, x, y)


def shaped(picture):
    """The picture with the pixels outside the skin's outline made transparent."""
    skin = Image.open(os.path.join(ROOT, "resources", "skin.bmp")).convert("RGB")
    if skin.size != picture.size:
        raise RuntimeError("the window is %s, the skin %s" % (picture.size, skin.size))
    alpha = Image.new("L", skin.size)
    alpha.putdata([0 if pixel == KEY else 255 for pixel in skin.getdata()])
    out = picture.convert("RGBA")
    out.putalpha(alpha)
    return out


def show_score(about):
    """How good a picture of the About box is: 0 without the credits, else its sparks."""
    pixels = list(about.crop(FIREWORKS).getdata())
    if sum(1 for p in pixels if p == WHITE) < 500:
        return 0
    return sum(1 for p in pixels if p != (0, 0, 0) and p != WHITE)


def best_show(session, window, watch=4.0):
    """The picture of the About box with the most sparks over a few seconds of watching."""
    best, best_score = None, -1
    deadline = time.monotonic() + watch
    while time.monotonic() < deadline or best_score <= 0:
        shot = session.grab(window)
        score = show_score(shot)
        if score > best_score:
            best, best_score = shot, score
        if time.monotonic() > deadline + PATIENCE:
            break
        time.sleep(0.1)
    return best


def take(binary, out):
    session = Session(binary)
    try:
        main = wait_for(lambda: session.window("Quenmire"))
        if main is None:
            raise RuntimeError("the game's window did not appear")
        board = (BOARD_LEFT, BOARD_TOP, BOARD_LEFT + 320, BOARD_TOP + 300)

        def board_bytes():
            return session.grab(main).crop(board).tobytes()

        # The first frame has come once the board shows something other than black.
        def painted_board():
            shown = board_bytes()
            return shown if any(shown) else None

        closed = wait_for(painted_board)
        if closed is None:
            raise RuntimeError("the board was never painted")
        for col, row in PROBES:
            session.click(main, BOARD_LEFT + 32 * col + 16, BOARD_TOP + 30 * row + 15)

        # The picture is taken once the probes have opened their cells and the board has
        # come to rest.
        def settled():
            shown = xsession.still(board_bytes, SETTLE)
            return shown is not None and shown != closed

        if not wait_for(settled):
            raise RuntimeError("the probed cells never came to rest")
        game = shaped(session.grab(main))

        session.click(main, (HELP_BUTTON[0] + HELP_BUTTON[2]) // 2,
                      (HELP_BUTTON[1] + HELP_BUTTON[3]) // 2)
        time.sleep(0.3)
        # About is the menu's last item; Up from no selection goes to it.
        session.tool("xdotool", "key", "Up", "Return")
        about_window = wait_for(lambda: session.window("About"))
        if about_window is None:
            raise RuntimeError("the About box did not open")
        about = best_show(session, about_window)
        session.tool("xdotool", "windowfocus", "--sync", str(about_window))
        session.tool("xdotool", "key", "Escape")
        wait_for(lambda: session.window("About") is None)
        session.click(main, (CLOSE_BUTTON[0] + CLOSE_BUTTON[2]) // 2,
                      (CLOSE_BUTTON[1] + CLOSE_BUTTON[3]) // 2)
        code = session.game.wait(timeout=PATIENCE)
        if code != 0:
            raise RuntimeError("the game ended with code %d" % code)
    finally:
        session.close()
    os.makedirs(out, exist_ok=True)
    game.save(os.path.join(out, "screenshot-game.png"), optimize=True)
    about.save(os.path.join(out, "screenshot-about.png"), optimize=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "linux", "Quenmire"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"))
    args = parser.parse_args(argv)
    if not os.access(args.binary, os.X_OK):
        print("No game at %s: build it first (cmake --build --preset linux)" % args.binary,
              file=sys.stderr)
        return 2
    take(args.binary, args.out)
    print("Wrote screenshot-game.png and screenshot-about.png in %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
