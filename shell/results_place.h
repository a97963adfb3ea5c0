// Where the results file lives: beside the executable, or in the player's own folder.
#pragma once

#include <string>

// Chooses the results file for a game in folder (the executable's) and takes it for this
// run: sets ResultsPath and ResultsReadOnly, and locks the file. Beside the executable
// whenever that folder is the player's own (the portable folder, a per-user install,
// Windows). Otherwise (a system-wide install, a folder shared with other users) in the
// player's own data folder, so that every player of the machine keeps a table; a file
// missing or empty there starts as a copy of the table beside the executable, when a
// whole one is there that nobody but the administrator could have put there. With no such
// folder the table beside the executable is shown, and kept only where nobody else could
// change that file. False when another copy of the game works on the same file.
bool TakeResultsFile(const std::string& folder);
