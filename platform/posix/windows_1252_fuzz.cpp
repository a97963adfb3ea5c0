// libFuzzer entry: any bytes as a typed name. The stored name fits its field, and reading
// it back and storing it again gives the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/posix/windows_1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view typed(reinterpret_cast<const char*>(data), size);
    char stored[63 + 1];
    stored[63] = '#';
    size_t length = Utf8ToWindows1252(typed, stored, 63);
    if (length > 62 || std::strlen(stored) != length || stored[63] != '#') {
        std::abort();
    }
    std::string shown = Windows1252ToUtf8(std::string_view(stored, length));
    char again[63];
    if (Utf8ToWindows1252(shown, again, sizeof again) != length ||
        std::memcmp(again, stored, length + 1) != 0) {
        std::abort();
    }
    return 0;
}
