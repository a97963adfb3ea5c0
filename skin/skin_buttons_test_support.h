// The tests' names for the skin buttons' places in SkinButtons (index 0 is button 1).
#pragma once

#include <cstdint>

enum TestButton : int32_t {
    ButtonFile = 0,
    ButtonOptions = 1,
    ButtonHelp = 2,
    ButtonMinimize = 3,
    ButtonClose = 4
};
