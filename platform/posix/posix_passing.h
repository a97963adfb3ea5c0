// Passing files: the new contents of a file, written under a name of their own beside it.
#pragma once

#include <string>

// Makes a new file for the contents of name (a file in the open folder), named after it,
// this process and a count, so no two tries meet and a killed save's file is known later;
// never through a link, mode 0600. The descriptor, with its name in made; -1 on failure.
int MakePassingFile(int folder, const std::string& name, std::string* made);

// Removes the passing files of name that saves killed on the way left in the folder: this
// user's, of processes that no longer run. A live save's file is never touched, nor any
// other name.
void RemoveLeftPassingFiles(int folder, const std::string& name);
