// The five buttons drawn on the skin and their visual states: the shell sets them, the
// painter draws them, as it draws the board from the game's record.
#pragma once

#include <cstdint>

#include "skin/layout.h"

enum ButtonState : int32_t { StateNormal = 0, StateHover = 1, StatePressed = 2 };

struct SkinButton {
    ::Rect Rect;
    int32_t State; // a ButtonState
};

// In their fixed order, also the order of every scan: File, Options, Help, Minimize, Close.
// Index 0 here is button 1.
extern SkinButton SkinButtons[SkinButtonCount];

// True when no button is hovered or pressed.
bool AllButtonsNormal();
