#!/usr/bin/python3
"""The real Linux game read by a real screen reader's client: AT-SPI through python3-pyatspi,
on a session bus and an accessibility bus of the test's own, the game under Xvfb.

The board must read as a table of ten rows of ten cells that say what they show, the
counters as one line of text, the skin buttons as buttons; a probe changes the cell's text
and tells the reader; the focus follows the keyboard's cursor.
"""
import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402
from quenmire_driver import xsession  # noqa: E402

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PR_SET_CHILD_SUBREAPER = 36
BUTTONS = ("file", "options", "help", "minimize", "close")
wait_for = qd.wait_for


class ReaderBuses:
    """A session bus and, on it, the accessibility bus with its registry, as a desktop
    session starts them; everything they start ends with close."""

    def __init__(self, folder):
        read_end, write_end = os.pipe()
        self.session = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=%d" % write_end],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=xsession.end_with_parent)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            self.address = reader.readline().strip()
        # The launcher puts its bus's socket in the runtime folder: the test's own.
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address,
                        XDG_RUNTIME_DIR=folder)
        self.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately", "--a11y=1"],
                                         env=self.env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL,
                                         preexec_fn=xsession.end_with_parent)

    def close(self):
        for process in (self.launcher, self.session):
            xsession.stop(process)
        # The launcher's own bus and the registry come back to this process (its
        # subreaper) when the launcher ends: they are waited for here.
        while wait_for(reap_one, patience=10) == "child":
            pass


def reap_one():
    """"child" once an orphan of the buses has been reaped, "none" when there is none left."""
    try:
        pid, _ = os.waitpid(-1, os.WNOHANG)
    except ChildProcessError:
        return "none"
    return "child" if pid else None


class ReaderTest(qd.GamesUnderXvfb):
    PREFIX = "quenmire-reader-"

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(LAUNCHER) or shutil.which("dbus-daemon") is None:
            raise unittest.SkipTest("at-spi2-core or dbus-daemon is not installed")
        try:
            import gi  # noqa: F401
            gi.require_version("Atspi", "2.0")
        except (ImportError, ValueError):
            raise unittest.SkipTest("python3-pyatspi is not installed")
        super().setUpClass()
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1)
        cls.folder = tempfile.mkdtemp(prefix="quenmire-reader-buses-")
        os.chmod(cls.folder, 0o700)
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.buses = ReaderBuses(cls.folder)
        cls.addClassCleanup(cls.buses.close)
        # The client finds the accessibility bus through the session bus it is told of.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.buses.address
        os.environ["DISPLAY"] = cls.display.display
        global pyatspi, GLib
        # pyatspi speaks through calls that GObject's bindings call old.
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        warnings.filterwarnings("ignore", category=ImportWarning)
        import pyatspi
        from gi.repository import GLib
        cls.events = []
        pyatspi.Registry.registerEventListener(
            cls.events.append, "object:property-change:accessible-name",
            "object:state-changed:focused")

    # -- the game as the reader sees it ------------------------------------------------

    def start_read_game(self):
        """Starts the game, as a screen reader's desktop has it; (game, its frame)."""
        game = self.game(self.base, extra_env={
            "DBUS_SESSION_BUS_ADDRESS": self.buses.address,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        game.start()
        self.assertTrue(game.wait_window(), "the game's window did not appear:\n" + game.output())
        frame = wait_for(lambda: self.frame_of(game))
        self.assertIsNotNone(frame, "the reader found no frame of the game's")
        del self.events[:]
        return game, frame

    @staticmethod
    def frame_of(game):
        """The game's frame named Quenmire, once the reader sees it with its parts."""
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != game.process.pid:
                continue
            for frame in app:
                if frame is not None and frame.name == "Quenmire" and frame.childCount > 0:
                    return frame
        return None

    @staticmethod
    def part(frame, role):
        return [child for child in frame if child.getRole() == role]

    def board(self, frame):
        tables = self.part(frame, pyatspi.ROLE_TABLE)
        self.assertEqual(len(tables), 1, "the frame holds no one table")
        return tables[0]

    @staticmethod
    def cell(board, col, row):
        return board.queryTable().getAccessibleAt(row, col)

    @staticmethod
    def extents(accessible):
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def heard(self, kind, source_check):
        """Whether an event of kind whose source passes source_check has come, once the
        client has handled what is waiting."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return any(event.type == kind and source_check(event.source) for event in self.events)

    def focused_cells(self, board):
        return [i for i, cell in enumerate(board)
                if cell.getState().contains(pyatspi.STATE_FOCUSED)]

    # -- the cases --------------------------------------------------------------------------

    def test_the_window_reads_as_buttons_a_board_of_closed_cells_and_the_counters(self):
        game, frame = self.start_read_game()
        self.assertEqual(frame.getRole(), pyatspi.ROLE_FRAME)
        left, top = game.origin()

        buttons = self.part(frame, pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual([b.name for b in buttons],
                         ["File", "Options", "Help", "Minimize", "Close"])
        for button, name in zip(buttons, BUTTONS):
            x0, y0, x1, y1 = qd.BUTTONS[name]
            self.assertEqual(self.extents(button), (left + x0, top + y0, x1 - x0, y1 - y0),
                             name)

        board = self.board(frame)
        table = board.queryTable()
        self.assertEqual((table.nRows, table.nColumns, board.childCount), (10, 10, 100))
        for col in range(10):
            for row in range(10):
                cell = self.cell(board, col, row)
                self.assertEqual(cell.name, "closed", (col, row))
                # A cell stands where it is drawn: rows down, columns across.
                self.assertEqual(self.extents(cell),
                                 (left + qd.BOARD_LEFT + 32 * col, top + qd.BOARD_TOP + 30 * row,
                                  32, 30), (col, row))
                self.assertEqual(table.getRowAtIndex(cell.getIndexInParent()), row)
                self.assertEqual(table.getColumnAtIndex(cell.getIndexInParent()), col)

        texts = [t.name for t in self.part(frame, pyatspi.ROLE_LABEL)]
        self.assertEqual(texts, ["Moves 0, foxes 9"])

    def test_a_probe_changes_the_cells_text_and_the_counters_and_is_told(self):
        game, frame = self.start_read_game()
        board = self.board(frame)
        col, row = 3, 4
        game.click_cell(col, row)
        self.assertTrue(wait_for(lambda: self.cell(board, col, row).name != "closed"),
                        "the probed cell still reads closed")
        text = self.cell(board, col, row).name
        # A count, or the catch with what the fox's cell still sees ("fox caught, 2 in sight").
        caught = re.fullmatch(r"(fox|\d of \d foxes) caught, \d in sight", text) is not None
        self.assertTrue(caught or re.fullmatch(r"\d", text), text)
        foxes = 8 if caught else 9
        counters = self.part(frame, pyatspi.ROLE_LABEL)[0]
        self.assertTrue(wait_for(lambda: counters.name == "Moves 1, foxes %d" % foxes),
                        counters.name)
        # A reader that shows the board hears of the change rather than asking again.
        index = 10 * row + col
        self.assertTrue(
            wait_for(lambda: self.heard("object:property-change:accessible-name",
                                        lambda source: source.getIndexInParent() == index
                                        and source.getRole() == pyatspi.ROLE_TABLE_CELL)),
            "no name change of the probed cell was sent")
        # Only cells whose text changed are told of: a closed one never.
        told = {event.source.getIndexInParent() for event in self.events
                if event.type == "object:property-change:accessible-name"
                and event.source.getRole() == pyatspi.ROLE_TABLE_CELL}
        self.assertEqual([i for i in told if board[i].name == "closed"], [])
        status = self.part(frame, pyatspi.ROLE_STATUS_BAR)[0]
        self.assertTrue(
            wait_for(lambda: self.heard("object:property-change:accessible-name",
                                        lambda source: source.getRole()
                                        == pyatspi.ROLE_STATUS_BAR) and status.name),
            "the probe's result was not said")

    def test_the_focus_follows_the_keyboards_cursor(self):
        game, frame = self.start_read_game()
        board = self.board(frame)
        self.assertEqual(self.focused_cells(board), [])
        # The first key may only show the cursor: End twice reaches the row's end either way.
        steps = ((("End", "End", "Page_Down", "Left"), (8, 9)), (("Home",), (0, 9)),
                 (("Up",), (0, 8)), (("Page_Up", "Right"), (1, 0)))
        for keys, (col, row) in steps:
            game.keys(game.window, *keys)
            index = 10 * row + col
            self.assertTrue(wait_for(lambda: self.focused_cells(board) == [index]),
                            "after %s the focused cells are %s, not %s" % (
                                keys, self.focused_cells(board), [index]))
            self.assertTrue(
                wait_for(lambda: self.heard("object:state-changed:focused",
                                            lambda source: source.getIndexInParent() == index
                                            and source.getRole() == pyatspi.ROLE_TABLE_CELL)),
                "no focus event for cell %s" % ((col, row),))

    def test_a_button_pressed_by_the_reader_runs_as_a_click_does(self):
        game, frame = self.start_read_game()
        options = [b for b in self.part(frame, pyatspi.ROLE_PUSH_BUTTON) if b.name == "Options"]
        action = options[0].queryAction()
        self.assertEqual([action.getName(i) for i in range(action.nActions)], ["Press"])
        action.doAction(0)
        dialog = wait_for(game.open_dialog)
        self.assertIsNotNone(dialog, "pressing Options showed no dialog")
        self.assertEqual(dialog[0], qd.OPTIONS)
        self.assertTrue(game.answer(*dialog))


if __name__ == "__main__":
    outcome = unittest.main(exit=False).result
    if not outcome.wasSuccessful():
        sys.exit(1)
    # Without a reader's parts nothing was read: ctest says skipped, not passed.
    if outcome.skipped and len(outcome.skipped) >= outcome.testsRun:
        sys.exit(77)
