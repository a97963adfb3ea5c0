// The executable's folder from its module path, without the window system (for the tests).
#pragma once

#include <string>

// The folder of a module path with its closing backslash: the path cut after its last
// backslash, but never shorter than three characters, so a drive root such as "D:\" keeps
// its backslash. "" when no folder ends there (an empty or relative path).
std::string FolderOfModulePath(const std::string& path);

// A wide path in the ANSI code page, character by character: a character that does not
// come back as itself (one the code page lacks, or would only give as a look-alike, as Ł
// as L) becomes '?', which no file name holds. Exact when every character came back.
struct AnsiPath {
    std::string Text;
    bool Exact;
};
AnsiPath AnsiPathOf(const std::wstring& wide);

// The short (8.3) form of an existing path, "" when the system gives none.
using ShortFormOf = std::wstring (*)(const std::wstring& path);
std::wstring ShortPathOf(const std::wstring& path);

// The module path as the ANSI calls must be given it to reach the module's own folder: the
// path itself when the code page holds all of it, else its short form, whose 8.3 names are
// plain ASCII where the volume makes them. Where neither is exact (a volume without short
// names) the text keeps its '?', so PathFits refuses every file beside it.
std::string AnsiModulePath(const std::wstring& wide, ShortFormOf shortForm);
