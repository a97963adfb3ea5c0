// What the skin buttons do, the six menu commands and the Options dialog's choice of level.
#pragma once

#include <cstdint>
#include <string>

#include "build_settings.h"
#include "skin/layout.h"

// Command ids of the two popup menus' items.
constexpr uint32_t CmdTop10 = 499;
constexpr uint32_t CmdNewGame = 500;
constexpr uint32_t CmdExit = 501;
constexpr uint32_t CmdHelp = 502;
constexpr uint32_t CmdWebSite = 503;
constexpr uint32_t CmdAbout = 504;

// The maker's home page, opened by CmdWebSite; a build setting.
inline constexpr const char* WebAddress = WebAddressSetting;

// The action of skin button index (1 File .. 5 Close), run only when the release at p (in
// window coordinates) is still inside that button; an index outside 1..5 does nothing.
void RunSkinButton(int32_t index, Point p);

// Carries out one menu command; unknown ids do nothing.
void OnCommand(uint32_t id);

// CmdWebSite with setting in place of WebAddress: the window is minimized, then the address
// WebAddressToOpen makes of setting is opened; a refused one opens nothing, silently.
void OpenWebSite(const std::string& setting);

// Runs the Options dialog and applies its level: a new level deals a game at once without
// a question, the same level leaves the game alone, Cancel changes nothing.
void RunOptions();
