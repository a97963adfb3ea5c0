// The Linux program: the whole life of the game is RunApplication.
#include "shell/startup.h"

int main() {
    return RunApplication();
}
