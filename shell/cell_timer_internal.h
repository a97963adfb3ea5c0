// The cell timer's rest, which only its pacing and the tests use.
#pragma once

// The running cell timer rests (rest) or runs again (!rest): a rest stops the platform's
// timer, so the idle program wakes for nothing; waking starts it again, its first tick on
// the beat the timer kept since its start, as if it had never stopped. Nothing while no timer
// runs. The caller decides that no tick could change
// anything, which is what makes the rest invisible.
void LetCellTimerRest(bool rest);
