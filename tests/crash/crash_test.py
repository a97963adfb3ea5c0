#!/usr/bin/python3
"""Crash runs of the real Linux game under Xvfb: what its results file holds when the game
dies in the middle of a save, and when the disk is full.

- KilledDuringASave: a preloaded library (crash_shim) counts every call that touches the
  results file and sends SIGKILL just before the k-th. For a table with bytes after it and
  for a file the game has just made empty, a clean run first learns the calls of a
  save; then the game is killed at each of them in turn. After every kill the file must hold
  the whole old table or the whole new one (with the old bytes after it), never a mix, and
  a later start in the same folder, among whatever a killed save left there, must still
  play and save, and what the killed saves left never piles up.
- AFullDisk (root only: it mounts a small tmpfs): the save cannot fit; the old file stays
  as it was and nothing is left beside it, and once there is room again a save lands.
- AReadOnlyFolder: only the file, not its folder, can be written: the save goes into it.

Environment: QUENMIRE_BINARY (the program), QUENMIRE_RESULTS_MASK (the file's mask),
QUENMIRE_CRASH_SHIM (the preloaded library).
"""
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402

SHIM = os.environ.get("QUENMIRE_CRASH_SHIM", "")
ROOT = os.geteuid() == 0


def old_image():
    """Rows in other levels, and a level 9 table full enough that a new row moves rows on
    both sides of the file's first page boundary (byte 4096), where a torn write shows."""
    image = qd.empty_image()
    qd.encode_row(image, 4, 1, b"Ann", 12)
    qd.encode_row(image, 8, 1, b"Bob", 20)
    for rank in range(1, 10):
        qd.encode_row(image, 9, rank, b"Old%d" % rank, 10 * rank + 5)
    qd.encode_row(image, 9, 10, b"Last", 99)  # a game of under 100 moves always has a place
    return bytes(image)


def with_tail(image):
    return image + bytes(range(256)) * 3


def saved_over(old, new, name):
    """Whether new is old's table with one game of name put in at its place and old's
    bytes after the first 4320 kept; old may be shorter (its tables then read empty)."""
    if len(new) != max(len(old), 4320) or new[4320:] != old[4320:]:
        return False
    before = qd.decode_results(old[:4320] if len(old) >= 4320 else bytes(qd.empty_image()))
    after = qd.decode_results(new[:4320])
    mine = [moves for lv, _, n, moves in after if lv == 9 and n == name]
    if len(mine) != 1:
        return False
    if qd.table_of(after, 9) != qd.with_inserted(qd.table_of(before, 9), name, mine[0]):
        return False
    return all(qd.table_of(after, level) == qd.table_of(before, level) for level in range(4, 9))


def read(path):
    with open(path, "rb") as data:
        return data.read()


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def calls_in(log):
    """The counted calls of a run, as (call, name) without the number."""
    if not os.path.exists(log):
        return []
    with open(log) as lines:
        return [tuple(line.split(" ", 2)[1:]) for line in lines if line.endswith("\n")]


def same_call(a, b):
    """The same call on the same file, a temporary's unique part aside."""
    return a[0] == b[0] and (a[1] == b[1] or (".tmp" in a[1] and ".tmp" in b[1]))


class UnderXvfb(qd.GamesUnderXvfb):
    PREFIX = "quenmire-crash-"

    def game(self, folder, copy=False, **env):
        return super().game(folder, copy=copy, extra_env=env)

    def run_game(self, game, name):
        """Starts game, plays one game to its end with name and closes it. Returns the exit
        code (-9 when it was killed) and the number of counted calls made before the play,
        which are those of starting."""
        game.start()
        self.assertTrue(game.wait_window(), "the window did not appear:\n" + game.output())
        # The window moves once the message loop runs, after the first deal has loaded.
        self.assertTrue(game.drag_to_corner(), "the window did not reach the corner")
        log = game.env.get("QUENMIRE_CRASH_LOG")
        started = len(calls_in(log)) if log else 0
        outcome = game.play_to_the_end(name)
        if game.running():
            self.assertEqual(outcome, "recorded", "the game did not end:\n" + game.output())
            code = game.close()
        else:
            code = game.wait_exit()
        game.cleanup()
        return code, started


class KilledDuringASave(UnderXvfb):
    def check_kills(self, old):
        """old: the file's bytes at the start, or None for no file."""
        folder = tempfile.mkdtemp(dir=self.base)
        os.chmod(folder, 0o755)
        file = os.path.join(folder, "foxres.dat")
        self.game(folder, copy=True).cleanup()  # copies the program in
        first = b"" if old is None else old

        def put_back():
            if old is None:
                if os.path.exists(file):
                    os.remove(file)
            else:
                write(file, old)

        # A clean run learns the calls of one save.
        put_back()
        log = os.path.join(self.base, "calls-clean.log")
        code, started = self.run_game(
            self.game(folder, LD_PRELOAD=SHIM, QUENMIRE_CRASH_LOG=log), "New")
        self.assertEqual(code, 0)
        calls = calls_in(log)
        save = calls[started:]
        self.assertTrue(saved_over(first, read(file), b"New"), "the clean save is wrong")

        for k in range(started + 1, len(calls) + 1):
            with self.subTest(call=k, what=calls[k - 1]):
                put_back()
                log = os.path.join(self.base, "calls-%d.log" % k)
                code, _ = self.run_game(
                    self.game(folder, LD_PRELOAD=SHIM, QUENMIRE_CRASH_LOG=log,
                              QUENMIRE_CRASH_AT=str(k)), "New")
                made = calls_in(log)
                self.assertEqual(code, -signal.SIGKILL, "the game was not killed")
                self.assertEqual(len(made), k)
                self.assertTrue(same_call(made[-1], calls[k - 1]),
                                "killed at %r, not at %r" % (made[-1], calls[k - 1]))
                now = read(file)
                self.assertTrue(now == first or saved_over(first, now, b"New"),
                                "after a kill at %r the file is neither table" % (calls[k - 1],))

        # Written in place, a flush does not keep a kill between two pages from leaving
        # a mix; the save must go through a new file.
        self.assertTrue(any(call[0].startswith("rename") for call in save),
                        "the save did not go through a new file: %r" % (save,))

        # Each save clears what the saves killed before it left: at most the last kill's new
        # file is there, and a later start that saves leaves nothing but the game's files.
        game_files = ["Quenmire", "WILLROGE.ttf", "help.html", "foxres.dat"]
        names = sorted(os.listdir(folder))
        left = [n for n in names if n not in game_files]
        self.assertTrue(all(n.startswith("foxres.dat.") and n.endswith(".tmp") for n in left),
                        "unknown files beside the results: %r" % (left,))
        self.assertLessEqual(len(left), 1, "killed saves' files piled up: %r" % (left,))
        before = read(file)
        code, _ = self.run_game(self.game(folder), "Later")
        self.assertEqual(code, 0)
        self.assertTrue(saved_over(before, read(file), b"Later"), "the later save is wrong")
        self.assertEqual(sorted(os.listdir(folder)), sorted(game_files),
                         "the later save left a file, or kept what a killed one left")

    def test_a_table_with_bytes_after_it(self):
        self.check_kills(with_tail(old_image()))

    def test_a_file_made_empty_at_the_start(self):
        self.check_kills(None)


class AFullDisk(UnderXvfb):
    def setUp(self):
        super().setUp()
        self.mount = None
        if not ROOT:
            self.skipTest("mounting a small tmpfs needs root; the full disk is not tried")
        mount = os.path.join(self.base, "disk")
        os.mkdir(mount)
        size = os.path.getsize(qd.BINARY) + (4 << 20)
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d,mode=755" % size,
                               "quenmire-crash", mount], capture_output=True, text=True)
        if done.returncode != 0:
            self.skipTest("no tmpfs could be mounted (%s); the full disk is not tried"
                          % done.stderr.strip())
        self.mount = mount

    def tearDown(self):
        for game in self.games:
            game.cleanup()
        if self.mount:
            subprocess.run(["umount", self.mount], check=False)
        super().tearDown()

    def test_a_save_that_does_not_fit_leaves_the_old_file(self):
        file = os.path.join(self.mount, "foxres.dat")
        self.game(self.mount, copy=True).cleanup()
        old = old_image()
        write(file, old)
        filler = os.path.join(self.mount, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass  # the disk is full
        os.close(fd)
        names = sorted(os.listdir(self.mount))

        code, _ = self.run_game(self.game(self.mount), "New")
        self.assertEqual(code, 0)
        self.assertEqual(read(file), old, "a save that did not fit changed the file")
        self.assertEqual(sorted(os.listdir(self.mount)), names, "the save left a file behind")

        os.remove(filler)
        code, _ = self.run_game(self.game(self.mount), "Later")
        self.assertEqual(code, 0)
        self.assertTrue(saved_over(old, read(file), b"Later"), "with room again, no save")


class AReadOnlyFolder(UnderXvfb):
    """A game folder that cannot be written, holding a results file that can, and no
    player's folder to move to (the home folder cannot be written either): the new tables
    cannot go to a file of their own, so the save goes into the file itself. As root the
    game plays as "nobody", for whom the permissions hold."""

    def test_the_save_lands_in_the_file_itself(self):
        user = qd.NOBODY if ROOT else None
        folder = os.path.join(self.base, "game")
        home = os.path.join(self.base, "home")
        os.mkdir(folder, 0o755)
        os.mkdir(home, 0o555)
        file = os.path.join(folder, "foxres.dat")
        game = qd.Game(self.display, folder, user=user, home=home,
                       extra_env={"XDG_DATA_HOME": home})
        self.games.append(game)
        old = with_tail(old_image())
        write(file, old)
        if user is not None:
            for path in (folder, home, file):
                os.chown(path, user, user)
        os.chmod(folder, 0o555)
        names = sorted(os.listdir(folder))
        inode = os.stat(file).st_ino

        code, _ = self.run_game(game, "New")
        os.chmod(folder, 0o755)
        self.assertEqual(code, 0)
        self.assertTrue(saved_over(old, read(file), b"New"), "the save did not land")
        self.assertEqual(os.stat(file).st_ino, inode, "the file was replaced, not written")
        self.assertEqual(sorted(os.listdir(folder)), names, "the save left a file behind")
        self.assertEqual(os.listdir(home), [], "the results went elsewhere")


if __name__ == "__main__":
    unittest.main(verbosity=2)
