// What the skin buttons do, the six menu commands and the Options dialog's choice of level.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The action of skin button index (1 File .. 5 Close), run only when the release at p (in
// window coordinates) is still inside that button; an index outside 1..5 does nothing.
void RunSkinButton(int32_t index, Point p);

// The menus by keyboard: the File menu opens with its first item highlighted. In any open
// menu, Left or Right steps to the next skin button (File, Options, Help, round again): its
// menu opens the same way, Options runs its dialog. Returns once one closes otherwise.
void OpenMenusByKeyboard();
// The menu items the keyboard's shortcuts choose: File's New Game and Exit, Help's Help.
void ChooseNewGame();
void ChooseHelp();
void ChooseExit();

// Carries out one menu command; unknown ids do nothing.
void OnCommand(uint32_t id);
