// Helpers of the Windows dialogs, open to the tests.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/win32_layer.h"

// Copies a Windows-1252 text into out (capacity bytes with the terminator): at most
// capacity - 1 characters, one byte each, and nothing from a zero byte on.
void CopyCutToCapacity(const std::string& text, char* out, size_t capacity);

// The Options dialog's answer from the up-down's report to UDM_GETPOS: its position when
// that is a level within low..high and no error is flagged, no level otherwise.
OptionsAnswer LevelFromUpDown(LRESULT reported, int32_t low, int32_t high, int32_t level);
