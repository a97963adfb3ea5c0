#!/usr/bin/env python3
"""Checks Quenmire.exe as a Windows program: 32-bit GUI, the DLLs it needs, its bitmaps,
icon group, the four dialog templates control by control, and the version record."""

import struct
import sys

import pefile

# Window and control styles, as the Windows headers define them.
WS_POPUP, WS_CHILD, WS_VISIBLE, WS_DISABLED = 0x80000000, 0x40000000, 0x10000000, 0x08000000
WS_CAPTION, WS_BORDER, WS_SYSMENU, WS_TABSTOP = 0x00C00000, 0x00800000, 0x00080000, 0x00010000
DS_SETFONT, DS_MODALFRAME, DS_CENTER = 0x40, 0x80, 0x800
BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX = 0, 1, 3
ES_LEFT, ES_RIGHT, ES_AUTOHSCROLL = 0, 2, 0x80
SS_LEFT = 0
UDS_SETBUDDYINT, UDS_ALIGNRIGHT, UDS_AUTOBUDDY, UDS_ARROWKEYS = 0x02, 0x04, 0x10, 0x20

CHILD = WS_CHILD | WS_VISIBLE
DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT
FONT = (8, "MS Sans Serif")

# id, class, text, style, x, y, cx, cy
OK_AT = lambda x, y: (1, "button", "OK", CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, x, y, 50, 14)
DIALOGS = {
    100: dict(caption="Options", size=(142, 95), extended=False, controls=[
        (-1, "static", "Level:", CHILD | SS_LEFT, 90, 5, 25, 8),
        (104, "edit", "", CHILD | ES_RIGHT | WS_BORDER | WS_TABSTOP, 80, 20, 37, 13),
        (105, "msctls_updown32", "",
         CHILD | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 109, 20, 12, 13),
        OK_AT(15, 75),
        (2, "button", "Cancel", CHILD | WS_TABSTOP | BS_PUSHBUTTON, 75, 75, 50, 14),
        (100, "button", "Animation", CHILD | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX, 10, 10, 47, 10),
        (102, "button", "Midi Music", CHILD | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX, 10, 30, 49, 10),
        (103, "button", "Sound", CHILD | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX, 10, 50, 37, 10),
    ]),
    101: dict(caption="About", size=(206, 221), extended=True, controls=[
        OK_AT(78, 199),
        (700, "coolabout", "", CHILD, 5, 5, 196, 188),
    ]),
    102: dict(caption="Top 10", size=(222, 202), extended=False, controls=[OK_AT(85, 180)]),
    103: dict(caption="Enter your name", size=(197, 52), extended=False, controls=[
        OK_AT(73, 28),
        (10, "edit", "", CHILD | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 5, 180, 14),
    ]),
}
BITMAPS = {100: (362, 427), 101: (396, 279), 102: (287, 66), 103: (100, 24)}
ICONS = {(16, 4), (16, 8), (32, 4), (32, 8)}  # side, bits per pixel
ALLOWED_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "comctl32.dll",
                "msvcrt.dll"}
ATOMS = {0x80: "button", 0x81: "edit", 0x82: "static", 0x83: "listbox", 0x84: "scrollbar",
         0x85: "combobox"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def text(self):
        end = self.at
        while self.data[end:end + 2] != b"\0\0":
            end += 2
        value = self.data[self.at:end].decode("utf-16-le")
        self.at = end + 2
        return value

    def name_or_ordinal(self):
        first = struct.unpack_from("<H", self.data, self.at)[0]
        if first == 0:
            self.at += 2
            return ""
        if first == 0xFFFF:
            self.at += 2
            return self.take("H")
        return self.text()

    def align(self):
        self.at = (self.at + 3) & ~3


def parse_dialog(data):
    r = Reader(data)
    extended = struct.unpack_from("<HH", data, 0) == (1, 0xFFFF)
    if extended:
        r.take("HHI")
        _ex_style, style = r.take("II")
    else:
        style, _ex_style = r.take("II")
    count, x, y, cx, cy = r.take("Hhhhh")
    menu, klass, caption = r.name_or_ordinal(), r.name_or_ordinal(), r.text()
    font = None
    if style & DS_SETFONT:
        points = r.take("H")
        if extended:
            r.take("HBB")
        font = (points, r.text())
    controls = []
    for _ in range(count):
        r.align()
        if extended:
            r.take("I")
            _ex, item_style = r.take("II")
            ix, iy, icx, icy = r.take("hhhh")
            item_id = r.take("i")
        else:
            item_style, _ex = r.take("II")
            ix, iy, icx, icy = r.take("hhhh")
            item_id = r.take("h")
        item_class = r.name_or_ordinal()
        if isinstance(item_class, int):
            item_class = ATOMS.get(item_class, hex(item_class))
        title = r.name_or_ordinal()
        extra = r.take("H")
        r.at += extra
        controls.append((item_id, item_class.lower(), title, item_style, ix, iy, icx, icy))
    return dict(extended=extended, style=style, pos=(x, y), size=(cx, cy), menu=menu,
                klass=klass, caption=caption, font=font, controls=controls)


def resources(pe, kind):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == kind:
            for item in entry.directory.entries:
                lang = item.directory.entries[0]
                yield item.id, pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)


def check_dialogs(pe):
    found = dict(resources(pe, pefile.RESOURCE_TYPE["RT_DIALOG"]))
    for number, want in DIALOGS.items():
        if number not in found:
            check(False, f"dialog {number} is missing")
            continue
        got = parse_dialog(found[number])
        where = f"dialog {number}"
        check(got["extended"] == want["extended"], f"{where}: DIALOGEX is {got['extended']}")
        check(got["style"] == DIALOG_STYLE, f"{where}: style {got['style']:#x}")
        check(got["pos"] == (0, 0) and got["size"] == want["size"],
              f"{where}: at {got['pos']} size {got['size']}")
        check(got["caption"] == want["caption"], f"{where}: caption {got['caption']!r}")
        check(got["font"] == FONT, f"{where}: font {got['font']}")
        check(got["menu"] == "" and got["klass"] == "", f"{where}: menu or class set")
        check(len(got["controls"]) == len(want["controls"]),
              f"{where}: {len(got['controls'])} controls")
        for have, need in zip(got["controls"], want["controls"]):
            check(have == need, f"{where}: control {have} should be {need}")


def check_bitmaps(pe):
    found = dict(resources(pe, pefile.RESOURCE_TYPE["RT_BITMAP"]))
    for number, size in BITMAPS.items():
        if number not in found:
            check(False, f"bitmap {number} is missing")
            continue
        _, width, height, _, bits = struct.unpack_from("<IiiHH", found[number], 0)
        check((width, abs(height)) == size, f"bitmap {number} is {width} x {height}")
        check(bits == 8, f"bitmap {number} has {bits} bits per pixel, not 256 colours")


def check_icon(pe):
    groups = dict(resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"]))
    if 1 not in groups:
        check(False, "icon group 1 is missing")
        return
    data = groups[1]
    count = struct.unpack_from("<HHH", data, 0)[2]
    images = set()
    for i in range(count):
        width, height, colours, _, planes, bits, _, _ = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        bits = bits or {16: 4, 0: 8}.get(colours, 0)
        images.add((width or 256, bits))
    check(images == ICONS, f"icon group 1 holds {sorted(images)}")


def check_version(pe):
    fixed = pe.VS_FIXEDFILEINFO[0]
    check((fixed.FileVersionMS, fixed.FileVersionLS) == (5, 0), "file version is not 0.5.0.0")
    check((fixed.ProductVersionMS, fixed.ProductVersionLS) == (5, 0),
          "product version is not 0.5.0.0")
    strings = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    check(strings.get("FileVersion") == "0.5 Beta", f"FileVersion {strings.get('FileVersion')!r}")
    check(strings.get("ProductVersion") == "0.5", f"ProductVersion {strings.get('ProductVersion')!r}")


def main(path):
    pe = pefile.PE(path)
    check(pe.FILE_HEADER.Machine == 0x14C, "not a 32-bit x86 program")
    check(pe.OPTIONAL_HEADER.Subsystem == 2, "not a GUI program (-mwindows)")
    dlls = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
    check(dlls <= ALLOWED_DLLS, f"imports DLLs beyond the system's: {sorted(dlls - ALLOWED_DLLS)}")
    check_bitmaps(pe)
    check_icon(pe)
    check_dialogs(pe)
    check_version(pe)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"{path}: imports {sorted(dlls)}; bitmaps, icon, dialogs and version as required")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
