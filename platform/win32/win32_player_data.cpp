// Where the results file lives on Windows: always beside the executable, as it always has.
#include <windows.h>

#include "platform/platform.h"

// The Windows game keeps its one table in its own folder whatever the folder allows, so it
// never looks for another place.
bool GameFolderIsPlayers(const std::string&) {
    return true;
}

// What the game's folder allows is Windows' own access control, which the game leaves to it.
bool OthersCanReplace(const std::string&) {
    return false;
}

// The named mutex already keeps a second copy of the session out.
bool LockResultsFile(const std::string&) {
    return true;
}

void ReleaseResultsLock() {}

std::string PlayerDataFolder() {
    return std::string();
}

// CREATE_NEW makes the file only where none stands; a write that falls short takes the file
// away again, so a part of the bytes is never left under path.
bool CreateFileHolding(const std::string& path, const void* data, int32_t count) {
    if (path.empty() || path.find('\0') != std::string::npos || !PathFits(path) || count < 0) {
        return false;
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    bool whole = WriteFile(file, data, static_cast<DWORD>(count), &written, nullptr) &&
                 written == static_cast<DWORD>(count);
    CloseHandle(file);
    if (!whole) {
        DeleteFileA(path.c_str());
    }
    return whole;
}
