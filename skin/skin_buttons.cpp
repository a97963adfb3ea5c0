// The skin buttons' record; InitGlobals gives them their rectangles.
#include "skin/skin_buttons.h"

SkinButton SkinButtons[SkinButtonCount];

bool AllButtonsNormal() {
    for (const SkinButton& button : SkinButtons) {
        if (button.State != StateNormal) {
            return false;
        }
    }
    return true;
}
