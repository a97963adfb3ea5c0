// The keys the game takes in its main window, as each layer hands them on.
#pragma once

#include <cstdint>

// A layer translates its own key events into these; anything else it keeps to itself.
enum GameKey : int32_t {
    KeyLeft,
    KeyRight,
    KeyUp,
    KeyDown,
    KeyHome,
    KeyEnd,
    KeyPageUp,
    KeyPageDown,
    KeyProbe,   // Space or Enter: probe the cell under the cursor
    KeyMenu,    // F10: open the File menu
    KeyHelp,    // F1: open the help page
    KeyNewGame, // Ctrl+N: a new game, with the question in the middle of one
    KeyQuit     // Ctrl+Q: close the window, as the Close button does
};

// A key pressed while the main window has the keyboard's focus. True when the game took it
// (the layer then lets nothing else act on it: the browser page does not scroll).
bool OnKey(GameKey key);

// The pointer was used on the board: the cursor hides until a key moves it again.
void HideBoardCursor();
