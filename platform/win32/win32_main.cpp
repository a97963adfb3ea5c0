// The Windows program's entry point: takes the instance and runs the game's whole life.
#include "platform/win32/win32_layer.h"
#include "shell/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Instance = instance;
    // RunApplication has released everything when it returns; the code is the exit code.
    ExitProcess(static_cast<UINT>(RunApplication()));
}
