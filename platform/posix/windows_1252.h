// Windows-1252, the text of names in the results file on every build: what the Linux and
// web layers turn a typed name into, and how they read a stored name back. No guessing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Returned for a combining mark: it adds nothing, its letter before it stands for both.
constexpr int NoWindows1252Byte = -1;

// The Windows-1252 byte of a character: its own byte where 1252 has it; else the closest
// plain letter where one exists, as Windows' own conversion does (Ł to L, ș to s, a
// full-width A to A); else '?'. NoWindows1252Byte for a combining mark (U+0300..U+036F).
int Windows1252FromUnicode(char32_t c);

// The character a Windows-1252 byte stands for. The five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the same number, as on Windows.
char32_t Windows1252ToUnicode(unsigned char byte);

// Writes the UTF-8 text into out as Windows-1252, one byte a character, at most
// capacity - 1 of them, then a terminator; a U+0000 ends the text. A byte that does not
// belong to a well-formed UTF-8 character becomes '?' (one for each maximal ill-formed
// run), so an astral character that 1252 lacks is one '?'. Returns the length written.
// The text should be composed (NFC): a letter and its combining mark become the letter.
size_t Utf8ToWindows1252(std::string_view text, char* out, size_t capacity);

// A Windows-1252 text as UTF-8, every byte one character.
std::string Windows1252ToUtf8(std::string_view text);
