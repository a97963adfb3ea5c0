#!/usr/bin/python3
"""The real Linux game under Xvfb played from the keyboard alone: real key events from
xdotool, a whole game won and its Top 10 row read from the results file, the menus and the
shortcuts, and the cursor that the pointer hides again.

Paths come from the environment: QUENMIRE_BINARY and QUENMIRE_RESOURCES.
"""
import functools
import os
import sys
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402
from quenmire_driver import xsession  # noqa: E402

RESOURCES = os.environ.get("QUENMIRE_RESOURCES", "")
BOARD_LEFT, BOARD_TOP = qd.BOARD_LEFT, qd.BOARD_TOP
# The cursor's yellow band, one pixel inside its cell's sprite.
CURSOR_YELLOW = (0xFF, 0xD4, 0x00)
# A hang guard, not a measure of speed: the sanitizer builds are slow on a loaded machine.
PATIENCE = 60.0
wait_for = functools.partial(xsession.wait_for, patience=PATIENCE)


def closed_tile():
    return Image.open(os.path.join(RESOURCES, "cells.bmp")).convert("RGB").crop((1, 1, 33, 31))


def cell_box(col, row):
    """The part of a cell's sprite no later neighbour covers, in window coordinates."""
    left, top = BOARD_LEFT + 32 * col, BOARD_TOP + 30 * row
    return left, top, left + 32, top + 30


def cursor_cells(shot):
    """The cells whose sprite carries the cursor's yellow band, from a window screenshot."""
    found = []
    for col in range(10):
        for row in range(10):
            left, top, _, _ = cell_box(col, row)
            band = [shot.getpixel((left + 1 + i, top + 1)) for i in range(30)]
            if all(pixel == CURSOR_YELLOW for pixel in band):
                found.append((col, row))
    return found


class KeyboardUnderXvfb(qd.GamesUnderXvfb):
    PREFIX = "quenmire-keys-"

    def start(self, **options):
        game = self.game(self.base, **options)
        game.start()
        self.assertTrue(game.wait_window(), "the window did not appear:\n" + game.output())
        # Nothing of the keyboard's shows until a key is used.
        tile = closed_tile()
        self.assertTrue(wait_for(lambda: ImageChops.difference(
            game.screenshot(cell_box(0, 0)), tile).getbbox() is None),
            "the first picture is not a closed board")
        return game

    def press(self, game, *keys):
        """Real key events into the main window, which takes the focus first."""
        game.keys(game.window, *keys)

    def dialog_opens(self, game, title):
        shown = wait_for(lambda: (lambda d: d if d and d[0] == title else None)(
            game.open_dialog()))
        self.assertTrue(shown, "no %r came (%r showing)" % (title, game.open_dialog()))
        return shown[1]

    def menu_opens(self, game, keys):
        """Presses keys that open a popup menu, and waits for it: one more window shows."""
        before = xsession.visible_count(game.env)
        self.press(game, *keys)
        self.assertTrue(wait_for(lambda: xsession.visible_count(game.env) > before),
                        "no menu opened for %s" % (keys,))

    def menu_under(self, game, button):
        """Waits for the popup menu whose left edge is the button's, and no other."""
        origin = game.origin()[0]
        left = origin + qd.BUTTONS[button][0]
        menu_lefts = {origin + qd.BUTTONS[b][0] for b in ("file", "help")}

        def lefts():
            windows = xsession.tool(game.env, "xdotool", "search", "--onlyvisible", "--name", "")
            return [x for x in (xsession.geometry(game.env, w)[0] for w in windows.split()
                                if int(w) != game.window) if x in menu_lefts]
        self.assertTrue(wait_for(lambda: lefts() == [left]),
                        "the %s menu did not open alone (menus at %s)" % (button, lefts()))

    def cursor_at(self, game, cell):
        self.assertTrue(wait_for(lambda: cursor_cells(game.screenshot()) == [cell]),
                        "the cursor is on %s, not %s" % (cursor_cells(game.screenshot()), cell))

    def play_by_keys(self, game):
        """Probes every cell a fox can stand on, row by row with Space and the arrows, round
        after round until the game's end shows; the cursor starts at the top-left cell. Keys
        reach the game in order, so nothing is waited for between them but the end."""
        for _ in range(3):
            for row in range(9):
                for col in range(9):
                    if game.open_dialog():
                        return
                    self.press(game, "space", "Right" if col < 8 else "Home")
                self.press(game, "Down" if row < 8 else "Page_Up")
            if wait_for(game.open_dialog, patience=5):
                return

    def test_a_whole_game_is_won_and_recorded_from_the_keyboard(self):
        game = self.start()
        # Level 4 from the Options dialog, reached from File by Right, its field by the keys.
        self.menu_opens(game, ("F10",))
        game.tool("xdotool", "key", "Right")
        options = self.dialog_opens(game, qd.OPTIONS)
        game.keys(options, *["Down"] * 5, "Return")
        self.assertTrue(wait_for(lambda: not game.open_dialog()), "Options stayed open")
        self.press(game, "Right")
        self.cursor_at(game, (1, 0))
        self.press(game, "Left")
        self.cursor_at(game, (0, 0))
        self.play_by_keys(game)
        window = self.dialog_opens(game, qd.NAME_DIALOG)
        self.assertTrue(game.answer(qd.NAME_DIALOG, window, "Keys"))
        top10 = self.dialog_opens(game, qd.TOP10)
        self.assertTrue(game.answer(qd.TOP10, top10))
        with open(os.path.join(self.base, "foxres.dat"), "rb") as results:
            rows = qd.decode_results(results.read())
        name, moves = qd.table_of(rows, 4)[0]
        self.assertEqual(name, b"Keys")
        self.assertTrue(4 <= moves < 100, "the row says %d moves" % moves)
        self.assertEqual([n for n, _ in qd.table_of(rows, 9)], [b""] * 10)
        # The Top 10 again, from the File menu by key: its second item.
        self.menu_opens(game, ("F10",))
        self.menu_under(game, "file")
        game.tool("xdotool", "key", "Down", "Return")
        self.assertTrue(game.answer(qd.TOP10, self.dialog_opens(game, qd.TOP10)))
        self.press(game, "ctrl+q")
        self.assertEqual(game.wait_exit(), 0, game.output())

    def test_the_menus_step_from_button_to_button_and_the_shortcuts_act(self):
        opener = qd.FakeOpener(self.base)
        game = self.start(opener=opener)
        # File, then Right: Options, which opens its dialog.
        self.menu_opens(game, ("F10",))
        game.tool("xdotool", "key", "Right")
        options = self.dialog_opens(game, qd.OPTIONS)
        self.assertTrue(game.answer(qd.OPTIONS, options))
        # File, then Left: Help, whose last item is About.
        self.menu_opens(game, ("F10",))
        game.tool("xdotool", "key", "Left")
        self.menu_under(game, "help")
        game.tool("xdotool", "key", "Down", "Down", "Return")
        self.assertTrue(game.answer(qd.ABOUT, self.dialog_opens(game, qd.ABOUT)))
        # Help's first item opens the help page.
        self.menu_opens(game, ("F10",))
        game.tool("xdotool", "key", "Left")
        self.menu_under(game, "help")
        game.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: [o for o in opener.opened()
                                          if o["args"][0].endswith("help.html")]),
                        "the help page was not opened:\n" + game.output())
        opened = len(opener.opened())
        self.assertTrue(game.restore())
        self.press(game, "F1")
        self.assertTrue(wait_for(lambda: len(opener.opened()) > opened), "F1 opened nothing")
        self.assertTrue(game.restore())
        # A new game mid-game asks first; No keeps the game.
        self.press(game, "Right", "space")
        self.press(game, "ctrl+n")
        question = self.dialog_opens(game, qd.NEW_GAME)
        self.assertTrue(game.answer(qd.NEW_GAME, question))
        self.assertTrue(game.running())
        self.press(game, "ctrl+q")
        self.assertEqual(game.wait_exit(), 0, game.output())

    def test_the_pointer_hides_the_cursor_and_a_pointer_game_never_shows_it(self):
        game = self.start()
        game.click_cell(6, 6)
        game.click_cell(2, 7)
        # The clicked cells open; no frame shows anywhere on the way.
        self.assertTrue(wait_for(lambda: ImageChops.difference(
            game.screenshot(cell_box(6, 6)), closed_tile()).getbbox()))
        self.assertEqual(cursor_cells(game.screenshot()), [])
        self.press(game, "End", "Page_Down")
        self.cursor_at(game, (9, 9))
        game.click_cell(4, 4)
        self.assertTrue(wait_for(lambda: cursor_cells(game.screenshot()) == []),
                        "the cursor stayed after the click")


if __name__ == "__main__":
    unittest.main(verbosity=2)
