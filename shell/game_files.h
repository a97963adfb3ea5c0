// The files the game looks for in its folder, and paths beside a folder.
#pragma once

#include <string>

inline constexpr char FontFileName[] = "WILLROGE.ttf";
inline constexpr char HelpFileName[] = "help.html";
inline constexpr char ResultsFileName[] = "foxres.dat";

// folder + name without any length limit, or "" when the platform cannot use that path.
std::string PathBeside(const std::string& folder, const char* name);
