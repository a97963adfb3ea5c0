// The keys the game takes in its main window: the board's cursor, the probe and the commands.
#include "shell/keyboard.h"

bool OnKey(GameKey key) {
    (void)key;
    return false; // filled in with keyboard play
}
