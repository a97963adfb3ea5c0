#!/usr/bin/python3
"""scripts/ensure-packages.sh for a user who is not root, on a Debian without a usable sudo
(installed with a root password): it names the missing packages and the su command that
installs them, and fails before anything is built or installed.

A copy of the script runs beside a list of its own, as an unprivileged user: nobody when the
test runs as root, else the user running it. The PATH is a Debian user's with sudo taken out
(or replaced by one that turns the user away, as sudo does for a user not in sudoers).

Usage: ensure_packages_test.py, with QUENMIRE_SOURCE_DIR in the environment.
"""
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ.get("QUENMIRE_SOURCE_DIR", "")
NOBODY = 65534
# Not a package of Debian's, so never installed: the script must ask for it.
ABSENT = "quenmire-absent-tool"
# How sudo turns away a user who is not in sudoers.
REFUSING_SUDO = """#!/bin/sh
echo "Sorry, user $(id -un) may not run sudo on $(uname -n)." >&2
exit 1
"""

# dpkg on a machine that has only its own architecture yet, as a fresh Debian has.
DPKG_WITHOUT_I386 = """#!/bin/sh
[ "$1" = --print-foreign-architectures ] && exit 0
exec /usr/bin/dpkg "$@"
"""


def i386_added():
    done = subprocess.run(["dpkg", "--print-foreign-architectures"], capture_output=True,
                          text=True, check=True)
    return "i386" in done.stdout.split()


class WithoutSudo(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="quenmire-packages-")
        self.addCleanup(shutil.rmtree, self.work)
        os.chmod(self.work, 0o755)  # for nobody
        scripts = os.path.join(self.work, "scripts")
        os.mkdir(scripts)
        shutil.copy(os.path.join(SOURCE, "scripts", "ensure-packages.sh"), scripts)
        self.script = os.path.join(scripts, "ensure-packages.sh")
        # The commands of /usr/bin (where Debian 12 has /bin too) but sudo's.
        self.bin = os.path.join(self.work, "bin")
        os.mkdir(self.bin)
        for name in os.listdir("/usr/bin"):
            if name not in ("sudo", "sudoedit", "sudoreplay"):
                os.symlink(os.path.join("/usr/bin", name), os.path.join(self.bin, name))

    def command_folder(self, name, text):
        """A folder of one command, name, the shell script text, to put on the PATH."""
        folder = os.path.join(self.work, name + "-folder")
        os.mkdir(folder)
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return folder

    def run_script(self, packages, path):
        with open(os.path.join(self.work, "scripts", "packages-case.txt"), "w") as f:
            f.write("# a list as the project's are\n" + "".join(p + "  # why\n" for p in packages))
        env = {"PATH": path, "HOME": self.work, "LC_ALL": "C"}
        as_user = {}
        if os.geteuid() == 0:
            as_user = dict(user=NOBODY, group=pwd.getpwuid(NOBODY).pw_gid, extra_groups=[])
        return subprocess.run([self.script, "packages-case.txt"], capture_output=True,
                              text=True, env=env, cwd=self.work, stdin=subprocess.DEVNULL,
                              check=False, **as_user)

    def test_missing_packages_are_named_with_the_root_command_that_installs_them(self):
        cases = [
            # what the list holds, the PATH, the reason given, the i386 step expected
            ("no sudo", [ABSENT, "bash"], self.bin, "sudo is not installed", False),
            ("no sudo, i386 wanted", [ABSENT + ":i386"], self.bin, "sudo is not installed",
             not i386_added()),
            ("no sudo, i386 wanted and not added yet", [ABSENT, ABSENT + ":i386"],
             self.command_folder("dpkg", DPKG_WITHOUT_I386) + ":" + self.bin,
             "sudo is not installed", True),
            ("sudo refuses the user", [ABSENT], self.bin + ":" + self.command_folder(
                "sudo", REFUSING_SUDO), "sudo may not be used here", False),
        ]
        for name, packages, path, why, architecture in cases:
            with self.subTest(name):
                done = self.run_script(packages, path)
                missing = [p for p in packages if p != "bash"]
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                self.assertEqual(done.stdout, "", "it began to install")
                self.assertNotIn("command not found", done.stderr)
                self.assertIn("Missing Debian packages: %s\n" % " ".join(missing), done.stderr)
                self.assertIn(why, done.stderr)
                command = re.search(r"^  su -c '([^']*)'$", done.stderr, re.M)
                self.assertIsNotNone(command, done.stderr)
                steps = command.group(1).split(" && ")
                expected = (["dpkg --add-architecture i386"] if architecture else []) + [
                    "apt-get update",
                    "apt-get install -y --no-install-recommends " + " ".join(missing)]
                self.assertEqual(steps, expected)

    def test_nothing_is_asked_for_when_every_package_is_there(self):
        done = self.run_script(["bash", "dpkg"], self.bin)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))


if __name__ == "__main__":
    if not SOURCE:
        raise SystemExit("QUENMIRE_SOURCE_DIR must be set")
    unittest.main(verbosity=2)
