// Whether anyone but this user could change what the game writes or reads in a folder.
#pragma once

#include <string>
#include <sys/stat.h>

// A folder of this user's that nobody else can write into: the only kind the game saves
// into as the player's own. Group and other write bits count even with the sticky bit (a
// shared folder still lets others make names in it), and with an access control list
// they show its mask, so a named user's right to write counts too.
bool FolderIsOwn(const struct stat& folder);

// path with every link on the way resolved, or "" when it leads nowhere.
std::string ResolvedPath(const std::string& path);

// A path as its folder ("." for a bare name, "/" at the root) and the name in it.
struct FolderAndName {
    std::string Folder;
    std::string Name;
};
FolderAndName SplitPath(const std::string& path);
