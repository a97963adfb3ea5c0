// What the Options dialog answers for what its level field holds when OK is pressed, the
// same on every build: the Windows build's up-down control decides these, and the Linux
// and web layers read the field as it does. The dialog opens on OptionsFieldStart with the
// levels OptionsFieldLow..OptionsFieldHigh.
#pragma once

#include <cstdint>

constexpr int32_t OptionsFieldLow = 4;
constexpr int32_t OptionsFieldHigh = 9;
constexpr int32_t OptionsFieldStart = 6;

struct LevelFieldCase {
    const char* Text;
    bool Chosen;   // false: no level, so the game keeps the one it has
    int32_t Level; // for Chosen
};

// clang-format off
constexpr LevelFieldCase LevelFieldCases[] = {
    {"", false, 0},
    {"   ", false, 0},
    {"0", false, 0},
    {"1", false, 0},
    {"3", false, 0},
    {"4", true, 4},
    {"6", true, 6},
    {"9", true, 9},
    {"10", false, 0},
    {"007", true, 7},
    {"0000000000000005", true, 5},
    {"+7", true, 7},
    {"-7", false, 0},
    {"-5", false, 0},
    {" 8", true, 8},
    {"8 ", false, 0},
    {"7a", false, 0},
    {"abc", false, 0},
    {"7.0", false, 0},
    {"99999999999999999999", false, 0},
    // 2^32 + 5 and -(2^32 - 5): a reading that wraps around would take them for 5.
    {"4294967301", false, 0},
    {"-4294967291", false, 0},
};
// clang-format on
