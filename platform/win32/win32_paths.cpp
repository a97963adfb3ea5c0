// The executable's folder: the module's wide path, in the ANSI code page or by its short form,
// and the scan back to the last backslash.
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

namespace {

// One character (a code unit, or a surrogate pair) in the ANSI code page, if it comes back
// unchanged from there: the ANSI calls turn their text back into wide characters the same way.
bool CharacterInAnsi(const wchar_t* character, int length, std::string* bytes) {
    char buffer[8];
    int n =
        WideCharToMultiByte(CP_ACP, 0, character, length, buffer, sizeof buffer, nullptr, nullptr);
    wchar_t back[4];
    if (n <= 0 || MultiByteToWideChar(CP_ACP, 0, buffer, n, back, 4) != length) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (back[i] != character[i]) {
            return false;
        }
    }
    bytes->append(buffer, static_cast<size_t>(n));
    return true;
}

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The module's path as the system holds it, grown until the whole path fits.
std::wstring WideModulePath() {
    constexpr DWORD Longest = 32768;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (n == 0) {
            return std::wstring();
        }
        if (n < size) {
            return std::wstring(buffer.data(), n);
        }
        if (size >= Longest) {
            return std::wstring();
        }
        buffer.resize(size * 2);
    }
}

} // namespace

AnsiPath AnsiPathOf(const std::wstring& wide) {
    AnsiPath result{std::string(), true};
    for (size_t i = 0; i < wide.size();) {
        int length =
            IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1]) ? 2 : 1;
        if (!CharacterInAnsi(wide.data() + i, length, &result.Text)) {
            result.Text += '?';
            result.Exact = false;
        }
        i += static_cast<size_t>(length);
    }
    return result;
}

std::wstring ShortPathOf(const std::wstring& path) {
    DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) {
        return std::wstring();
    }
    std::vector<wchar_t> buffer(size);
    DWORD n = GetShortPathNameW(path.c_str(), buffer.data(), size);
    return n > 0 && n < size ? std::wstring(buffer.data(), n) : std::wstring();
}

std::string AnsiModulePath(const std::wstring& wide, ShortFormOf shortForm) {
    AnsiPath whole = AnsiPathOf(wide);
    if (whole.Exact) {
        return whole.Text;
    }
    std::wstring shortPath = shortForm(wide);
    if (!shortPath.empty()) {
        AnsiPath shortened = AnsiPathOf(shortPath);
        if (shortened.Exact) {
            return shortened.Text;
        }
    }
    return whole.Text;
}

// GetModuleFileNameA is not used: where the folder's name has a character the ANSI code
// page lacks, it gives '?' or a look-alike in its place ("Игры" as "????", "Łódź" as
// "Lodz"), the name of no folder or of another one. A folder too long for the file names
// is refused by PathFits, not shortened.
std::string ExecutableFolder() {
    std::wstring wide = WideModulePath();
    if (wide.empty()) {
        return std::string();
    }
    return FolderOfModulePath(AnsiModulePath(wide, ShortPathOf));
}
