// Input read from a file for the end-to-end runs (see qt_test_input.cpp); built only with
// QUENMIRE_TEST_HOOKS, never into a game for players.
#pragma once

// Starts reading the file QUENMIRE_TEST_INPUT names, when it names one; else does nothing.
void StartTestInput();
