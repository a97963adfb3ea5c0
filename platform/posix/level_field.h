// The Options dialog's level field read as the Windows build's up-down control reads its
// own: what the Linux and web layers make of the text the player left in the field.
#pragma once

#include <cstdint>
#include <string_view>

// True, with *level set, when text is a whole number within low..high: blanks before it
// (space, tab and the other C white-space characters), an optional + or -, at least one
// decimal digit, any number of them, and nothing after. A number however long is read
// without wrapping around, so no run of digits passes for a small one.
bool LevelInField(std::string_view text, int32_t low, int32_t high, int32_t* level);
