// What the skin buttons do, the six menu commands and the Options dialog's choice of level.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The action of skin button index (1 File .. 5 Close), run only when the release at p (in
// window coordinates) is still inside that button; an index outside 1..5 does nothing.
void RunSkinButton(int32_t index, Point p);

// Carries out one menu command; unknown ids do nothing.
void OnCommand(uint32_t id);
