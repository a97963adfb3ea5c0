// Where the results file lives: beside the executable, or in the player's own folder.
#pragma once

#include <string>

// The path of the results file for a game in folder (the executable's). Beside the
// executable whenever that folder can be written (the portable folder, a per-user install,
// Windows). Otherwise, in a system-wide install, in the player's own data folder, so that
// every player of the machine keeps a table; a file missing there starts as a copy of the
// table beside the executable, when a whole one is there. With no such folder it stays
// beside the executable, where the game shows the table and cannot keep a result.
// "" when the platform cannot use the path (see PathBeside).
std::string PlaceResultsFile(const std::string& folder);
