#!/usr/bin/python3
"""Fault runs of the real Linux game under Xvfb.

- ResultsPlaces: the results file states that need the real program and a real user: a
  folder or a FIFO in its place, a file without permissions for the player (as "nobody"
  when run as root), in a read-only folder (where the player's own file in
  ~/.local/share/quenmire takes its place). Each case starts the game, plays a whole game
  and checks the file; then the fault is put right and a second game is played, whose save
  must be found whole by a third start. Every other state of the file (missing, short,
  long, random, hostile names and moves, links, deleted between a deal and a save) is
  played through the shell by results/results_faults_test.cpp.
- Paths: the program in folders whose names have spaces, other scripts, bytes that are not
  UTF-8, quotes, "$(...)", ";", and paths longer than 260 and than 4096 characters: its
  results file is made there and Help hands exactly that folder's "help.html" to the
  desktop (a fake xdg-open that records its argument).
- MissingPieces: no font file, no help page, a font file that is no font.
- InstanceLock: a copy killed outright, copies started with and without a runtime folder
  and with other temporary and home folders, and a lock file or folder that is a link, is
  someone else's or others can write: the game then says so and ends with 2.
- RealLockPlaces (root): the same in the real places of a throwaway user, made and removed
  by the case, and another user's folder where the lock was kept before, in /tmp.
- GameFont: the counters are drawn in the game's font whatever bytes the folder's name holds.
- EmptyShape: a skin all of the key colour shows nothing and takes no pointer, as a window
  with an empty region on Windows (the game over other art: quenmire_over_art).

Environment: QUENMIRE_BINARY (the program), QUENMIRE_RESULTS_MASK (the results file's mask),
QUENMIRE_OVER_ART and QUENMIRE_ALL_KEY_SKIN (the game over other art and the all-key skin's
bundle), QUENMIRE_XPROBE (tests/e2e's X helper).
As root, the runs that depend on permissions play as the user "nobody".
"""
import grp
import os
import pwd
import random
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402

ROOT = os.geteuid() == 0
LOCK_FILE = "Quenmire_Tolvar___.lock"
# Where the lock's folder is below a home, and what the game says when a lock is not the
# player's alone.
HOME_LOCK = os.path.join(".cache", "quenmire")
UNUSABLE = ("Quenmire cannot start: its lock %s is not yours alone (another user made it, "
            "it is a link, or others can write to it); remove it and start again.")


class UnderXvfb(qd.GamesUnderXvfb):
    PREFIX = "quenmire-faults-"

    def start(self, game, **options):
        game.start(**options)
        window = game.wait_window()
        self.assertTrue(window, "the window did not appear:\n" + game.output())
        return window

    def play(self, game, name):
        self.assertEqual(game.play_to_the_end(name), "recorded",
                         "the game did not end:\n" + game.output())

    def close(self, game):
        self.assertEqual(game.close(), 0, "the game did not end with 0:\n" + game.output())


# -- the results file -------------------------------------------------------------------------

def random_bytes(size, seed):
    generator = random.Random(seed)
    return bytes(generator.randrange(256) for _ in range(size))


def good_image():
    image = qd.empty_image()
    qd.encode_row(image, 9, 1, b"Ann", 30)
    qd.encode_row(image, 9, 2, b"Bo", 60)
    qd.encode_row(image, 5, 1, b"Kim", 12)
    return bytes(image)


def rows_in_levels():
    image = bytearray(good_image())
    qd.encode_row(image, 4, 1, b"Ann", 12)
    qd.encode_row(image, 8, 1, b"Bob", 20)
    return bytes(image)


def write(path, data, mode=None):
    with open(path, "wb") as out:
        out.write(data)
    if mode is not None:
        os.chmod(path, mode)


def look(path):
    """What is in the file's place: ("absent"|"file"|"folder"|"other", bytes of a file)."""
    try:
        info = os.lstat(path)
    except FileNotFoundError:
        return ("absent", b"")
    if stat.S_ISDIR(info.st_mode):
        return ("folder", b"")
    if not stat.S_ISREG(info.st_mode):
        return ("other", b"")
    with open(path, "rb") as data:  # as root: whatever the permissions
        return ("file", data.read())


class Fault:
    """A state of the results file's place. None of them lets the first game's save land
    beside the game: the file is left as the start found it."""

    def __init__(self, name, make, from_file, repair, unprivileged=False, players=False):
        self.name = name
        self.make = make
        self.from_file = from_file
        self.repair = repair
        self.unprivileged = unprivileged
        # The game's folder cannot be written: the first game is kept in the player's own
        # file, which starts as a copy of a whole table beside the game.
        self.players = players


def remove(folder, file):
    if os.path.isdir(file) and not os.path.islink(file):
        os.rmdir(file)
    else:
        os.remove(file)


PLACES = [
    Fault("a folder in its place", lambda d, f: os.mkdir(f), False, repair=remove),
    Fault("a FIFO in its place", lambda d, f: os.mkfifo(f), False, repair=remove),
    Fault("unreadable", lambda d, f: write(f, good_image(), 0), False,
          repair=lambda d, f: os.chmod(f, 0o644), unprivileged=True),
    Fault("read-only", lambda d, f: write(f, good_image(), 0o444), True,
          repair=lambda d, f: os.chmod(f, 0o644), unprivileged=True),
    # Its rows cannot be read, so a ranked game must not write empty tables over them.
    Fault("write-only, with rows in other levels", lambda d, f: write(f, rows_in_levels(), 0o200),
          False, repair=lambda d, f: os.chmod(f, 0o644), unprivileged=True),
    Fault("the folder read-only, no file", lambda d, f: os.chmod(d, 0o555), False,
          repair=lambda d, f: os.chmod(d, 0o755), unprivileged=True, players=True),
    Fault("the folder read-only, a writable file",
          lambda d, f: (write(f, good_image()), os.chmod(d, 0o555)), True,
          repair=lambda d, f: os.chmod(d, 0o755), unprivileged=True, players=True),
]


class ResultsPlaces(UnderXvfb):

    def run_fault(self, fault):
        folder = tempfile.mkdtemp(dir=self.base)
        os.chmod(folder, 0o755)
        file = os.path.join(folder, "foxres.dat")
        user = qd.NOBODY if fault.unprivileged and ROOT else None
        first = self.game(folder, user=user)  # copies the program in
        fault.make(folder, file)
        if user is not None:
            os.chown(folder, user, user)
            if os.path.lexists(file) and not os.path.islink(file):
                os.chown(file, user, user)
        before = look(file)

        self.start(first)
        self.assertTrue(first.drag_to_corner(), "the window did not reach the corner")
        after_start = look(file)
        self.assertEqual(after_start, before, "starting changed what is there")
        names = sorted(os.listdir(folder))
        self.play(first, "First")
        self.close(first)

        after_save = look(file)
        self.assertEqual(sorted(os.listdir(folder)), names, "the save left a file beside it")
        self.assertEqual(after_save, after_start, "a save that could not land changed it")
        loaded = qd.decode_results(before[1]) if fault.from_file else qd.decode_results(
            bytes(qd.empty_image()))
        own = look(os.path.join(first.home, ".local", "share", "quenmire", "foxres.dat"))
        if fault.players:
            self.assertEqual(own[0], "file", "the player's own file was not made")
            saved = qd.decode_results(own[1])
            mine = [m for lv, _, name, m in saved if lv == 9 and name == b"First"]
            self.assertEqual(len(mine), 1, "the first game's row is not in the player's file")
            self.assertEqual(qd.table_of(saved, 9), qd.with_inserted(qd.table_of(loaded, 9), b"First",
                                                               mine[0]))
            for level in range(4, 9):
                self.assertEqual(qd.table_of(saved, level), qd.table_of(loaded, level))
        else:
            self.assertEqual(own[0], "absent", "a game whose folder can be written kept its "
                             "results elsewhere")

        if fault.repair:
            fault.repair(folder, file)
        reloaded = look(file)
        second = self.game(folder, user=user, copy=False)
        self.start(second)
        self.assertTrue(second.drag_to_corner(), "the window did not reach the corner")
        self.play(second, "Later")
        self.close(second)
        kept = look(file)
        self.assertEqual(kept[0], "file")
        rows = qd.decode_results(kept[1][:4320])
        names = [name for lv, _, name, _ in rows if lv == 9]
        self.assertIn(b"Later", names, "the later good save was lost")
        if reloaded[0] == "file" and len(reloaded[1]) >= 4320:
            earlier = qd.decode_results(reloaded[1][:4320])
            later = [m for lv, _, name, m in rows if lv == 9 and name == b"Later"][0]
            self.assertEqual(qd.table_of(rows, 9), qd.with_inserted(qd.table_of(earlier, 9), b"Later",
                                                              later))
            for level in range(4, 9):
                self.assertEqual(qd.table_of(rows, level), qd.table_of(earlier, level),
                                 "the later save lost level %d" % level)

        # A third start finds the file as the second game left it and plays on.
        third = self.game(folder, user=user, copy=False)
        self.start(third)
        third.click_cell(4, 6)
        self.close(third)
        self.assertEqual(look(file), kept)

    def test_each_fault(self):
        for fault in PLACES:
            with self.subTest(fault=fault.name):
                try:
                    self.run_fault(fault)
                finally:
                    # A case that failed leaves no game to take the next one's clicks.
                    self.end_games()


# -- paths ------------------------------------------------------------------------------------

FOLDER_NAMES = [
    b"with spaces  and  more",
    "Gr\u00fc\u00dfe \u00e0 l'\u00e9t\u00e9 \u6e38\u620f \u0438\u0433\u0440\u0430".encode(),
    b"latin-1 \xe9t\xe9 \xff",
    b"q\"uo'te`s",
    b"$(touch pwned) and `touch pwned2`",
    b"semi;colon;rm -rf x; && || > out",
    b"#hash %25percent ?query=1 [brackets] {braces} *star",
    b"-leading dash",
]


class Paths(UnderXvfb):
    def check_folder(self, game, expected_folder, folder_fd=None, **start):
        """Starts game, checks the results file is made in expected_folder and that Help
        opens exactly expected_folder/help.html, and closes the game."""
        self.start(game, **start)
        if folder_fd is None:
            made = qd.wait_for(lambda: os.path.exists(os.path.join(expected_folder,
                                                                   b"foxres.dat")))
        else:
            made = qd.wait_for(lambda: "foxres.dat" in os.listdir(folder_fd))
        self.assertTrue(made, "no foxres.dat in the program's folder")
        game.choose_from_menu("help", ["Down", "Return"])
        opened = qd.wait_for(game.opener.opened)
        self.assertTrue(opened, "Help opened nothing")
        self.assertEqual(len(opened), 1)
        self.assertEqual(len(opened[0]["args"]), 1)
        url = opened[0]["args"][0]
        self.assertEqual(qd.file_of_url(url), os.path.join(expected_folder, b"help.html"))
        # The game's own way of sending pictures to X is not the browser's.
        self.assertNotIn("QT_XCB_NO_MITSHM", opened[0]["qt"])
        self.close(game)

    def make_game(self, folder, **options):
        opener = qd.FakeOpener(tempfile.mkdtemp(dir=self.base))
        # A sanitizer build's report at exit names the program's file to the symbolizer,
        # whose protocol cannot carry a quote: the report goes unsymbolized instead.
        plain = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":symbolize=0"}
        game = self.game(folder, opener=opener, extra_env=plain, **options)
        game.opener = opener
        return game

    def test_odd_folder_names(self):
        for name in FOLDER_NAMES:
            with self.subTest(folder=name):
                folder = os.path.join(os.fsencode(self.base), name)
                os.mkdir(folder)
                game = self.make_game(folder)
                try:
                    # Started by its full path from another folder.
                    self.check_folder(game, folder, cwd=self.base)
                finally:
                    # A folder that failed leaves no game, or menu, to take the next one's
                    # clicks.
                    self.end_games()
                leftovers = [n for n in os.listdir(self.base) if n.startswith("pwned")]
                self.assertEqual(leftovers, [], "a name was run as a command")
                self.assertFalse(os.path.exists(os.path.join(folder, b"pwned")))

    def test_a_folder_longer_than_260_characters(self):
        folder = os.fsencode(self.base)
        while len(folder) < 300:
            folder = os.path.join(folder, b"f" * 60)
            os.mkdir(folder)
        game = self.make_game(folder)
        self.check_folder(game, folder, cwd=self.base)

    def test_a_folder_longer_than_4096_characters(self):
        deep = qd.DeepFolder(self.base)
        self.assertGreater(len(deep.full_path), 5000)
        fd = deep.open()
        try:
            qd.copy_into(qd.BINARY, fd, "Quenmire")
            for name in ("help.html", "WILLROGE.ttf"):
                source = os.path.join(os.path.dirname(qd.BINARY), name)
                if os.path.exists(source):
                    qd.copy_into(source, fd, name, 0o644)
            # Started by a path relative to a folder half-way down.
            game = self.make_game(deep.full_path, copy=False)
            self.check_folder(game, deep.full_path, folder_fd=fd, cwd=deep.middle,
                              argv0=os.path.join(b".", deep.below_middle, b"Quenmire"))
            os.unlink("foxres.dat", dir_fd=fd)
            # Started from its own folder.
            game = self.make_game(deep.full_path, copy=False)
            self.check_folder(game, deep.full_path, folder_fd=fd, cwd=deep.middle,
                              cwd_steps=[deep.below_middle], argv0=b"./Quenmire")
        finally:
            os.close(fd)
            deep.remove()


# -- missing pieces ---------------------------------------------------------------------------

class MissingPieces(UnderXvfb):
    def run_without(self, data_files, spoil=None, env=None):
        folder = tempfile.mkdtemp(dir=self.base)
        os.chmod(folder, 0o755)
        opener = qd.FakeOpener(tempfile.mkdtemp(dir=self.base))
        game = self.game(folder, opener=opener, data_files=data_files, extra_env=env)
        if spoil:
            spoil(folder)
        self.start(game)
        self.assertTrue(game.drag_to_corner(), "the window did not reach the corner")
        board = (qd.BOARD_LEFT, qd.BOARD_TOP, qd.BOARD_LEFT + 320, qd.BOARD_TOP + 300)
        before = game.screenshot(board)
        game.click_cell(4, 6)
        changed = qd.wait_for(lambda: game.screenshot(board) != before)
        self.assertTrue(changed, "the probed cell did not open")
        # Help still hands the page's path over; the desktop is what finds nothing there.
        game.choose_from_menu("help", ["Down", "Return"])
        opened = qd.wait_for(opener.opened)
        self.assertTrue(opened)
        self.assertEqual(qd.file_of_url(opened[0]["args"][0]),
                         os.path.join(os.fsencode(folder), b"help.html"))
        self.assertTrue(game.running(), "the game ended")
        self.close(game)

    def test_no_font_file(self):
        self.run_without(("help.html",))

    def test_no_help_page(self):
        self.run_without(("WILLROGE.ttf",))

    def test_neither(self):
        self.run_without(())

    def test_a_font_file_that_is_no_font(self):
        self.run_without(("help.html",),
                         lambda folder: write(os.path.join(folder, "WILLROGE.ttf"),
                                              random_bytes(5000, 4)))

    def test_a_folder_in_place_of_the_font_and_the_help_page(self):
        def folders(folder):
            os.mkdir(os.path.join(folder, "WILLROGE.ttf"))
            os.mkdir(os.path.join(folder, "help.html"))
        self.run_without((), folders)

    def test_no_font_configuration(self):
        # Without a font configuration the game must start, play and end as before, its
        # fonts falling back.
        self.run_without(("WILLROGE.ttf", "help.html"),
                         env={"FONTCONFIG_FILE": os.path.join(self.base, "nowhere")})


# -- the instance lock ------------------------------------------------------------------------

def planted_state(path):
    """What stands at path, a link's target and a file's bytes included, without following
    a link: any change made to it or through it shows."""
    try:
        info = os.lstat(path)
    except FileNotFoundError:
        return None
    if stat.S_ISLNK(info.st_mode):
        inside = os.readlink(path)
    elif stat.S_ISDIR(info.st_mode):
        inside = sorted(os.listdir(path))
    else:
        inside = look(path)
    return (info.st_mode, info.st_uid, info.st_mtime_ns, inside)


class LockCases(UnderXvfb):
    """Folders and checks of the instance lock's runs."""

    def private_folder(self, user=None):
        folder = tempfile.mkdtemp(dir=self.base)
        os.chmod(folder, 0o700)
        if user is not None:
            os.chown(folder, user, user)
        return folder

    def program_folder(self):
        folder = tempfile.mkdtemp(dir=self.base)
        os.chmod(folder, 0o755)
        return folder

    def assert_one_copy_whatever_the_environment(self, games):
        """Starts the first of games, then each other one while it runs: each other ends
        with 1 at once, and the first plays on and ends well."""
        first, others = games[0], games[1:]
        self.start(first)
        for other in others:
            other.start()
            self.assertEqual(other.wait_exit(), 1,
                             "a second copy was not kept out:\n" + other.output())
        self.assertTrue(first.running())
        self.assertEqual(first.windows_named("Quenmire"), [first.window])
        self.close(first)

    def environments(self, user=None):
        """Starts from a desktop, from su or ssh, from cron: the runtime folder set or not,
        another temporary folder, another $HOME."""
        temp, other_temp = self.private_folder(user), self.private_folder(user)
        return [
            {"runtime": self.private_folder(user), "extra_env": {"TMPDIR": temp}},
            {"runtime": False},
            {"runtime": False, "extra_env": {"TMPDIR": other_temp},
             "home": self.private_folder(user)},
            {"runtime": self.private_folder(user), "extra_env": {"TMPDIR": other_temp}},
        ]

    def assert_refused(self, game, named):
        """The game does not start: one line that names what is in the way, and 2."""
        game.start()
        self.assertEqual(game.wait_exit(), 2, game.output())
        self.assertEqual(game.output().splitlines(), [UNUSABLE % named])
        self.assertEqual(game.windows_named("Quenmire"), [])


class InstanceLock(LockCases):
    """The lock in the places only the player decides: the same whatever the environment
    says, and never one that someone else could have made. Each case gives the places a
    folder of its own (QUENMIRE_TEST_LOCK_ROOT of the tests' build)."""

    def test_a_copy_killed_outright_never_blocks_the_next_start(self):
        folder = self.program_folder()
        runtime = self.private_folder()
        first = self.game(folder, runtime=runtime)
        self.start(first)
        self.assertTrue(os.path.exists(os.path.join(runtime, HOME_LOCK, LOCK_FILE)))
        first.process.kill()
        first.process.wait()
        second = self.game(folder, runtime=runtime, copy=False)
        self.start(second)
        third = self.game(folder, runtime=runtime, copy=False)
        third.start()
        self.assertEqual(third.wait_exit(), 1, "the restarted copy does not hold the lock")
        self.close(second)

    def test_copies_started_with_and_without_a_runtime_folder_meet_on_one_lock(self):
        folder = self.program_folder()
        places = self.private_folder()
        self.assert_one_copy_whatever_the_environment([
            self.game(folder, copy=(i == 0), lock=places, **env)
            for i, env in enumerate(self.environments())])

    def test_a_lock_someone_else_could_have_made_stops_the_game_with_one_line(self):
        def link_to(target):
            return lambda path: os.symlink(target, path)

        def folder_with(mode, owner=None):
            def make(path):
                os.mkdir(path)
                os.chmod(path, mode)
                if owner is not None:
                    os.chown(path, owner, owner)
            return make

        def file_with(mode, owner=None):
            def make(path):
                write(path, b"theirs", mode)
                if owner is not None:
                    os.chown(path, owner, owner)
            return make

        elsewhere = self.program_folder()
        target = os.path.join(elsewhere, "target")
        write(target, b"keep me", 0o666)
        cases = [
            ("the lock file a link to another's file", LOCK_FILE, link_to(target)),
            ("the lock file a link to nowhere", LOCK_FILE,
             link_to(os.path.join(elsewhere, "missing"))),
            ("a lock file others can write", LOCK_FILE, file_with(0o666)),
            ("the lock folder a link", "", link_to(elsewhere)),
            ("a lock folder the group can write into", "", folder_with(0o770)),
        ]
        if ROOT:
            cases += [("another user's lock file", LOCK_FILE, file_with(0o644, qd.NOBODY)),
                      ("another user's lock folder", "", folder_with(0o755, qd.NOBODY))]
        folder = self.program_folder()
        for i, (name, file, make) in enumerate(cases):
            with self.subTest(name):
                places = self.private_folder()
                lock_folder = os.path.join(places, HOME_LOCK)
                os.makedirs(os.path.dirname(lock_folder))
                if file:
                    os.mkdir(lock_folder, 0o700)
                planted = os.path.join(lock_folder, file) if file else lock_folder
                make(planted)
                before = (planted_state(planted), planted_state(elsewhere), look(target))
                for start in range(2):  # never trusted, never skipped
                    game = self.game(folder, copy=(i == 0 and start == 0), lock=places)
                    self.assert_refused(game, ("file " if file else "folder ") + planted)
                self.assertEqual((planted_state(planted), planted_state(elsewhere),
                                  look(target)), before, "changed or written through")


@unittest.skipUnless(ROOT, "making a throwaway user, whose real places the game uses, "
                           "needs root")
class RealLockPlaces(LockCases):
    """The game as players get it finds the lock's places by itself (no test folder): run
    as a throwaway user made for the case and removed with its home afterwards."""

    def setUp(self):
        super().setUp()
        taken = {entry.pw_uid for entry in pwd.getpwall()}
        taken |= {entry.gr_gid for entry in grp.getgrall()}
        self.uid = next(uid for uid in range(59000, 50000, -1) if uid not in taken)
        self.user = "quenmire-lock-%d" % self.uid
        self.addCleanup(self.remove_user)
        self.home = os.path.join(self.base, "account-home")
        # A group of the same number: the driver changes to the group of the user's number.
        for command in (["groupadd", "-g", str(self.uid), self.user],
                        ["useradd", "-u", str(self.uid), "-g", str(self.uid), "-M", "-d",
                         self.home, "-s", "/usr/sbin/nologin", self.user]):
            done = subprocess.run(command, capture_output=True, text=True, check=False)
            self.assertEqual(done.returncode, 0, done.stderr)
        os.mkdir(self.home, 0o700)
        os.chown(self.home, self.uid, self.uid)
        self.runtime = os.path.join("/run/user", str(self.uid))
        self.addCleanup(shutil.rmtree, self.runtime, ignore_errors=True)

    def remove_user(self):
        subprocess.run(["userdel", "-r", self.user], capture_output=True, check=False)
        subprocess.run(["groupdel", self.user], capture_output=True, check=False)

    def their_game(self, folder, copy, **env):
        return self.game(folder, copy=copy, user=self.uid, lock=False, **env)

    def make_runtime(self):
        """The user's runtime folder as the system makes it at a logon."""
        os.makedirs("/run/user", 0o755, exist_ok=True)
        os.mkdir(self.runtime, 0o700)
        os.chown(self.runtime, self.uid, self.uid)

    def test_copies_started_with_and_without_a_runtime_folder_meet_on_one_lock(self):
        for logged_on in (False, True):
            with self.subTest(runtime_folder=logged_on):
                if logged_on:
                    self.make_runtime()
                folder = self.program_folder()
                games = [self.their_game(folder, i == 0, **env)
                         for i, env in enumerate(self.environments(self.uid))]
                if logged_on:
                    games.append(self.their_game(folder, False, runtime=self.runtime))
                self.assert_one_copy_whatever_the_environment(games)
                lock = os.path.join(self.home, HOME_LOCK)
                info = os.lstat(lock)
                self.assertEqual((info.st_uid, stat.S_IMODE(info.st_mode)), (self.uid, 0o700))
                self.assertEqual(os.listdir(lock), [LOCK_FILE])
                if logged_on:
                    self.assertEqual(os.listdir(self.runtime), [LOCK_FILE])

    def test_a_copy_started_before_the_logon_keeps_out_one_started_after_it(self):
        folder = self.program_folder()
        # Qt's own stand-in for the runtime folder goes into TMPDIR.
        first = self.their_game(folder, True, runtime=False,
                                extra_env={"TMPDIR": self.private_folder(self.uid)})
        self.start(first)
        self.make_runtime()
        second = self.their_game(folder, False, runtime=self.runtime)
        second.start()
        self.assertEqual(second.wait_exit(), 1, "a second copy was not kept out")
        self.close(first)

    def test_another_users_folder_in_the_temporary_folder_changes_nothing(self):
        # What turned the guard off before: where the lock was kept without a runtime
        # folder, a folder made first by another user. A temporary folder like /tmp.
        shared = tempfile.mkdtemp(dir=self.base)
        os.chmod(shared, 0o1777)
        planted = os.path.join(shared, "quenmire-%d" % self.uid)
        os.mkdir(planted)
        os.chmod(planted, 0o777)
        os.chown(planted, qd.NOBODY, qd.NOBODY)
        folder = self.program_folder()
        self.assert_one_copy_whatever_the_environment(
            [self.their_game(folder, i == 0, runtime=False, extra_env={"TMPDIR": shared})
             for i in range(2)])
        self.assertEqual(os.listdir(planted), [])

    def test_another_users_lock_folder_in_the_home_stops_the_game_with_one_line(self):
        lock = os.path.join(self.home, HOME_LOCK)
        os.makedirs(lock)
        os.chown(os.path.dirname(lock), self.uid, self.uid)
        os.chmod(lock, 0o777)
        os.chown(lock, qd.NOBODY, qd.NOBODY)
        folder = self.program_folder()
        for i in range(2):
            self.assert_refused(self.their_game(folder, i == 0, runtime=False),
                                "folder " + lock)
        self.assertEqual(os.listdir(lock), [])


# -- the game's font --------------------------------------------------------------------------


class GameFont(UnderXvfb):
    def counters(self, name, data_files=("WILLROGE.ttf", "help.html")):
        """The counters' pixels of a fresh game in a new folder called name, once the game
        has written them and they hold still; the game is then closed."""
        folder = os.path.join(os.fsencode(self.base), name)
        os.mkdir(folder)
        game = self.game(folder, data_files=data_files)
        self.start(game)

        def shown():
            shots = [game.screenshot(box) for box in qd.COUNTER_BOXES]
            # White text on black: nothing light shows before the counters are written.
            if all(shot.convert("L").getextrema()[1] < 128 for shot in shots):
                return None
            return b"".join(shot.tobytes() for shot in shots)

        pixels = qd.wait_for(lambda: qd.xsession.still(shown, 0.2))
        self.assertTrue(pixels, "the counters never showed:\n" + game.output())
        self.close(game)
        return pixels

    def test_the_counters_are_in_the_games_font_whatever_bytes_the_folders_name_holds(self):
        reference = self.counters(b"plain")
        self.assertNotEqual(self.counters(b"no font", data_files=("help.html",)), reference,
                            "the counters look the same without the font: a lost font "
                            "would not be seen")
        for name in (b"latin-1 \xe9t\xe9 \xff", b"cut \xc3( \xe2\x82",
                     "Gr\u00fc\u00dfe \u6e38\u620f".encode()):
            with self.subTest(folder=name):
                self.assertEqual(self.counters(name), reference,
                                 "the counters are not in the game's font")


# -- a window whose shape is empty --------------------------------------------------------------

OVER_ART = os.environ.get("QUENMIRE_OVER_ART", "")
ALL_KEY_SKIN = os.environ.get("QUENMIRE_ALL_KEY_SKIN", "")
XPROBE = os.environ.get("QUENMIRE_XPROBE", "")


class EmptyShape(UnderXvfb):
    def screen(self, env):
        from PIL import Image
        import io
        return Image.open(io.BytesIO(qd.xsession.grab(env))).convert("RGB")

    def test_a_skin_all_of_the_key_colour_shows_nothing_and_takes_no_pointer(self):
        for path in (OVER_ART, ALL_KEY_SKIN, XPROBE):
            if not os.path.exists(path):
                self.skipTest("missing: %r" % path)
        folder = tempfile.mkdtemp(dir=self.base)
        os.chmod(folder, 0o755)
        game = self.game(folder, binary=OVER_ART)
        before = self.screen(game.env)
        self.start(game, args=[ALL_KEY_SKIN])
        left, top, width, height = game.geometry()
        self.assertEqual((width, height), qd.WINDOW_SIZE)
        # The results file comes with the first deal, after the window's first paint.
        self.assertTrue(qd.wait_for(lambda: os.path.exists(os.path.join(folder, "foxres.dat"))),
                        "the game did not deal:\n" + game.output())
        # No rectangle of the shape covers a pixel of the window (X takes a window without
        # a shape as one rectangle, the whole window).
        rects = [tuple(int(v) for v in line.split())
                 for line in game.tool(XPROBE, "shape", game.window).splitlines() if line]
        self.assertEqual([r for r in rects if r[0] < width and r[1] < height
                          and r[0] + r[2] > 0 and r[1] + r[3] > 0], [],
                         "the window's shape covers some of it")
        # The screen there is as it was before the game started, once it holds still.
        box = (left, top, left + width, top + height)
        shown = qd.wait_for(lambda: qd.xsession.still(
            lambda: self.screen(game.env).crop(box).tobytes(), 0.3))
        self.assertEqual(shown, before.crop(box).tobytes(), "the window shows")
        # The pointer over the board is over the desktop beneath, not over the game.
        game.point(180, 240)
        under = dict(line.split("=", 1) for line in game.tool(
            "xdotool", "getmouselocation", "--shell").split())
        self.assertNotEqual(int(under.get("WINDOW", "0")), game.window,
                            "the empty window takes the pointer")
        self.assertTrue(game.running(), "the game ended:\n" + game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
