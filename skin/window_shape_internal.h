// How the scan's block of runs grows: what skin/window_shape.cpp and its tests share.
#pragma once

#include <cstdint>

#include "skin/window_shape.h"

// The block starts with room for this many runs and grows by as many at a time.
constexpr int32_t ShapeRunsStep = 100;
