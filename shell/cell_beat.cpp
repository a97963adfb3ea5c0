// The delay from a moment to the cell timer's next beat.
#include "shell/cell_beat.h"

#include "shell/cell_timer.h"

uint32_t DelayToNextBeat(uint32_t now, uint32_t beat) {
    // Signed, so that a beat still ahead (a rest that came before the first tick of a wake)
    // and a count that wrapped in between both give the right distance; 2^32 is no multiple
    // of the period, so the unsigned difference alone would not.
    int64_t since = static_cast<int32_t>(now - beat);
    int64_t period = CellTimerPeriodMs;
    int64_t into = (since % period + period) % period;
    return static_cast<uint32_t>(period - into);
}
