// Hands the help page or the web address to the system's default handler ("open").
#include "platform/win32/win32_shell.h"

#include <cctype>

#include "platform/win32/win32_layer.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    std::string tail(suffix);
    if (text.size() < tail.size()) {
        return false;
    }
    return StartsWithNoCase(text.substr(text.size() - tail.size()), suffix);
}

} // namespace

bool ShellTargetAllowed(const std::string& target) {
    if (target.empty() || target.find('\0') != std::string::npos) {
        return false;
    }
    return StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://") ||
           EndsWithNoCase(target, ".html") || EndsWithNoCase(target, ".htm");
}

void OpenWithShell(const std::string& target) {
    if (!ShellTargetAllowed(target)) {
        return;
    }
    // No owner, no parameters, no working folder; the outcome is not examined.
    ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
