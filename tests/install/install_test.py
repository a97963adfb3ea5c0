#!/usr/bin/python3
"""The Linux game as its players get it: installed by cmake --install, packed by
scripts/package-linux.sh, started from its desktop entry under Xvfb, pictured by
tools/screenshots.py, and the Debian package of scripts/package-deb.sh installed with
apt-get, played by two users and removed.

Usage: install_test.py Tree | Launch | Archive | Screenshots | Debian   (a group of cases each)
Paths and settings come from the environment: QUENMIRE_SOURCE_DIR, QUENMIRE_BUILD_DIR,
QUENMIRE_BINARY, QUENMIRE_CMAKE, QUENMIRE_WEB_ADDRESS and QUENMIRE_RESULTS_MASK, and
QUENMIRE_TEST_HOOKS=1 when QUENMIRE_BINARY was built with the test input; the Debian group
needs only QUENMIRE_SOURCE_DIR and QUENMIRE_DEB (the package), and QUENMIRE_BINARY and
QUENMIRE_TEST_HOOKS for the test build it compares the package's program with.
"""
import fcntl
import functools
import io
import os
import platform
import pwd
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import unittest
import urllib.parse
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import xsession  # noqa: E402
import quenmire_driver  # noqa: E402

SOURCE = os.environ.get("QUENMIRE_SOURCE_DIR", "")
BUILD = os.environ.get("QUENMIRE_BUILD_DIR", "")
BINARY = os.environ.get("QUENMIRE_BINARY", "")
CMAKE = os.environ.get("QUENMIRE_CMAKE", "cmake")
WEB_ADDRESS = os.environ.get("QUENMIRE_WEB_ADDRESS", "")
BINARY_HAS_HOOK = os.environ.get("QUENMIRE_TEST_HOOKS") == "1"
# The variable that names the end-to-end runs' input file: only a test build reads it.
TEST_HOOK = b"QUENMIRE_TEST_INPUT"

APP_ID = "org.example.Quenmire"
GAME_DIR = os.path.join("lib", "quenmire")
GAME_FILES = ["Quenmire", "WILLROGE.ttf", "help.html"]
# Prefixes below a temporary folder: a plain one, and one whose path the desktop entry can
# only carry quoted and escaped.
PREFIXES = ["plain", "Quen mire's \"games\" 100% $HOME & (`more`)"]
# Where the game is started from its desktop entry: GLib's launcher does not read %% in a
# program's path, so this one has every other character the entry must quote.
LAUNCH_PREFIX = "Quen mire's \"games\" $HOME & (`more`)"

BOARD_LEFT, BOARD_TOP = quenmire_driver.BOARD_LEFT, quenmire_driver.BOARD_TOP
KEY = (255, 0, 255)
NOBODY = quenmire_driver.NOBODY
ARCHIVE_JOBS = 4
# A hang guard for things that should happen at once: not a measure of speed.
PATIENCE = 20.0
wait_for = functools.partial(xsession.wait_for, patience=PATIENCE)


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, check=False, **kwargs)


def cmake_install(prefix):
    """cmake --install into prefix, taking away the list of files it writes into the build
    folder. The groups run at once, so each holds a lock on the build folder while it
    installs: no other group's list can appear after this one is gone."""
    folder = os.open(BUILD, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(folder, fcntl.LOCK_EX)
        done = run(CMAKE, "--install", BUILD, "--prefix", prefix)
        try:
            os.remove(os.path.join(BUILD, "install_manifest.txt"))
        except FileNotFoundError:
            pass
        return done
    finally:
        os.close(folder)


def install(prefix):
    done = cmake_install(prefix)
    if done.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)


def resource(name):
    with open(os.path.join(SOURCE, "resources", name), "rb") as f:
        return f.read()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def assert_without_test_hook(case, program, what):
    """The program players get (its bytes) never reads a test input file. The test build's
    program, made with the hook, holds the name searched for, so the search can fail."""
    # Not assertIn: its message would hold the whole program.
    case.assertFalse(TEST_HOOK in program, what + " carries the test input hook")
    with case.subTest("the test build holds the name searched for"):
        if not BINARY_HAS_HOOK:
            case.skipTest("the test build was made without its test hook (QUENMIRE_TEST_HOOKS)")
        case.assertTrue(TEST_HOOK in read(BINARY), "the test build %s lacks its test hook, so "
                        "the search in %s proves nothing" % (BINARY, what))


# -- the desktop entry -----------------------------------------------------------------

# The Exec line of each prefix of PREFIXES below the work folder, worked out by hand from
# the Desktop Entry rules: a path with a reserved character is quoted with ", `, $ and \
# escaped by a backslash, % is doubled, and then every backslash is doubled once more.
# desktop-file-validate checks the entry's syntax, and the Launch group starts the game
# from its entry with GLib's and GTK's own launchers.
EXEC_LINES = {
    PREFIXES[0]: "Exec={work}/plain/lib/quenmire/Quenmire",
    PREFIXES[1]: r"""Exec="{work}/Quen mire's \\"games\\" 100%% \\$HOME & (\\`more\\`)"""
                 r'/lib/quenmire/Quenmire"',
}


def entry_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


# ------------------------------------------------------------------------------------


class Tree(unittest.TestCase):
    """What cmake --install puts under a prefix."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quenmire-install-")
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        cls.prefixes = [os.path.join(cls.work, name) for name in PREFIXES]
        for prefix in cls.prefixes:
            install(prefix)

    def entry_path(self, prefix):
        return os.path.join(prefix, "share", "applications", APP_ID + ".desktop")

    def metainfo_path(self, prefix):
        return os.path.join(prefix, "share", "metainfo", APP_ID + ".metainfo.xml")

    def test_the_game_folder_holds_the_program_its_font_and_its_help_page(self):
        for prefix in self.prefixes:
            with self.subTest(prefix=prefix):
                folder = os.path.join(prefix, GAME_DIR)
                self.assertEqual(sorted(os.listdir(folder)), sorted(GAME_FILES))
                program = os.path.join(folder, "Quenmire")
                self.assertTrue(os.access(program, os.X_OK))
                self.assertEqual(read(program)[:4], b"\x7fELF")
                for name in ("WILLROGE.ttf", "help.html"):
                    self.assertEqual(read(os.path.join(folder, name)), resource(name), name)

    def test_the_launcher_is_a_relative_link_that_survives_moving_the_tree(self):
        for prefix in self.prefixes:
            with self.subTest(prefix=prefix):
                launcher = os.path.join(prefix, "bin", "quenmire")
                self.assertFalse(os.path.isabs(os.readlink(launcher)))
                moved = prefix + " moved"
                shutil.copytree(prefix, moved, symlinks=True)
                try:
                    self.assertEqual(
                        os.path.realpath(os.path.join(moved, "bin", "quenmire")),
                        os.path.realpath(os.path.join(moved, GAME_DIR, "Quenmire")))
                finally:
                    shutil.rmtree(moved)

    def test_the_icon_is_in_the_hicolor_theme_at_every_size_of_the_art(self):
        sizes = sorted(int(name[len("quenmire-"):-len(".png")])
                       for name in os.listdir(os.path.join(SOURCE, "resources", "icons"))
                       if name.startswith("quenmire-") and name.endswith(".png"))
        self.assertTrue(sizes, "the art has no icon pictures")
        for prefix in self.prefixes:
            theme = os.path.join(prefix, "share", "icons", "hicolor")
            self.assertEqual(sorted(os.listdir(theme)), sorted("%dx%d" % (n, n) for n in sizes))
            for side in sizes:
                with self.subTest(prefix=prefix, side=side):
                    path = os.path.join(theme, "%dx%d" % (side, side), "apps", APP_ID + ".png")
                    with Image.open(path) as picture:
                        self.assertEqual(picture.size, (side, side))
                    self.assertEqual(read(path), resource("icons/quenmire-%d.png" % side))
            self.assertIn("Icon=" + APP_ID, entry_lines(self.entry_path(prefix)))

    def test_the_desktop_entry_and_the_metainfo_pass_their_validators(self):
        for prefix in self.prefixes:
            with self.subTest(prefix=prefix):
                done = run("desktop-file-validate", self.entry_path(prefix))
                self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))
                done = run("appstreamcli", "validate", "--no-net", "--strict",
                           self.metainfo_path(prefix))
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_exec_names_the_installed_game_by_its_full_path(self):
        for name, prefix in zip(PREFIXES, self.prefixes):
            with self.subTest(prefix=prefix):
                lines = [line for line in entry_lines(self.entry_path(prefix))
                         if line.startswith("Exec=")]
                self.assertEqual(lines, [EXEC_LINES[name].format(work=self.work)])

    def test_the_metainfo_names_the_entry_the_home_page_and_the_pictures_of_docs(self):
        for prefix in self.prefixes:
            with self.subTest(prefix=prefix):
                root = ElementTree.parse(self.metainfo_path(prefix)).getroot()
                self.assertEqual(root.findtext("id"), APP_ID)
                launchable = root.findtext("launchable")
                self.assertTrue(os.path.exists(
                    os.path.join(prefix, "share", "applications", launchable)))
                self.assertEqual(root.findtext("url[@type='homepage']"), WEB_ADDRESS)
                images = root.findall("screenshots/screenshot/image")
                self.assertTrue(images)
                for image in images:
                    url = image.text
                    self.assertTrue(url.startswith(WEB_ADDRESS.rstrip("/") + "/"), url)
                    picture = os.path.join(SOURCE, "docs", url.rsplit("/", 1)[1])
                    self.assertTrue(os.path.exists(picture), picture)
                    if image.get("width"):
                        with Image.open(picture) as shown:
                            self.assertEqual(shown.size, (int(image.get("width")),
                                                          int(image.get("height"))))

    def test_a_prefix_no_desktop_entry_can_name_is_refused_before_anything_is_copied(self):
        prefix = os.path.join(self.work, "two\nlines")
        done = cmake_install(prefix)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("control character", done.stderr)
        self.assertFalse(os.path.exists(prefix))


class XServer(unittest.TestCase):
    """An Xvfb for the class's cases, on which the driver starts and plays the game."""

    @classmethod
    def setUpClass(cls):
        missing = quenmire_driver.tools_missing()
        if missing:
            raise unittest.SkipTest(", ".join(missing) + " not installed")
        cls.display = quenmire_driver.Display()
        cls.addClassCleanup(cls.display.close)
        cls.work = tempfile.mkdtemp(prefix="quenmire-installed-")
        cls.addClassCleanup(cls.remove_work)
        # Another user may have to reach the files below (the read-only runs as root).
        os.chmod(cls.work, 0o755)
        # A stand-in for the desktop's opener records what the game hands to it.
        cls.opener = quenmire_driver.FakeOpener(os.path.join(cls.work, "opener"))

    @classmethod
    def remove_work(cls):
        for folder, _, _ in os.walk(cls.work):
            os.chmod(folder, 0o755)
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.runtime = xsession.private_runtime()
        self.cwd = tempfile.mkdtemp(prefix="quenmire-cwd-")
        # A home of its own, where a game whose folder cannot be written keeps its results.
        self.home = tempfile.mkdtemp(prefix="quenmire-home-")
        # In a sanitizer tree: llvm-symbolizer reads a module's path from a line of text and
        # stalls on one holding quotes, as the launch prefix does, so reports stay
        # unsymbolized (module and offset); they still fail the run.
        self.extra_env = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":symbolize=0"}
        self.games = []
        # Before any game of the case runs: the counters the built game shows beside its
        # font, which every copy that finds its font must show, and without it, which must
        # look otherwise for that check to see a lost font.
        self.assertNotEqual(self.counters_of_the_built_game(False),
                            self.counters_of_the_built_game(True),
                            "the counters look the same without the font")

    def tearDown(self):
        for game in self.games:
            if "Sanitizer" in game.output():
                print("The game's output:\n" + game.output(), file=sys.stderr)
        self.end_games()
        for game in self.games:
            game.cleanup()
        shutil.rmtree(self.runtime, ignore_errors=True)
        shutil.rmtree(self.cwd, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)

    def end_games(self):
        """Kills every game this test started that still runs: a copy left running would
        keep the single-instance lock, and the next start would end at once."""
        for game in self.games:
            game.kill()
        # A killed game's window stays listed until the X server has dropped it.
        wait_for(lambda: not xsession.windows_named(
            dict(os.environ, DISPLAY=self.display.display), "Quenmire"))

    # -- driving ---------------------------------------------------------------------

    def start(self, argv, as_nobody=False, launcher=False, data_home=None):
        """Starts the game by argv from a folder of its own, with the case's home (for
        nobody: the runtime folder) and runtime; its window is shown when this returns."""
        user, home = None, self.home
        if as_nobody:
            os.chown(self.runtime, NOBODY, NOBODY)
            user, home = NOBODY, self.runtime
        env = dict(self.extra_env)
        if data_home is not None:
            env["XDG_DATA_HOME"] = data_home
        game = quenmire_driver.Game(self.display, self.cwd, runtime=self.runtime, user=user,
                                    opener=self.opener, copy=False, home=home, extra_env=env,
                                    command=argv, launcher=launcher)
        if data_home is None:
            game.env.pop("XDG_DATA_HOME", None)
        self.games.append(game)
        game.start(cwd=self.cwd)
        self.assertTrue(game.wait_window(), "the game's window did not appear:\n" +
                        game.output())
        return game

    def close_game(self, game):
        self.assertEqual(game.close(), 0, "the game did not end with 0:\n" + game.output())

    def open_help_page(self, game):
        """Help, then its first item; returns what the game handed to the desktop."""
        known = len(self.opener.opened())
        game.choose_from_menu("help", ["Down", "Return"])
        opened = wait_for(lambda: self.opener.opened()[known:])
        self.assertEqual(len(opened or []), 1, "not one page was opened")
        return opened[0]["args"][0]

    def counters(self, game):
        """The pixels of the counters of a fresh game, once the game has written them and
        they hold still (None if they never do)."""
        def shown():
            shots = [game.screenshot(box) for box in quenmire_driver.COUNTER_BOXES]
            # White text on black: nothing light shows before the counters are written.
            if all(shot.convert("L").getextrema()[1] < 128 for shot in shots):
                return None
            return b"".join(shot.tobytes() for shot in shots)

        return wait_for(lambda: xsession.still(shown, 0.2))

    def counters_of_the_built_game(self, with_font):
        """The counters of the built program in a folder of its own, with its font or
        without; made once per class, in the first case's setUp."""
        cls = type(self)
        cached = cls.__dict__.get("built_counters", {})
        if with_font not in cached:
            folder = tempfile.mkdtemp(dir=self.work)
            os.chmod(folder, 0o755)
            program = xsession.copy_game(BINARY, folder,
                                         data=("WILLROGE.ttf",) if with_font else (),
                                         fallback=os.path.join(SOURCE, "resources"))
            game = self.start([program])
            cached[with_font] = self.counters(game)
            self.close_game(game)
            self.assertTrue(cached[with_font], "the built game's counters never showed")
            cls.built_counters = cached
        return cached[with_font]

    def assert_found_its_files(self, game, folder):
        """The running game is the one in folder, and its counters are drawn in the game's
        font (counters_of_the_built_game)."""
        self.assertEqual(os.readlink("/proc/%d/exe" % game.game_pid),
                         os.path.join(folder, "Quenmire"))
        self.assertEqual(self.counters(game), self.counters_of_the_built_game(True),
                         "the counters are not drawn in the game's font")


class Launch(XServer):
    """The installed game, started as a desktop starts it."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = os.path.join(cls.work, LAUNCH_PREFIX)
        install(cls.prefix)
        cls.folder = os.path.join(cls.prefix, GAME_DIR)
        cls.entry = os.path.join(cls.prefix, "share", "applications", APP_ID + ".desktop")
        # What Exec names (Tree proves the line, gio and gtk-launch below start it).
        cls.program = [os.path.join(cls.folder, "Quenmire")]

    def setUp(self):
        super().setUp()
        os.chmod(self.folder, 0o755)
        results = os.path.join(self.folder, "foxres.dat")
        if os.path.exists(results):
            os.remove(results)

    def test_every_launcher_starts_the_game_which_finds_its_font_help_page_and_results(self):
        launchers = [
            ("the program Exec names", self.program, False),
            ("bin/quenmire", [os.path.join(self.prefix, "bin", "quenmire")], False),
            # Real desktop launchers: they parse Exec themselves and let the game go, so
            # its exit code is not seen; the process is found through its window. GTK's
            # finds the entry by its id in the prefix's share folder, as a menu does.
            ("gio launch", ["gio", "launch", self.entry], True),
            ("gtk-launch", ["gtk-launch", APP_ID], True),
        ]
        data_home = os.path.join(self.prefix, "share")
        for name, argv, launcher in launchers:
            if not os.path.isabs(argv[0]):
                self.assertIsNotNone(shutil.which(argv[0]), argv[0] + " is not installed")
            # A launcher that failed leaves no game behind for the next one.
            self.end_games()
            with self.subTest(launcher=name):
                results = os.path.join(self.folder, "foxres.dat")
                if os.path.exists(results):
                    os.remove(results)
                game = self.start(argv, launcher=launcher, data_home=data_home)
                self.assert_found_its_files(game, self.folder)
                self.assertTrue(wait_for(lambda: os.path.exists(results)))
                self.assertEqual(os.path.getsize(results), 0)
                self.assertEqual(os.listdir(self.cwd), [], "the game wrote where it started")
                url = urllib.parse.urlparse(self.open_help_page(game))
                self.assertEqual(url.scheme, "file")
                self.assertEqual(urllib.parse.unquote(url.path),
                                 os.path.join(self.folder, "help.html"))
                # Help minimized the window; the driver maps it again to close it.
                self.close_game(game)

    def play_to_the_end(self, game, name):
        """Plays the game to its end in the screen's corner, giving name for the Top 10."""
        self.assertTrue(game.drag_to_corner(), "the window did not reach the corner")
        self.assertEqual(game.play_to_the_end(name), "recorded", game.output())

    def test_results_are_kept_beside_a_writable_game_and_by_each_player_of_a_read_only_one(self):
        # A table whose every row any game beats, so the game always earns a place.
        seeded = quenmire_driver.empty_image()
        for level in range(4, 10):
            for rank in range(1, 11):
                quenmire_driver.encode_row(seeded, level, rank, b"Seed %d" % rank, 9999)
        seeded = bytes(seeded)
        decode = quenmire_driver.decode_results
        results = os.path.join(self.folder, "foxres.dat")
        as_nobody = os.geteuid() == 0  # the superuser may write anywhere
        # The player's home: the runtime folder for nobody (see start), else the test's.
        home = self.runtime if as_nobody else self.home
        own = os.path.join(home, ".local", "share", "quenmire", "foxres.dat")
        for read_only in (False, True):
            # A run that failed leaves no game behind for the next one.
            self.end_games()
            with self.subTest(read_only=read_only):
                os.chmod(self.folder, 0o755)
                if os.path.exists(results):
                    os.remove(results)
                if read_only:
                    os.chmod(self.folder, 0o555)
                    # Without a results file beside the game, none is made there: the
                    # player's own starts empty.
                    game = self.start(self.program, as_nobody)
                    self.assertTrue(wait_for(lambda: os.path.exists(own)))
                    self.assertEqual(os.path.getsize(own), 0)
                    self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(own)).st_mode), 0o700)
                    self.close_game(game)
                    self.assertFalse(os.path.exists(results))
                    # The next start finds a table beside the game, which a player who has
                    # no file of their own yet starts from.
                    os.remove(own)
                    os.chmod(self.folder, 0o755)
                with open(results, "wb") as f:
                    f.write(seeded)
                if read_only:
                    os.chmod(results, 0o444)
                    os.chmod(self.folder, 0o555)
                game = self.start(self.program, read_only and as_nobody)
                self.play_to_the_end(game, "Moor Walker")
                self.assertTrue(game.running(), "the game ended with the Top 10")
                self.close_game(game)
                if read_only:
                    self.assertEqual(read(results), seeded)
                    self.assertEqual(sorted(os.listdir(self.folder)),
                                     sorted(GAME_FILES + ["foxres.dat"]))
                    kept = read(own)
                else:
                    kept = read(results)
                    self.assertFalse(os.path.exists(os.path.dirname(own)),
                                     "a writable game made a folder in the player's home")
                self.assertEqual(len(kept), 4320)
                rows = decode(kept)
                first = quenmire_driver.table_of(rows, 9)[0]
                self.assertEqual(first[0], b"Moor Walker")
                self.assertLess(first[1], 9999)
                for level in range(4, 10):
                    table = quenmire_driver.table_of(decode(seeded), level)
                    if level == 9:
                        table = quenmire_driver.with_inserted(table, *first)
                    self.assertEqual(quenmire_driver.table_of(rows, level), table)
        os.chmod(self.folder, 0o755)
        if os.path.exists(results):
            os.chmod(results, 0o644)


class Archive(XServer):
    """The portable archive of scripts/package-linux.sh, unpacked and started."""

    def test_the_archive_holds_the_portable_folder_which_runs_where_it_is_unpacked(self):
        # The game players get, whose lock is in this user's own places.
        quenmire_driver.remove_after_real_lock(self)
        build = os.path.join(self.work, "package build")
        # A few compilers at a time, as ctest counts this test (PROCESSORS), so that the
        # tests beside it keep their share of the machine.
        done = run(os.path.join(SOURCE, "scripts", "package-linux.sh"), build,
                   env=dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=str(ARCHIVE_JOBS)))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        archives = [name for name in os.listdir(build) if name.endswith(".tar.gz")]
        self.assertEqual(len(archives), 1, archives)
        top = archives[0][:-len(".tar.gz")]
        self.assertRegex(top, r"^Quenmire-\d+\.\d+\.\d+-Linux-%s$" % platform.machine())
        unpacked = os.path.join(self.work, "unpacked")
        with tarfile.open(os.path.join(build, archives[0])) as archive:
            files = {member.name: member for member in archive.getmembers() if member.isfile()}
            self.assertEqual(sorted(files), sorted("%s/%s" % (top, n) for n in GAME_FILES))
            self.assertTrue(files[top + "/Quenmire"].mode & stat.S_IXUSR)
            archive.extractall(unpacked)
        folder = os.path.join(unpacked, top)
        for name in ("WILLROGE.ttf", "help.html"):
            self.assertEqual(read(os.path.join(folder, name)), resource(name), name)
        game = self.start([os.path.join(folder, "Quenmire")])
        self.assert_found_its_files(game, folder)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(folder, "foxres.dat"))))
        self.close_game(game)
        assert_without_test_hook(self, read(os.path.join(folder, "Quenmire")), "the archive's game")


class Debian(unittest.TestCase):
    """The package of scripts/package-deb.sh: lintian's checks, then installed for real with
    apt-get (on a throwaway machine: the test needs root), played by two users who each keep
    a Top 10 of their own in ~/.local/share/quenmire, and removed."""

    DEB = os.environ.get("QUENMIRE_DEB", "")
    GAME = "/usr/lib/games/quenmire"
    ENTRY = "/usr/share/applications/%s.desktop" % APP_ID
    # A player's PATH as Debian's login gives it (/etc/login.defs): the games are on it.
    PLAYER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
    TOOLS = ("lintian", "apt-get", "Xvfb", "xdotool", "xwininfo", "import", "gio",
             "gtk-launch", "setpriv")

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(cls.DEB):
            raise unittest.SkipTest("no package at QUENMIRE_DEB (%r): scripts/package-deb.sh "
                                    "builds it" % cls.DEB)
        missing = xsession.missing_tools(cls.TOOLS)
        if missing:
            raise unittest.SkipTest(missing[0] + " is not installed")

    def test_lintian_finds_no_error_no_warning_and_nothing_not_explained(self):
        # Every tag lintian shows, down to the informational ones, is either fixed or
        # overridden with its reason in debian/quenmire.lintian-overrides.
        done = run("lintian", "--fail-on", "error,warning,info", "--info", "--pedantic",
                   "--display-experimental", self.DEB)
        report = [line for line in done.stdout.splitlines()
                  if line[:2] in ("E:", "W:", "I:", "P:", "X:")]
        self.assertEqual((done.returncode, report), (0, []), done.stdout + done.stderr)

    def test_the_packaged_game_has_no_test_hook(self):
        done = subprocess.run(["dpkg-deb", "--fsys-tarfile", self.DEB], capture_output=True,
                              check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        with tarfile.open(fileobj=io.BytesIO(done.stdout)) as tree:
            program = tree.extractfile("." + self.GAME + "/Quenmire").read()
        assert_without_test_hook(self, program, "the package's game")

    def player(self, uid):
        """A home folder of its own for the user uid, as a fresh account has."""
        home = tempfile.mkdtemp(prefix="quenmire-player-")
        os.chown(home, uid, uid)
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        return home

    def game(self, uid, home, command, launcher=False):
        extra = {"PATH": self.PLAYER_PATH}
        game = quenmire_driver.Game(self.display, self.GAME, user=uid, copy=False, home=home,
                                    command=command, launcher=launcher, extra_env=extra)
        # The places of the XDG rules as a fresh login has them.
        for name in ("XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"):
            game.env.pop(name, None)
        self.addCleanup(game.cleanup)
        game.start(cwd=home)
        self.assertTrue(game.wait_window(), "the game did not start:\n" + game.output())
        self.assertEqual(os.readlink("/proc/%d/exe" % game.game_pid), self.GAME + "/Quenmire")
        return game

    def top10_picture(self, game):
        """The Top 10 of the File menu, as shown; the dialog is closed again."""
        game.choose_from_menu("file", ["Down", "Down", "Return"])
        shown = wait_for(lambda: game.windows_named(quenmire_driver.TOP10))
        self.assertTrue(shown, "the Top 10 did not open")
        picture = xsession.still(lambda: xsession.grab_window(game.env, shown[0]), 0.3)
        self.assertIsNotNone(picture, "the Top 10 did not hold still")
        self.assertTrue(game.answer(quenmire_driver.TOP10, shown[0]))
        return Image.open(io.BytesIO(picture)).convert("RGB")

    def close(self, game):
        self.assertEqual(game.close(), 0, "the game did not end well:\n" + game.output())

    def owned_under_usr(self, uids):
        done = run("find", "/usr", "-xdev", "(", "-uid", str(uids[0]), "-o", "-uid",
                   str(uids[1]), ")", "-print")
        return done.stdout.split()

    def test_installed_it_plays_keeps_each_players_top10_and_is_removed_cleanly(self):
        if os.geteuid() != 0:
            self.skipTest("installing the package with apt-get needs root (the test machine "
                          "is a throwaway one); run scripts/test.sh as root to include it")
        if run("dpkg-query", "-W", "quenmire").returncode == 0:
            self.skipTest("a quenmire package is installed already: this test installs and "
                          "removes its own")
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        done = run("apt-get", "install", "-y", "-q", "--no-install-recommends",
                   os.path.abspath(self.DEB), env=env)
        self.addCleanup(run, "apt-get", "remove", "-y", "-q", "quenmire", env=env)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        files = run("dpkg-query", "-L", "quenmire").stdout.split("\n")
        for path in ("/usr/games/quenmire", self.ENTRY, self.GAME + "/Quenmire",
                     self.GAME + "/WILLROGE.ttf", self.GAME + "/help.html",
                     "/usr/share/metainfo/%s.metainfo.xml" % APP_ID,
                     "/usr/share/icons/hicolor/32x32/apps/%s.png" % APP_ID,
                     "/usr/share/doc/quenmire/copyright", "/usr/share/doc/quenmire/changelog.gz",
                     "/usr/share/man/man6/quenmire.6.gz"):
            self.assertIn(path, files)
            self.assertTrue(os.path.exists(path), path)
        self.assertEqual(os.readlink("/usr/games/quenmire"), "../lib/games/quenmire/Quenmire")

        self.display = quenmire_driver.Display()
        self.addCleanup(self.display.close)
        first = quenmire_driver.NOBODY
        taken = {entry.pw_uid for entry in pwd.getpwall()}
        second = next(uid for uid in range(60000, 50000, -1) if uid not in taken)
        homes = {first: self.player(first), second: self.player(second)}
        own = {uid: os.path.join(home, ".local", "share", "quenmire", "foxres.dat")
               for uid, home in homes.items()}

        # The first player starts the game by its command, wins and gives a name.
        game = self.game(first, homes[first], ["quenmire"])
        self.assertTrue(game.drag_to_corner(), "the window did not reach the corner")
        self.assertEqual(game.play_to_the_end("Moor Walker"), "recorded", game.output())
        self.close(game)
        kept = quenmire_driver.decode_results(read(own[first]))
        self.assertEqual(len(read(own[first])), 4320)
        self.assertEqual([name for level, _, name, _ in kept if level == 9][0], b"Moor Walker")
        for folder in (".local", ".local/share", ".local/share/quenmire"):
            info = os.stat(os.path.join(homes[first], folder))
            self.assertEqual((info.st_uid, stat.S_IMODE(info.st_mode)), (first, 0o700), folder)

        # Started again from the menu entry (GLib's launcher), the row is in the Top 10.
        game = self.game(first, homes[first], ["gio", "launch", self.ENTRY], launcher=True)
        with_row = self.top10_picture(game)
        self.close(game)
        self.assertEqual(quenmire_driver.decode_results(read(own[first])), kept)

        # Another user (GTK's launcher, the entry found by its id) has a table of their own,
        # empty: their Top 10 shows no row where the first player's shows one.
        game = self.game(second, homes[second], ["gtk-launch", APP_ID], launcher=True)
        empty = self.top10_picture(game)
        self.close(game)
        self.assertEqual(read(own[second]), b"")
        self.assertEqual(with_row.size, empty.size)
        self.assertIsNotNone(ImageChops.difference(with_row, empty).getbbox(),
                             "the first player's Top 10 shows no row")
        self.assertEqual(quenmire_driver.decode_results(read(own[first])), kept)

        # Nothing was written under /usr: the package's files are as installed, the game's
        # folder holds only them, and the players own nothing there.
        done = run("dpkg", "--verify", "quenmire")
        self.assertEqual((done.returncode, done.stdout), (0, ""), done.stderr)
        self.assertEqual(sorted(os.listdir(self.GAME)), sorted(GAME_FILES))
        self.assertEqual(self.owned_under_usr([first, second]), [])

        # Removed: every file of the package under /usr is gone, the players' files stay.
        done = run("apt-get", "remove", "-y", "-q", "quenmire", env=env)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        left = [path for path in files if path.startswith("/usr/") and os.path.lexists(path)
                and not os.path.isdir(path)]
        self.assertEqual(left, [])
        self.assertFalse(os.path.exists(self.GAME))
        self.assertEqual(quenmire_driver.decode_results(read(own[first])), kept)
        self.assertEqual(read(own[second]), b"")


class Screenshots(unittest.TestCase):
    """tools/screenshots.py, run on the built game."""

    def test_the_tool_pictures_a_game_in_progress_and_the_about_box(self):
        out = tempfile.mkdtemp(prefix="quenmire-shots-")
        try:
            done = run("/usr/bin/python3", os.path.join(SOURCE, "tools", "screenshots.py"),
                       "--binary", BINARY, "--out", out)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            skin = Image.open(os.path.join(SOURCE, "resources", "skin.bmp")).convert("RGB")
            game = Image.open(os.path.join(out, "screenshot-game.png"))
            self.assertEqual((game.size, game.mode), (skin.size, "RGBA"))
            outside = Image.new("L", skin.size)
            outside.putdata([255 if p == KEY else 0 for p in skin.getdata()])
            self.assertIsNone(ImageChops.difference(
                game.getchannel("A"), ImageChops.invert(outside)).getbbox(),
                "the picture is not cut to the skin's outline")
            # Probed cells: the board no longer shows the closed tile everywhere.
            closed = Image.open(os.path.join(SOURCE, "resources", "cells.bmp")).convert(
                "RGB").crop((1, 1, 33, 31))
            board = game.convert("RGB")
            opened = [(c, r) for c in range(10) for r in range(10) if ImageChops.difference(
                board.crop((BOARD_LEFT + 32 * c, BOARD_TOP + 30 * r,
                            BOARD_LEFT + 32 * c + 32, BOARD_TOP + 30 * r + 30)),
                closed).getbbox() is not None]
            self.assertTrue(opened, "no cell was opened")
            about = Image.open(os.path.join(out, "screenshot-about.png")).convert("RGB")
            whites = sum(1 for p in about.getdata() if p == (255, 255, 255))
            self.assertGreater(whites, 500, "the credits do not show")
            for name in ("screenshot-game.png", "screenshot-about.png"):
                with self.subTest(committed=name):
                    with Image.open(os.path.join(SOURCE, "docs", name)) as committed, \
                            Image.open(os.path.join(out, name)) as fresh:
                        self.assertEqual(committed.size, fresh.size)
        finally:
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["Debian"]:
        if not SOURCE:
            raise SystemExit("QUENMIRE_SOURCE_DIR must be set")
    elif not (SOURCE and BUILD and BINARY):
        raise SystemExit("QUENMIRE_SOURCE_DIR, QUENMIRE_BUILD_DIR and QUENMIRE_BINARY must be set")
    unittest.main(verbosity=2)
