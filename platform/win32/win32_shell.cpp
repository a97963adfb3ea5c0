// Hands the help page or the web address to the system's default handler ("open").
#include "platform/win32/win32_layer.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace {

// No owner, no parameters, no working folder; the outcome is not examined.
void OpenTarget(const std::string& target) {
    if (!target.empty() && target.find('\0') == std::string::npos) {
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

} // namespace

void OpenHelpPage(const std::string& path) {
    OpenTarget(path);
}

// The core has checked the address: printable ASCII, http or https with a host.
void OpenWebAddress(const std::string& address) {
    OpenTarget(address);
}
