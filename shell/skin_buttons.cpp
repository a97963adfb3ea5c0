// The skin buttons' record; InitGlobals gives them their rectangles.
#include "shell/skin_buttons.h"

SkinButton SkinButtons[SkinButtonCount];
