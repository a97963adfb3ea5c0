// Paths beside a folder, as the platform can use them.
#include "shell/game_files.h"

#include "platform/platform.h"

std::string PathBeside(const std::string& folder, const char* name) {
    std::string path = folder + name;
    return PathFits(path) ? path : std::string();
}
