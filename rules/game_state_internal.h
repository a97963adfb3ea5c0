// The deal's steps that only the game record and its tests use.
#pragma once

// RandomSeed becomes the current millisecond tick count.
void SeedGameRandom();
