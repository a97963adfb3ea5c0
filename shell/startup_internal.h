// The steps of start-up and shutdown, which only RunApplication and the tests call.
#pragma once

#include <string>

// The full path of the font file, set by LoadResources; empty as HelpPath can be.
extern std::string FontPath;

// The first values of the globals: WindowPos (0, 0), the five SkinButtons with their
// rectangles and StateNormal, the painter's sprite table, Level 9 and an empty PlayerName.
void InitGlobals();
// The four bitmaps into SkinBitmap, CellSheet, ButtonSheet and DigitSheet, the font and
// help page paths beside the executable, the two fonts and the results file
// (TakeResultsFile). False when another copy works on that results file.
bool LoadResources();
// In this order: the back buffer, the four bitmaps, the fonts, the results file's lock,
// the instance lock.
void ReleaseResources();
