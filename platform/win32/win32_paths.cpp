// The executable's folder: GetModuleFileNameA and the scan back to the last backslash.
#include "platform/win32/win32_paths.h"

#include <vector>

#include "platform/win32/win32_layer.h"

std::string FolderOfModulePath(const std::string& path) {
    size_t n = path.size();
    while (n > 3 && path[n - 1] != '\\') {
        --n;
    }
    // A path without a backslash where the scan stopped has no folder to offer.
    if (n == 0 || path[n - 1] != '\\') {
        return std::string();
    }
    return path.substr(0, n);
}

// The buffer grows until the whole path fits, so the scan never works on a cut path; a
// folder too long for the file names is then refused by PathFits, not shortened.
std::string ExecutableFolder() {
    constexpr DWORD Longest = 32768;
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (n == 0) {
            return std::string();
        }
        if (n < size) {
            return FolderOfModulePath(std::string(buffer.data(), n));
        }
        if (size >= Longest) {
            return std::string();
        }
        buffer.resize(size * 2);
    }
}
