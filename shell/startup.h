// Start-up, resources and shutdown: the program's whole life from the instance lock to the exit
// code.
#pragma once

#include <cstdint>
#include <string>

#include "results/results_file.h" // ResultsPath
#include "shell/game_files.h"

// The single-instance lock's name and the main window's class name.
inline constexpr char InstanceName[] = "Quenmire Tolvar :)";

// The full path of the help page, set at start-up; empty when the folder and the name
// together cannot be used as a path, or when someone other than the player could have put
// the file there, so that file is never touched.
extern std::string HelpPath;

// Exit codes besides the loop's quit code (0 after a normal end).
inline constexpr int32_t AlreadyRunningCode = 1; // another copy holds a lock
inline constexpr int32_t NoWindowCode = 2;       // could not start: no window, no display

// The whole life of the program: the instance lock, the platform, the globals, the
// resources, the main window, the cell timer, the first deal, the message loop and the
// release of everything. Returns the exit code for main to return: the quit code of the
// loop (0 after a normal end); AlreadyRunningCode, before anything is shown, when another
// copy already holds the instance lock or works on the same results file; NoWindowCode
// when the instance lock is not the player's alone, at once, with only the lock taken and
// given back, when the platform has nothing to show it on, and with everything released
// and no game dealt, when the main window could not be made.
int32_t RunApplication();
