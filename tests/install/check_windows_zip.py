#!/usr/bin/python3
"""Checks the Windows zip as its players get it: the three files side by side, the art of
this tree, Quenmire.exe's version record as the file's properties show it, and the lowest
Windows version its header claims against the calls it imports.

Usage: check_windows_zip.py ZIP RESOURCES_DIR [PROGRAM]
With PROGRAM (the tree's Quenmire.exe), a zip older than the program is reported as stale
and the check is skipped (exit code 77), since it was packed before this build.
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
# The Windows version an imported call first came with, for the calls newer than NT 4.0
# that this program or its static runtime may import. The header must claim exactly the
# newest version among the imports: a lower claim lets an older Windows start the program
# and fail on the missing call, a higher one turns away systems that would run it.
FIRST_VERSION = {
    "AddVectoredExceptionHandler": (5, 1), "RemoveVectoredExceptionHandler": (5, 1),
    "GetModuleHandleExA": (5, 1), "GetModuleHandleExW": (5, 1),
    "ReplaceFileA": (5, 0), "ReplaceFileW": (5, 0),
    "GetTickCount64": (6, 0), "InitOnceExecuteOnce": (6, 0),
    "InitializeConditionVariable": (6, 0), "SleepConditionVariableCS": (6, 0),
    "SleepConditionVariableSRW": (6, 0), "WakeConditionVariable": (6, 0),
    "WakeAllConditionVariable": (6, 0), "InitializeSRWLock": (6, 0),
    "AcquireSRWLockExclusive": (6, 0), "ReleaseSRWLockExclusive": (6, 0),
    "AcquireSRWLockShared": (6, 0), "ReleaseSRWLockShared": (6, 0),
    "GetFileInformationByHandleEx": (6, 0), "SetFileInformationByHandle": (6, 0),
    "CreateSymbolicLinkA": (6, 0), "CreateSymbolicLinkW": (6, 0),
    "TryAcquireSRWLockExclusive": (6, 1), "TryAcquireSRWLockShared": (6, 1),
    "GetSystemTimePreciseAsFileTime": (6, 2),
}
NT4 = (4, 0)
# What the README promises: the oldest Windows the program runs on.
MINIMUM_WINDOWS = (6, 0)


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


def version_claim_failures(pe):
    """The header's lowest system and subsystem versions against what the imports need."""
    imported = {entry.name.decode() for dll in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
                for entry in dll.imports if entry.name}
    needed = max([NT4] + [FIRST_VERSION[name] for name in imported if name in FIRST_VERSION])
    newest = sorted(name for name in imported if FIRST_VERSION.get(name) == needed)
    header = pe.OPTIONAL_HEADER
    claims = {
        "system": (header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion),
        "subsystem": (header.MajorSubsystemVersion, header.MinorSubsystemVersion),
    }
    failures = ["the header claims %s version %d.%d, but the imports (%s) need %d.%d"
                % ((what,) + claim + (", ".join(newest) or "none newer than NT 4.0",) + needed)
                for what, claim in claims.items() if claim != needed]
    if needed != MINIMUM_WINDOWS:
        failures.append("the imports need Windows %d.%d, the README promises %d.%d"
                        % (needed + MINIMUM_WINDOWS))
    return failures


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
    failures += version_claim_failures(pe)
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
        print("%s: %s side by side; version %s, \"%s\" / \"%s\" in the properties; "
              "for Windows %d.%d and later"
              % ((zip_path, ", ".join(FILES), ".".join(map(str, VERSION)),
                  STRINGS["FileVersion"], STRINGS["ProductVersion"]) + MINIMUM_WINDOWS))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
