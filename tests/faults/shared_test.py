#!/usr/bin/python3
"""Runs of the real Linux game where players share a machine, and with results files that
are odd in size or place, under Xvfb.

- ASharedFolder (root only: it makes two real users and their group, and removes them): a
  game folder of mode 1775 that a group of players shares. Another player's link in the
  results file's place is never written through, and each player keeps a table of their
  own, started from the one beside the game.
- ALongFile: a results file of a few GiB (sparse) saves at the cost of any other, keeps
  every byte after the table, and (as root, on a small tmpfs) fits where a copy would not.
- AFullPlayersFolder (root only: a small tmpfs): the copy of the table beside the game
  that did not fit at the first start is made at a later one.

Environment: QUENMIRE_BINARY (the program), QUENMIRE_RESULTS_MASK (the file's mask).
"""
import grp
import os
import pwd
import secrets
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402

ROOT = os.geteuid() == 0
GAME_FILES = ("Quenmire", "WILLROGE.ttf", "help.html")


def read(path):
    with open(path, "rb") as data:
        return data.read()


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def shipped_image():
    image = qd.empty_image()
    qd.encode_row(image, 9, 1, b"Admin", 100)  # every game (under 100 moves) goes before it
    qd.encode_row(image, 6, 1, b"Shipped", 12)
    return bytes(image)


def own_results(home):
    return os.path.join(home, ".local", "share", "quenmire", "foxres.dat")


class Players:
    """Real users in a group of their own, made for one test class and removed after it."""

    def __init__(self):
        self.tag = "qm" + secrets.token_hex(3)
        self.group = self.tag + "share"
        self.names = []
        subprocess.run(["groupadd", self.group], check=True, capture_output=True)
        self.gid = grp.getgrnam(self.group).gr_gid

    def add(self, role):
        name = self.tag + role
        subprocess.run(["useradd", "-m", "-s", "/bin/sh", "-G", self.group, name], check=True,
                       capture_output=True)
        self.names.append(name)
        entry = pwd.getpwnam(name)
        return entry.pw_uid, entry.pw_gid, entry.pw_dir

    def remove(self):
        for name in self.names:
            subprocess.run(["userdel", "-r", name], capture_output=True)
        subprocess.run(["groupdel", self.group], capture_output=True)


class UnderXvfb(qd.GamesUnderXvfb):
    PREFIX = "quenmire-shared-"

    def play_one(self, game, name):
        """Starts game, wins one game as name and closes it."""
        game.start()
        self.assertTrue(game.wait_window(), "the window did not appear:\n" + game.output())
        self.assertTrue(game.drag_to_corner(), "the window did not reach the corner")
        self.assertEqual(game.play_to_the_end(name), "recorded",
                         "the game did not end:\n" + game.output())
        self.assertEqual(game.close(), 0, "the game did not end with 0:\n" + game.output())

    def open_and_close(self, game):
        game.start()
        self.assertTrue(game.wait_window(), "the window did not appear:\n" + game.output())
        self.assertTrue(game.drag_to_corner(), "the window did not reach the corner")
        self.assertEqual(game.close(), 0, "the game did not end with 0:\n" + game.output())

    def shared_folder(self, gid):
        """A game folder of root's that the group may write into, the sticky bit set, with the
        program and its files in it."""
        folder = os.path.join(self.base, "shared")
        os.mkdir(folder)
        for name in GAME_FILES:
            source = qd.BINARY if name == "Quenmire" else os.path.join(
                os.path.dirname(qd.BINARY), name)
            if os.path.exists(source):
                shutil.copy2(source, os.path.join(folder, name))
                os.chmod(os.path.join(folder, name), 0o755 if name == "Quenmire" else 0o644)
        os.chown(folder, 0, gid)
        os.chmod(folder, 0o1775)
        return folder


@unittest.skipUnless(ROOT, "making players and their group needs root")
class ASharedFolder(UnderXvfb):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.players = Players()
        cls.alice = cls.players.add("alice")
        cls.bob = cls.players.add("bob")

    @classmethod
    def tearDownClass(cls):
        cls.players.remove()
        super().tearDownClass()

    def tearDown(self):
        super().tearDown()
        for _, _, home in (self.alice, self.bob):
            shutil.rmtree(os.path.join(home, ".local"), ignore_errors=True)

    def player_game(self, folder, player):
        uid, gid, home = player
        return self.game(folder, user=uid, groups=[gid, self.players.gid], home=home,
                         copy=False)

    def test_another_players_link_in_the_results_place_is_never_written_through(self):
        folder = self.shared_folder(self.players.gid)
        _, _, alice_home = self.alice
        bashrc = os.path.join(alice_home, ".bashrc")
        before = read(bashrc)
        # Bob first leaves a table of his own there, which the mask would turn into any
        # bytes he likes, then swaps it for a link to Alice's shell start-up file.
        link = os.path.join(folder, "foxres.dat")
        os.symlink(bashrc, link)
        os.lchown(link, self.bob[0], self.bob[1])
        names = sorted(os.listdir(folder))

        self.play_one(self.player_game(folder, self.alice), "Alice")

        self.assertEqual(read(bashrc), before, "the save wrote through another's link")
        self.assertEqual(os.readlink(link), bashrc)
        self.assertEqual(sorted(os.listdir(folder)), names, "the save wrote into the shared folder")
        own = qd.decode_results(read(own_results(alice_home)))
        self.assertIn(b"Alice", [name for lv, _, name, _ in own if lv == 9],
                      "the row did not reach the player's own file")
        # The link led to no table of the administrator's: nothing was copied from it.
        self.assertEqual([name for _, _, name, _ in own if name and name != b"Alice"], [])

    def test_each_player_keeps_a_table_of_their_own_started_from_the_shipped_one(self):
        folder = self.shared_folder(self.players.gid)
        shipped = os.path.join(folder, "foxres.dat")
        write(shipped, shipped_image())
        os.chmod(shipped, 0o644)
        names = sorted(os.listdir(folder))

        self.play_one(self.player_game(folder, self.alice), "Alice")
        self.play_one(self.player_game(folder, self.bob), "Bob")

        self.assertEqual(read(shipped), shipped_image(), "the shared table was written")
        self.assertEqual(sorted(os.listdir(folder)), names, "a save wrote into the shared folder")
        for (_, _, home), mine, other in ((self.alice, b"Alice", b"Bob"),
                                          (self.bob, b"Bob", b"Alice")):
            rows = qd.decode_results(read(own_results(home)))
            nines = [name for lv, _, name, _ in rows if lv == 9]
            self.assertIn(mine, nines)
            self.assertNotIn(other, nines, "one player's row reached another's table")
            self.assertIn(b"Admin", nines, "the shipped table was not the start")
            self.assertEqual(qd.table_of(rows, 6)[0], (b"Shipped", 12))


class ALongFile(UnderXvfb):
    SIZE = 3 << 30

    def folder(self):
        """The game's folder: on a tmpfs with room for the program and a few MiB as root, so
        that a copy of the file could never fit; else a plain folder."""
        folder = os.path.join(self.base, "game")
        os.mkdir(folder, 0o755)
        if ROOT:
            size = os.path.getsize(qd.BINARY) + (8 << 20)
            done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d,mode=755" % size,
                                   "quenmire-long", folder], capture_output=True)
            if done.returncode == 0:
                self.addCleanup(subprocess.run, ["umount", folder], check=False)
        return folder

    def test_a_sparse_file_of_a_few_gib_saves_in_place_and_keeps_its_tail(self):
        folder = self.folder()
        game = self.game(folder)
        file = os.path.join(folder, "foxres.dat")
        write(file, bytes(qd.empty_image()))
        with open(file, "r+b") as data:
            data.truncate(self.SIZE)
            data.seek(self.SIZE - 4)
            data.write(b"tail")
        names = sorted(os.listdir(folder))

        self.play_one(game, "Long")

        info = os.stat(file)
        self.assertEqual(info.st_size, self.SIZE)
        self.assertLess(info.st_blocks * 512, 1 << 20, "the save filled in the sparse tail")
        with open(file, "rb") as data:
            rows = qd.decode_results(data.read(4320))
            data.seek(self.SIZE - 4)
            self.assertEqual(data.read(), b"tail")
        self.assertIn(b"Long", [name for lv, _, name, _ in rows if lv == 9], "no save")
        self.assertEqual(sorted(os.listdir(folder)), names, "the save left a file beside it")


@unittest.skipUnless(ROOT, "mounting a small tmpfs needs root")
class AFullPlayersFolder(UnderXvfb):
    def test_a_copy_that_did_not_fit_is_made_at_a_later_start(self):
        # A game folder others may make files in, so not the player's, holding a table that
        # only the administrator could have put there.
        folder = os.path.join(self.base, "game")
        os.mkdir(folder)
        game = self.game(folder)
        write(os.path.join(folder, "foxres.dat"), shipped_image())
        os.chmod(folder, 0o1777)
        data = os.path.join(self.base, "data")
        os.mkdir(data)
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=755",
                               "quenmire-full", data], capture_output=True, text=True)
        if done.returncode != 0:
            self.skipTest("no tmpfs could be mounted (%s)" % done.stderr.strip())
        self.addCleanup(subprocess.run, ["umount", data], check=False)
        filler = os.path.join(data, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass  # the folder is full
        os.close(fd)
        own = os.path.join(data, "quenmire", "foxres.dat")

        self.open_and_close(self.game(folder, copy=False, extra_env={"XDG_DATA_HOME": data},
                                      home=game.home))
        self.assertEqual(read(own), b"", "with no room the player's file should start empty")

        os.remove(filler)
        self.open_and_close(self.game(folder, copy=False, extra_env={"XDG_DATA_HOME": data},
                                      home=game.home))
        self.assertEqual(read(own), shipped_image(), "the table was never copied")


if __name__ == "__main__":
    unittest.main(verbosity=2)
