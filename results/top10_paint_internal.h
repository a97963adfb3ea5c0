// The Top 10 table's cells, which only its paint and the tests use.
#pragma once

#include "platform/platform.h"

// The name and the moves cell of one row of the table, in the dialog's pixels.
struct Top10Row {
    Rect Name;
    Rect Moves;
};
// Filled by FillTop10RowRects.
extern Top10Row Top10RowRects[10];
