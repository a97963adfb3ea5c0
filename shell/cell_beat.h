// The cell timer's beat: a timer woken from its rest ticks when one that never stopped would.
#pragma once

#include <cstdint>

// The milliseconds from now to the first beat after it, 1 to CellTimerPeriodMs: the beats
// fall every period before and after beat, a moment on the wrapping TickCount at which the
// timer ticked or would have. A beat exactly at now counts as past, its tick as given. The
// two moments must lie within about 24 days of each other (half the count's range).
uint32_t DelayToNextBeat(uint32_t now, uint32_t beat);
