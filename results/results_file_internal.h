// The table's steps that only the results file's loading and the tests use.
#pragma once

// Every row empty: no name, EmptyRowMoves moves.
void ResetResults();
// Puts the file's mask on the table in memory, or takes it off again.
void ScrambleResults();
