// Folders of the player's own: theirs, and nobody else's to write into.
#include "platform/posix/posix_trust.h"

#include <unistd.h>

bool FolderIsOwn(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() &&
           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
