#!/usr/bin/python3
"""A random soak of the real Linux game under Xvfb: clicks on the board, the skin buttons,
the menus and the dialogs, every dialog answered in one of the ways a player can answer
it; then a new game played to its end, a clean close with exit code 0 and a results file
that loads.

QUENMIRE_SOAK_CLICKS (300) sets the number of actions and QUENMIRE_SOAK_SEED the seed
(printed, so that a failing run can be repeated). QUENMIRE_BINARY names the program.
"""
import os
import random
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402

ACTIONS = int(os.environ.get("QUENMIRE_SOAK_CLICKS", "300"))
SEED = int(os.environ.get("QUENMIRE_SOAK_SEED", str(int(time.time()))))

NAMES = ["Ann", "", "Zo\u00eb \u00c5str\u00f6m", "\u6e38\u620f\u73a9\u5bb6", "x" * 80,
         "&&Mn&emonic", "%s%n", "tab\there", "\U0001f98a fox"]


class Soak(unittest.TestCase):
    def setUp(self):
        missing = qd.tools_missing()
        if missing:
            self.skipTest(", ".join(missing) + " not installed")
        self.display = qd.Display()
        self.folder = tempfile.mkdtemp(prefix="quenmire-soak-")
        self.opener = qd.FakeOpener(tempfile.mkdtemp(prefix="quenmire-soak-opener-"))
        self.game = qd.Game(self.display, self.folder, opener=self.opener)
        self.random = random.Random(SEED)
        self.seen = {}

    def tearDown(self):
        self.game.cleanup()
        self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(os.path.dirname(self.opener.log), ignore_errors=True)

    # -- answering -----------------------------------------------------------------------

    def count(self, what):
        self.seen[what] = self.seen.get(what, 0) + 1

    def answer_open_dialogs(self):
        """Answers whatever dialogs are showing, each in a random way, until none is left."""
        answers = []
        for _ in range(20):
            shown = self.game.open_dialog()
            if not shown:
                return
            title, window = shown
            self.count(title)
            answers.append((title, self.answer(title, window)))
            qd.wait_for(lambda: window not in self.game.windows_named(title), patience=5)
            if title == qd.NAME_DIALOG:
                # The Top 10 always follows the name, once the row is saved; a slow build
                # may not have shown it yet, and it would take the clicks that follow.
                qd.wait_for(lambda: self.game.windows_named(qd.TOP10))
        self.fail("the dialogs never went away: %s\n%s" % (answers, self.windows()))

    def windows(self):
        """The game's visible windows and the keyboard focus, for a failure's message."""
        game = self.game
        lines = ["focus: " + game.tool("xdotool", "getwindowfocus").strip()]
        for window in game.tool("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                game.process.pid, "--name", "").split():
            lines.append("%s %r %s" % (window, game.tool("xdotool", "getwindowname",
                                                         window).strip(),
                                       game.geometry(int(window))))
        return "\n".join(lines)

    def click_in(self, window, x, y):
        left, top, _, _ = self.game.geometry(window)
        self.game.tool("xdotool", "mousemove", left + x, top + y, "mousedown", 1, "mouseup", 1)

    def answer(self, title, window):
        game, pick = self.game, self.random.choice
        if self.random.random() < 0.3:
            # A stray click inside the dialog first.
            _, _, width, height = game.geometry(window)
            self.click_in(window, self.random.randrange(width), self.random.randrange(height))
            if window not in game.windows_named(title):
                return "a stray click"
        if title == qd.NAME_DIALOG:
            game.keys(window, "ctrl+a", "BackSpace")
            game.type_text(window, pick(NAMES))
            key = pick(["Return", "Escape", "KP_Enter"])
        elif title == qd.NEW_GAME:
            key = pick(["y", "n", "Escape", "Return"])
        elif title == qd.OPTIONS:
            if self.random.random() < 0.7:
                game.keys(window, "ctrl+a")
                game.type_text(window, pick(["4", "5", "6", "7", "8", "9", "3", "10", "x"]))
            key = pick(["Return", "Return", "Escape"])
        elif title == qd.ABOUT:
            time.sleep(self.random.choice([0, 0.1, 0.3]))
            key = pick(["Escape", "Return", "space"])
        else:  # Top 10, Game Over
            key = pick(["Escape", "Return", "space"])
        game.keys(window, key)
        return key

    # -- acting ----------------------------------------------------------------------------

    def board_click(self):
        self.game.click_cell(self.random.randrange(10), self.random.randrange(10))

    def skin_click(self):
        # Anywhere on the window but the close button, which would end the run, and the two
        # menu buttons: a menu left open takes the next click, and its Exit would end the
        # run too (the menus have actions of their own, which always answer them).
        keep_off = [qd.BUTTONS[name] for name in ("close", "file", "help")]
        while True:
            x = self.random.randrange(qd.WINDOW_SIZE[0])
            y = self.random.randrange(qd.WINDOW_SIZE[1])
            if not any(left - 2 <= x < right + 2 and top - 2 <= y < bottom + 2
                       for left, top, right, bottom in keep_off):
                break
        self.game.click(x, y, self.random.choice([1, 1, 3]))

    def file_menu(self):
        # New Game, Top 10, or nothing; never Exit.
        self.game.choose_from_menu("file", self.random.choice([["Down", "Return"],
                                                               ["Down", "Down", "Return"],
                                                               ["Escape"]]))

    def help_menu(self):
        self.game.choose_from_menu("help", self.random.choice([["Down", "Return"],
                                                               ["Down", "Down", "Return"],
                                                               ["Up", "Return"], ["Escape"]]))

    def options(self):
        self.game.click_button("options")

    def minimize(self):
        self.game.click_button("minimize")

    def play_out(self, pause=0.0):
        """Probes cell after cell so that a game ends and its dialogs come. The game reads
        the pointer when it handles a release, so a pause lets a program that runs behind
        probe the cell clicked."""
        for col in range(9):
            for row in range(9):
                if self.game.open_dialog():
                    return
                self.game.click_cell(col, row)
                time.sleep(pause)

    def new_game(self):
        """Chooses New Game from the File menu, says yes if asked, and waits for the deal:
        every cell of the board under its cover. The window goes back to the corner first,
        where the play to the end expects it."""
        game = self.game
        self.assertTrue(game.drag_to_corner())
        game.choose_from_menu("file", ["Down", "Return"])

        def dealt():
            shown = game.open_dialog()
            if shown:
                if shown[0] == qd.NEW_GAME:
                    # Once, then wait: the box clicks Yes 100 ms after the key, and a key
                    # again before then starts that wait over.
                    game.keys(shown[1], "y")
                    qd.wait_for(lambda: shown[1] not in game.windows_named(qd.NEW_GAME),
                                patience=5)
                return False
            shot = game.board_shot()
            cover = game.cell_picture(shot, 0, 0)
            return all(game.cell_picture(shot, col, row) == cover
                       for col in range(10) for row in range(10))
        self.assertTrue(qd.wait_for(dealt), "no new game was dealt\n" + self.windows())

    def test_random_clicks_end_in_a_clean_close_and_a_file_that_loads(self):
        print("soak: %d actions, seed %d" % (ACTIONS, SEED))
        game = self.game
        game.start()
        self.assertTrue(game.wait_window(), "the window did not appear")
        self.assertTrue(game.drag_to_corner())
        actions = [(self.board_click, 50), (self.skin_click, 10), (self.file_menu, 8),
                   (self.help_menu, 8), (self.options, 6), (self.minimize, 2),
                   (self.play_out, 2)]
        # Every kind once first, in a random order, then at random by weight.
        plan = [action for action, _ in actions]
        self.random.shuffle(plan)
        while len(plan) < ACTIONS:
            plan.append(self.random.choices([a for a, _ in actions],
                                            [w for _, w in actions])[0])
        for step, action in enumerate(plan):
            self.assertTrue(game.running(), "the game ended at step %d:\n%s" %
                            (step, game.output()))
            action()
            time.sleep(0.01)
            self.answer_open_dialogs()
            game.restore()
        # The game in hand may be won already, or its end may have come while keys meant
        # for a menu or another dialog were on their way: a new game, played out cell by
        # cell until it ends, makes a game's end part of every run, whatever the luck.
        self.new_game()
        outcome = game.play_to_the_end(self.random.choice(NAMES))
        self.assertIn(outcome, ("recorded", "game over"),
                      "no game came to its end: %s\n%s" % (outcome, self.windows()))

        self.assertEqual(game.close(), 0, game.output())
        print("soak: dialogs answered: %s; opened by the desktop: %d; the last game: %s" %
              (self.seen, len(self.opener.opened()), outcome))
        with open(os.path.join(self.folder, "foxres.dat"), "rb") as results:
            data = results.read()
        self.assertIn(len(data), (0, 4320))
        for level in range(4, 10):
            table = [(name, moves) for lv, _, name, moves in qd.decode_results(
                data or bytes(qd.empty_image())) if lv == level]
            moves = [m for _, m in table]
            self.assertEqual(moves, sorted(moves), "the table of level %d is out of order"
                             % level)
            for name, value in table:
                # Windows-1252, one byte a character: never more than 62 bytes.
                self.assertLessEqual(len(name), 62)
                self.assertTrue(0 < value <= 100)


if __name__ == "__main__":
    unittest.main(verbosity=2)
