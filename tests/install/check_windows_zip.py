#!/usr/bin/python3
"""Checks the Windows zip as its players get it: the three files side by side, the art of
this tree, and Quenmire.exe's version record as the file's properties show it.

Usage: check_windows_zip.py ZIP RESOURCES_DIR [PROGRAM]
With PROGRAM (the tree's Quenmire.exe), a zip older than the program is reported as stale
and the check is skipped (exit code 77), since it was not made from this build.
"""
import os
import re
import sys
import zipfile

import pefile

SKIPPED = 77
FILES = ["Quenmire.exe", "WILLROGE.ttf", "help.html"]
VERSION = (0, 5, 0, 0)
STRINGS = {"FileVersion": "0.5 Beta", "ProductVersion": "0.5", "ProductName": "Quenmire",
           "OriginalFilename": "Quenmire.exe"}
I386, GUI = 0x14C, 2


def version_words(ms, ls):
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def shown_strings(pe):
    """The version texts the properties show: the string table whose language and code page
    the record's Translation names (the table a reader looks up first)."""
    tables, translations = {}, []
    for info in getattr(pe, "FileInfo", [[]])[0]:
        for table in getattr(info, "StringTable", []):
            tables[table.LangID.decode().lower()] = {
                key.decode(): value.decode() for key, value in table.entries.items()}
        for var in getattr(info, "Var", []):
            # pefile writes the record's language and code page words as "0x0409 0x04e4".
            words = [int(word, 16) for word in
                     re.findall(r"0x[0-9a-fA-F]+", str(var.entry.get(b"Translation", "")))]
            translations += list(zip(words[0::2], words[1::2]))
    for lang, codepage in translations:
        key = "%04x%04x" % (lang, codepage)
        if key in tables:
            return tables[key], None
    return {}, "no string table matches the Translation %s (tables: %s)" % (
        ["%04x%04x" % pair for pair in translations], sorted(tables))


def check(zip_path, resources):
    failures = []
    with zipfile.ZipFile(zip_path) as archive:
        names = sorted(archive.namelist())
        if names != sorted(FILES):
            failures.append("the zip holds %s, not %s side by side" % (names, FILES))
            return failures
        for name in ("WILLROGE.ttf", "help.html"):
            with open(os.path.join(resources, name), "rb") as f:
                if archive.read(name) != f.read():
                    failures.append("%s differs from resources/%s" % (name, name))
        exe = archive.read("Quenmire.exe")
    pe = pefile.PE(data=exe)
    if pe.FILE_HEADER.Machine != I386 or pe.OPTIONAL_HEADER.Subsystem != GUI:
        failures.append("Quenmire.exe is not a 32-bit x86 GUI program")
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        failures.append("Quenmire.exe has no version record")
        return failures
    fixed = pe.VS_FIXEDFILEINFO[0]
    for what, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        if version_words(ms, ls) != VERSION:
            failures.append("%s version %s, not %s" % (what, version_words(ms, ls), VERSION))
    strings, problem = shown_strings(pe)
    if problem:
        failures.append(problem)
    for key, value in STRINGS.items():
        if strings.get(key) != value:
            failures.append("%s is %r, not %r" % (key, strings.get(key), value))
    return failures


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    zip_path, resources = argv[0], argv[1]
    if len(argv) == 3:
        if not os.path.exists(zip_path):
            print("No zip at %s: scripts/package-windows.sh makes it" % zip_path)
            return SKIPPED
        if not os.path.exists(argv[2]):
            print("No program at %s: build it, then scripts/package-windows.sh" % argv[2])
            return SKIPPED
        if os.path.getmtime(zip_path) < os.path.getmtime(argv[2]):
            print("%s is older than %s: scripts/package-windows.sh remakes it"
                  % (zip_path, argv[2]))
            return SKIPPED
    failures = check(zip_path, resources)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("%s: %s side by side; version %s, \"%s\" / \"%s\" in the properties"
              % (zip_path, ", ".join(FILES), ".".join(map(str, VERSION)),
                 STRINGS["FileVersion"], STRINGS["ProductVersion"]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
