// Which web address the Web site command may open: one rule for every build.
#pragma once

#include <string>

// The address to hand to the desktop's browser for setting (the WebAddress build setting),
// or "" when the game opens none. Opened are http and https addresses with a host, made of
// printable ASCII (anything else percent-encoded), with no user name before the host, at
// most LongestWebAddress characters; the scheme and the host are given in small letters. A setting
// with no scheme ("www.example.org/quenmire/") is taken as an https address; a name before a colon
// is a scheme unless it holds a dot ("www.example.org:8080" is a host and its port). Everything
// else is refused: other schemes (mailto:, javascript:, file:), paths, spaces, control characters,
// bytes above 127, malformed percent escapes.
std::string WebAddressToOpen(const std::string& setting);
