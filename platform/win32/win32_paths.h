// The executable's folder from its module path, without the window system (for the tests).
#pragma once

#include <string>

// The folder of a module path with its closing backslash: the path cut after its last
// backslash, but never shorter than three characters, so a drive root such as "D:\" keeps
// its backslash. "" when no folder ends there (an empty or relative path).
std::string FolderOfModulePath(const std::string& path);
