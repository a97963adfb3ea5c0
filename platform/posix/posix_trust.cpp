// Folders of the player's own (theirs, and nobody else's to write into), and where links lead.
#include "platform/posix/posix_trust.h"

#include <cstdlib>
#include <unistd.h>

bool FolderIsOwn(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() &&
           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string ResolvedPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return std::string();
    }
    std::string reached = resolved;
    std::free(resolved);
    return reached;
}

FolderAndName SplitPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}
