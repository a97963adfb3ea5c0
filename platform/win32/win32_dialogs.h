// Helpers of the Windows dialogs, open to the tests.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/win32_layer.h"

// Copies text into out (capacity bytes with the terminator), cut between characters of the
// ANSI code page, so a double-byte character is never split.
void CopyCutBetweenCharacters(const std::string& text, char* out, size_t capacity);

// The Options dialog's answer from the up-down's report to UDM_GETPOS: its position when
// that is a level within low..high and no error is flagged, no level otherwise.
OptionsAnswer LevelFromUpDown(LRESULT reported, int32_t low, int32_t high, int32_t level);
