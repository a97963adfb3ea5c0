#!/usr/bin/python3
"""End-to-end runs of the real Linux game under Xvfb, driven with xdotool.

Every run starts a copy of the program in a fresh temporary folder, so the results file it
creates there is its own, with its instance lock in a private runtime folder. Paths come
from the environment: QUENMIRE_BINARY, QUENMIRE_XPROBE and QUENMIRE_RESOURCES.
"""
import functools
import os
import sys
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402
from quenmire_driver import xsession  # noqa: E402

XPROBE = os.environ.get("QUENMIRE_XPROBE", "")
RESOURCES = os.environ.get("QUENMIRE_RESOURCES", "")

SCREEN = qd.SCREEN
WINDOW_SIZE = qd.WINDOW_SIZE
KEY = (255, 0, 255)
BOARD_LEFT, BOARD_TOP = qd.BOARD_LEFT, qd.BOARD_TOP
# A hang guard for things that should happen at once, not a measure of speed: generous,
# since the sanitizer builds start, paint and exit slowly on a loaded machine.
PATIENCE = 60.0
wait_for = functools.partial(xsession.wait_for, patience=PATIENCE)


def sheet(name):
    return Image.open(os.path.join(RESOURCES, name)).convert("RGB")


def cell_origin(col, row):
    return BOARD_LEFT + 32 * col, BOARD_TOP + 30 * row


def closed_board():
    """The board as the painter draws it with every cell closed, cell (9, 9) included."""
    tile = sheet("cells.bmp").crop((1, 1, 34, 32))
    board = Image.new("RGB", (32 * 9 + 33, 30 * 9 + 31))
    for col in range(10):
        for row in range(10):
            board.paste(tile, (32 * col, 30 * row))
    return board


def same(a, b):
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


class GameUnderXvfb(qd.GamesUnderXvfb):
    PREFIX = "quenmire-e2e-"

    # -- driving ---------------------------------------------------------------------

    def start(self):
        """Starts a copy of the program in the case's folder (the same copy every time), with
        the case's one runtime folder, where the instance lock is."""
        if not self.games:
            self.runtime = os.path.join(self.base, "runtime")
            os.mkdir(self.runtime, 0o700)
        game = self.game(self.base, copy=not self.games, data_files=(), runtime=self.runtime)
        game.start()
        return game

    def visible_windows(self, game):
        return xsession.windows_named(game.env, "Quenmire")

    def start_and_find(self):
        game = self.start()
        window = game.wait_window()
        self.assertTrue(window, "the game's window did not appear:\n" + game.output())
        return game, window

    def board_shows(self, game, expected):
        shot = game.screenshot()
        return same(shot.crop((BOARD_LEFT, BOARD_TOP, BOARD_LEFT + expected.width,
                               BOARD_TOP + expected.height)), expected)

    # -- the runs --------------------------------------------------------------------

    def test_window_is_centred_with_the_skins_shape(self):
        game, window = self.start_and_find()
        width, height = WINDOW_SIZE
        self.assertEqual(game.geometry(), ((SCREEN[0] // 2) - width // 2,
                                           (SCREEN[1] // 2) - height // 2, width, height))
        shape = Image.new("L", WINDOW_SIZE, 0)
        lines = game.tool(XPROBE, "shape", window).split("\n")
        for line in filter(None, lines):
            x, y, w, h = map(int, line.split())
            shape.paste(255, (x, y, x + w, y + h))
        skin = sheet("skin.bmp")
        self.assertEqual(skin.size, WINDOW_SIZE)
        expected = Image.new("L", WINDOW_SIZE, 0)
        expected.putdata([0 if pixel == KEY else 255 for pixel in skin.getdata()])
        self.assertTrue(same(shape, expected), "the window's shape is not the skin's outline")

    def test_first_picture_shows_closed_cells_and_normal_buttons(self):
        game, _ = self.start_and_find()
        board = closed_board()
        self.assertTrue(wait_for(lambda: self.board_shows(game, board)),
                        "the board does not show every cell closed")
        shot = game.screenshot()
        buttons = sheet("buttons.bmp")
        for name, (source, (width, height), _) in qd.BUTTON_FACES.items():
            left, top = qd.BUTTONS[name][:2]
            with self.subTest(button=name):
                face = buttons.crop((source, 0, source + width, height))
                self.assertTrue(same(shot.crop((left, top, left + width, top + height)), face))

    def test_a_clicked_cell_opens_to_a_full_size_tile(self):
        game, _ = self.start_and_find()
        self.assertTrue(wait_for(lambda: self.board_shows(game, closed_board())))
        col, row = 4, 6
        x, y = cell_origin(col, row)
        game.click_cell(col, row)
        cells = sheet("cells.bmp")
        digits = sheet("digits.bmp")
        # The part of the cell that no later neighbour overlaps.
        tiles = [cells.crop((33 * k + 1, 1, 33 * k + 33, 31)) for k in range(1, 12)]
        green = [digits.crop((10 * d, 0, 10 * d + 10, 12)) for d in range(10)]

        def opened():
            shown = game.screenshot((x, y, x + 32, y + 30))
            if any(same(shown, tile) for tile in tiles):
                return True
            # A fox's cell carries the small green digit of its count at its corner.
            corner = shown.crop((0, 0, 10, 12))
            fox = tiles[-1].copy()
            fox.paste(corner, (0, 0))
            return same(shown, fox) and any(same(corner, digit) for digit in green)

        self.assertTrue(wait_for(opened), "the clicked cell did not settle on a full tile")

    def test_dragging_the_skin_moves_the_window(self):
        game, _ = self.start_and_find()
        board = closed_board()
        self.assertTrue(wait_for(lambda: self.board_shows(game, board)))
        left, top, _, _ = game.geometry()
        x, y = qd.SKIN_POINT  # the skin, outside the board and the buttons
        game.point(x, y)
        game.tool("xdotool", "mousedown", "1")
        for step in range(1, 7):
            game.tool("xdotool", "mousemove", left + x + 10 * step, top + y + 5 * step)
        game.tool("xdotool", "mouseup", "1")
        moved = wait_for(lambda: game.geometry()[:2] == (left + 60, top + 30))
        self.assertTrue(moved, "the window is at %s" % (game.geometry()[:2],))
        self.assertTrue(self.board_shows(game, board), "dragging probed a cell")

    def test_a_second_copy_ends_at_once_with_code_1(self):
        first, _ = self.start_and_find()
        second = self.start()
        self.assertEqual(second.wait_exit(), 1)
        self.assertEqual(len(self.visible_windows(first)), 1)
        self.assertTrue(first.running(), "the first copy did not survive the second")

    def test_the_close_button_ends_the_program_with_code_0(self):
        game, _ = self.start_and_find()
        game.click_button("close")
        self.assertEqual(game.wait_exit(), 0)

    def test_the_results_file_is_created_empty_beside_the_program(self):
        self.start_and_find()
        results = os.path.join(self.base, "foxres.dat")
        self.assertTrue(wait_for(lambda: os.path.exists(results)), "no foxres.dat")
        self.assertEqual(os.path.getsize(results), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
