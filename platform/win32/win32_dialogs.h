// Helpers of the Windows dialogs, open to the tests.
#pragma once

#include <cstddef>
#include <string>

// Copies text into out (capacity bytes with the terminator), cut between characters of the
// ANSI code page, so a double-byte character is never split.
void CopyCutBetweenCharacters(const std::string& text, char* out, size_t capacity);
