// What the skin buttons do, the six menu commands and the Options dialog's choice of level.
#pragma once

#include <cstdint>

// The action of skin button index (1 File .. 5 Close), run only when the pointer is still
// inside that button; an index outside 1..5 does nothing.
void RunSkinButton(int32_t index);

// Carries out one menu command; unknown ids do nothing.
void OnCommand(uint32_t id);
