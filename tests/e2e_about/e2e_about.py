#!/usr/bin/python3
"""End-to-end runs of the About box and the Top 10 dialog of the real Linux game under Xvfb.

The dialogs are opened the way a player opens them, from the skin's File and Help buttons
and their menus, and checked in screenshots of the X server:
- the About box: its fireworks control changes from one picture to the next, every lit
  pixel but the text follows the palette's ramp, and the credits text stays in white;
- the Top 10 of an empty table: sized and centred, and its table equal, pixel for pixel,
  to a picture drawn from the table's geometry with the expected texts ("1." to "10.",
  "NoName", "100", "Fox:" and the level) by the layer's own text calls (top10_reference).

Paths come from the environment: QUENMIRE_BINARY and QUENMIRE_TOP10_REFERENCE.
"""
import functools
import os
import subprocess
import sys
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import quenmire_driver as qd  # noqa: E402

REFERENCE = os.environ.get("QUENMIRE_TOP10_REFERENCE", "")

# The fireworks control: at (5, 5) and 196 x 188 dialog units in the About box.
CONTROL = (8, 8, 8 + 294, 8 + 306)
WHITE = (255, 255, 255)
# The Top 10's client area as drawn by the table, apart from the OK button.
TABLE_AREAS = [(0, 0, 320, 246), (0, 246, 120, 290)]
# A hang guard for things that should happen at once, not a measure of speed: generous,
# since the sanitizer builds start, paint and exit slowly on a loaded machine.
PATIENCE = 60.0
wait_for = functools.partial(qd.xsession.wait_for, patience=PATIENCE)


def same(a, b):
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


def white_pixels(image):
    width = image.width
    return {(i % width, i // width) for i, p in enumerate(image.getdata()) if p == WHITE}


def off_ramp(image):
    """Pixels that neither are white nor lie on the palette's ramp (0, round(10k/11), k)."""
    bad = 0
    for red, green, blue in image.getdata():
        if (red, green, blue) != WHITE and (red != 0 or green != (20 * blue + 11) // 22):
            bad += 1
    return bad


class DialogsUnderXvfb(qd.GamesUnderXvfb):
    PREFIX = "quenmire-e2e-about-"

    def setUp(self):
        super().setUp()
        self.folder = self.base
        self.quenmire = self.game(self.folder, data_files=("WILLROGE.ttf",))
        self.font = os.path.join(self.folder, "WILLROGE.ttf")

    # -- driving ---------------------------------------------------------------------

    def start(self):
        self.quenmire.start()
        window = self.quenmire.wait_window()
        self.assertTrue(window, "the game's window did not appear:\n" + self.quenmire.output())
        return window

    def screenshot(self, window):
        return self.quenmire.screenshot(window=window)

    def choose(self, button, keys, title):
        """Opens the button's menu, picks an item with the keyboard, returns the dialog."""
        self.quenmire.choose_from_menu(button, keys)
        dialogs = wait_for(lambda: self.quenmire.windows_named(title))
        self.assertTrue(dialogs, "the dialog \"%s\" did not open" % title)
        return dialogs[0]

    def close_with_escape(self, dialog, title):
        self.quenmire.keys(dialog, "Escape")
        self.assertTrue(wait_for(lambda: not self.quenmire.windows_named(title)),
                        "Escape did not close \"%s\"" % title)
        self.assertTrue(self.quenmire.running(), "the game ended with the dialog")

    # -- the runs --------------------------------------------------------------------

    def test_about_box_shows_fireworks_over_the_credits_in_white(self):
        self.start()
        # The menu's last item; Up from no selection goes to it.
        dialog = self.choose("help", ["Up", "Return"], "About")

        def control():
            return self.screenshot(dialog).crop(CONTROL)

        first = wait_for(lambda: (lambda shot: shot if white_pixels(shot) else None)(control()))
        self.assertIsNotNone(first, "the credits text never appeared")
        second = wait_for(lambda: (lambda shot: shot if not same(shot, first) else None)(
            control()))
        self.assertIsNotNone(second, "the picture does not change")

        text = white_pixels(first)
        self.assertEqual(white_pixels(second), text, "the text moved or changed")
        self.assertGreater(len(text), 500, "too little of the credits text is lit")
        xs = sorted(x for x, _ in text)
        ys = sorted(y for _, y in text)
        # The block is centred on the canvas, so its middle sits near the control's.
        self.assertLess(abs((xs[0] + xs[-1]) / 2 - 147), 12)
        self.assertLess(abs((ys[0] + ys[-1]) / 2 - 153), 20)
        # Everything else is heat shown through the palette's black-to-cyan ramp.
        for shot in (first, second):
            self.assertEqual(off_ramp(shot), 0)
        self.assertTrue(any(p != WHITE and p != (0, 0, 0) for p in second.getdata()),
                        "no fireworks")
        self.close_with_escape(dialog, "About")

    def test_top10_of_an_empty_table_shows_ranks_noname_and_100(self):
        self.start()
        # The menu's second item.
        dialog = self.choose("file", ["Down", "Down", "Return"], "Top 10")
        x, y, width, height = self.quenmire.geometry(dialog)
        # No window manager runs, so there is no caption and no frame: 320 x 290, centred.
        self.assertEqual((width, height), (320, 290))
        self.assertEqual((x, y), ((qd.SCREEN[0] - 320) // 2, (qd.SCREEN[1] - 290) // 2))

        expected_path = os.path.join(self.folder, "expected.png")
        result = subprocess.run([REFERENCE, self.font, "9", expected_path], env=self.quenmire.env,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        expected = Image.open(expected_path).convert("RGB")

        def table_matches():
            shot = self.screenshot(dialog)
            return all(same(shot.crop(area), expected.crop(area)) for area in TABLE_AREAS)

        if not wait_for(table_matches):
            self.screenshot(dialog).save(os.path.join(os.getcwd(), "top10-shown.png"))
            expected.save(os.path.join(os.getcwd(), "top10-expected.png"))
            self.fail("the table differs from the expected picture "
                      "(top10-shown.png, top10-expected.png)")
        self.close_with_escape(dialog, "Top 10")


if __name__ == "__main__":
    unittest.main(verbosity=2)
