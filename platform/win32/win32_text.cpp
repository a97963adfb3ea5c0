// Windows-1252 to UTF-16 and back through the system's own tables for code page 1252.
#include "platform/win32/win32_text.h"

#include <cstring>

#include "platform/win32/win32_layer.h"

namespace {

constexpr UINT Windows1252 = 1252;

} // namespace

std::wstring WideFromWindows1252(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::wstring();
    }
    int length = static_cast<int>(std::strlen(text));
    // One UTF-16 unit a byte: every character of 1252 lies in the BMP.
    std::wstring wide(static_cast<size_t>(length), L'\0');
    int n = MultiByteToWideChar(Windows1252, 0, text, length, wide.data(), length);
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return wide;
}

std::string Windows1252FromWide(const std::wstring& text) {
    // A surrogate pair is one character: it goes over as one unit that 1252 lacks.
    std::wstring units;
    for (size_t i = 0; i < text.size(); ++i) {
        bool pair =
            IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]);
        units.push_back(pair ? L'\xFFFD' : text[i]);
        i += pair ? 1 : 0;
    }
    if (units.empty()) {
        return std::string();
    }
    int length = static_cast<int>(units.size());
    std::string bytes(units.size(), '\0');
    // A letter typed with a separate accent becomes the one letter of 1252 where there is one.
    int n = WideCharToMultiByte(Windows1252, WC_COMPOSITECHECK, units.data(), length, bytes.data(),
                                length, "?", nullptr);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}
