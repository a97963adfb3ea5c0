// What the skin buttons do, the six menu commands and the Options dialog's choice of level.
#pragma once

#include <cstdint>
#include <string>

#include "build_settings.h"

// Command ids, carried in the low 16 bits of a menu's command.
constexpr uint32_t CmdTop10 = 499;
constexpr uint32_t CmdNewGame = 500;
constexpr uint32_t CmdExit = 501;
constexpr uint32_t CmdHelp = 502;
constexpr uint32_t CmdWebSite = 503;
constexpr uint32_t CmdAbout = 504;

// The maker's home page, opened by CmdWebSite; a build setting.
inline constexpr const char* WebAddress = BuildWebAddress;

// The action of skin button index (1 File .. 5 Close), run only when the pointer is still
// inside that button; an index outside 1..5 does nothing.
void RunSkinButton(int32_t index);

// Carries out one menu command; id's low 16 bits are the command, unknown ids do nothing.
void OnCommand(uint32_t id);

// CmdWebSite with setting in place of WebAddress: the window is minimized, then the address
// WebAddressToOpen makes of setting is opened; a refused one opens nothing, silently.
void OpenWebSite(const std::string& setting);

// Runs the Options dialog and applies its level: a new level deals a game at once without
// a question, the same level leaves the game alone, Cancel changes nothing.
void RunOptions();

// The level the Options dialog reported on OK (position in the low 16 bits, an error flag
// in the high 16 bits), into *level when it is a valid 4..9 with no error flag. False, and
// *level untouched, otherwise: the dialog then keeps the old level.
bool OptionsChoiceToLevel(int32_t reported, int32_t* level);
