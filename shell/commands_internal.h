// The commands' ids and steps that only the commands and their tests use.
#pragma once

#include <cstdint>
#include <string>

#include "build_settings.h"

// Command ids of the two popup menus' items.
constexpr uint32_t CmdTop10 = 499;
constexpr uint32_t CmdNewGame = 500;
constexpr uint32_t CmdExit = 501;
constexpr uint32_t CmdHelp = 502;
constexpr uint32_t CmdWebSite = 503;
constexpr uint32_t CmdAbout = 504;

// The maker's home page, opened by CmdWebSite; a build setting.
inline constexpr const char* WebAddress = WebAddressSetting;

// CmdWebSite with setting in place of WebAddress: the window is minimized, then the address
// WebAddressToOpen makes of setting is opened; a refused one opens nothing, silently.
void OpenWebSite(const std::string& setting);

// Runs the Options dialog and applies its level: a new level deals a game at once without
// a question, the same level leaves the game alone, Cancel changes nothing.
void RunOptions();
