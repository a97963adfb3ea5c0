// Which targets the Windows layer hands to the shell's "open" verb.
#pragma once

#include <string>

// True for a web address (http:// or https://) or the path of a web page (.htm, .html):
// the two kinds of target the game opens. Anything else, a program or a script above all,
// could make "open" run it, so it is refused.
bool ShellTargetAllowed(const std::string& target);
