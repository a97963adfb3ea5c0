#!/usr/bin/python3
"""The real Linux game started where no display answers, or where one of the two it is told
of does not: with none it says so in one line and ends with code 2, having touched nothing;
a live X server is used whatever the Wayland settings say; the user's own QT_QPA_PLATFORM
stands. (A Wayland compositor found where the X server is gone: desktops_test.py's
weston-x11-gone.)

Paths come from the environment: QUENMIRE_BINARY.
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as driver  # noqa: E402
import xsession  # noqa: E402

DATA = ("WILLROGE.ttf", "help.html")
# A hang guard for things that should happen at once, not a measure of speed.
PATIENCE = 60.0
NO_DISPLAY = re.compile(r"Quenmire: no display(?: \((.*)\))?: "
                        r"set DISPLAY or WAYLAND_DISPLAY, or run it on a desktop\n")
# What the game is told of its desktop, in any environment this runs in.
DESKTOP_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                     "XDG_SESSION_TYPE", "XAUTHORITY")


class StartWithoutADisplay(unittest.TestCase):

    def setUp(self):
        if not os.path.exists(driver.BINARY):
            self.skipTest("no program at QUENMIRE_BINARY")
        self.scratch = tempfile.mkdtemp(prefix="quenmire-display-")
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def fresh(self, name):
        """A new folder of the scratch folder, only this user's."""
        folder = os.path.join(self.scratch, name)
        os.mkdir(folder, 0o700)
        return folder

    def run_game(self, case, desktop):
        """Runs a fresh copy of the game in a fresh folder, with a fresh home and runtime
        folder, told only desktop of its desktop; its exit code, standard output and
        error, and the game folder and the home as they were before and after."""
        folder = self.fresh(case + "-game")
        program = xsession.copy_game(driver.BINARY, folder, DATA)
        home = self.fresh(case + "-home")
        runtime = self.fresh(case + "-runtime")
        # The tests' build keeps its instance lock there too, never in root's own places,
        # where another run's game could hold it.
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                   QUENMIRE_TEST_LOCK_ROOT=runtime)
        for variable in DESKTOP_VARIABLES + ("XDG_DATA_HOME", "TMPDIR"):
            env.pop(variable, None)
        env.update(desktop)
        before = sorted(os.listdir(folder))
        ran = subprocess.run([program], env=env, cwd=folder, capture_output=True,
                             timeout=PATIENCE, preexec_fn=xsession.end_with_parent)
        return ran, (before, sorted(os.listdir(folder))), os.listdir(home)

    def gone_compositor(self):
        """The socket file a Wayland compositor leaves when it ends, which nobody listens on."""
        path = os.path.join(self.fresh("wayland"), "wayland-gone")
        left = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        left.bind(path)
        left.close()
        return path

    def refusing_x_server(self):
        """A live X server that only lets in clients with its cookie, which the game lacks;
        its display and an authority file without the cookie."""
        cookie = "%032x" % int.from_bytes(os.urandom(16), "big")
        server_auth = os.path.join(self.fresh("xauth"), "server")
        subprocess.run(["xauth", "-q", "-f", server_auth, "add", ":0", ".", cookie], check=True,
                       capture_output=True)
        server = xsession.Xvfb(options=["-auth", server_auth])
        self.addCleanup(server.close)
        # The server answers a client with the cookie.
        known = os.path.join(self.scratch, "xauth", "client")
        subprocess.run(["xauth", "-q", "-f", known, "add", server.display, ".", cookie],
                       check=True, capture_output=True)
        answered = subprocess.run(["xdpyinfo"], env=dict(os.environ, DISPLAY=server.display,
                                                         XAUTHORITY=known),
                                  capture_output=True, check=False)
        self.assertEqual(answered.returncode, 0, "the X server does not answer even with its "
                         "cookie")
        stranger = os.path.join(self.scratch, "xauth", "stranger")
        open(stranger, "w").close()
        return server.display, stranger

    def test_with_no_display_that_answers_it_says_so_in_one_line_and_ends_with_2(self):
        missing = xsession.missing_tools(("Xvfb", "xauth", "xdpyinfo"))
        if missing:
            self.skipTest(missing[0] + " is not installed")
        gone = xsession.UnservedDisplay()
        self.addCleanup(gone.close)
        compositor = self.gone_compositor()
        refusing, stranger = self.refusing_x_server()
        x11, wayland = "cannot connect to DISPLAY", "cannot connect to WAYLAND_DISPLAY"
        cases = [
            # (case, the desktop the game is told of, what the line says did not answer)
            ("nothing", {}, None),
            ("empty", {"DISPLAY": "", "WAYLAND_DISPLAY": ""}, None),
            ("x-gone", {"DISPLAY": gone.display}, x11),
            # In the server's own words.
            ("x-refuses", {"DISPLAY": refusing, "XAUTHORITY": stranger},
             x11 + ": Authorization required, but no authorization protocol specified"),
            ("wayland-gone", {"WAYLAND_DISPLAY": compositor}, wayland),
            ("both-gone", {"DISPLAY": gone.display, "WAYLAND_DISPLAY": compositor},
             x11 + "; " + wayland),
        ]
        for case, desktop, unreached in cases:
            with self.subTest(case):
                ran, (before, after), home = self.run_game(case, desktop)
                error = ran.stderr.decode("utf-8", "replace")
                self.assertEqual(ran.returncode, 2, error)
                said = NO_DISPLAY.fullmatch(error)
                self.assertTrue(said, "not the one line: %r" % error)
                self.assertEqual(said.group(1), unreached)
                self.assertEqual(ran.stdout, b"")
                self.assertEqual(after, before, "the game's folder changed")
                self.assertEqual(home, [], "the player's home changed")

    def test_the_users_own_platform_stands_without_a_display(self):
        folder = self.fresh("chosen-game")
        program = xsession.copy_game(driver.BINARY, folder, DATA)
        runtime = self.fresh("chosen-runtime")
        env = dict(os.environ, HOME=self.fresh("chosen-home"), XDG_RUNTIME_DIR=runtime,
                   QUENMIRE_TEST_LOCK_ROOT=runtime)
        for variable in DESKTOP_VARIABLES:
            env.pop(variable, None)
        env["QT_QPA_PLATFORM"] = "offscreen"
        log = os.path.join(self.scratch, "chosen.log")
        with open(log, "wb") as out:
            process = subprocess.Popen([program], env=env, cwd=folder, stdout=out, stderr=out,
                                       preexec_fn=xsession.end_with_parent)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        # Up and running: it made its results file, as it deals the first game once its
        # window is made.
        made = xsession.wait_for(lambda: os.path.exists(os.path.join(folder, "foxres.dat")) or
                                 process.poll() is not None, PATIENCE)
        if not made or process.poll() is not None:
            with open(log, errors="replace") as said:
                self.fail("the game did not run (%s): %s" % (process.poll(), said.read()))

class StartOnALiveXServer(driver.GamesUnderXvfb):
    PREFIX = "quenmire-display-x11-"

    def test_a_live_x_server_is_used_though_a_wayland_display_is_named(self):
        # The compositor named is gone: only a game that asked X first finds a desktop.
        compositor = os.path.join(self.base, "wayland-gone")
        left = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        left.bind(compositor)
        left.close()
        game = self.game(self.base, extra_env={"WAYLAND_DISPLAY": compositor})
        game.start()
        self.assertTrue(game.wait_window(), "no window on the X server:\n" + game.output())
        self.assertEqual(game.close(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
