// The browser program: the whole life of the game is RunApplication; the page is told the end.
#include <emscripten.h>

#include "shell/startup.h"

// clang-format off
EM_JS(void, TellPageTheEnd, (int code), { QuenmirePage.ended(code); });
// clang-format on

int main() {
    int code = RunApplication();
    TellPageTheEnd(code);
    return code;
}
