// The message loop of the main thread and its end.
#include "platform/win32/win32_layer.h"

int32_t RunMessageLoop() {
    MSG message{};
    for (;;) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int32_t>(message.wParam);
        }
        if (got == -1) {
            return 0; // the queue is gone; nothing more will come
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void PostQuit(int32_t code) {
    PostQuitMessage(code);
}
