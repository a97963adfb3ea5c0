// The browser program: the whole life of the game is RunApplication; the page is told the end.
#include <emscripten.h>

#include "shell/startup.h"

EM_JS(void, TellPageTheEnd, (int code), { QuenmirePage.ended(code); });

int main() {
    int code = RunApplication();
    TellPageTheEnd(code);
    return code;
}
