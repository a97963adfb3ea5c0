// The Options dialog's level field read as the Windows up-down control reads its own.
#include "platform/posix/level_field.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Past every 32-bit number, and small enough that one more digit cannot overflow.
constexpr int64_t Beyond = 10'000'000'000;

} // namespace

bool LevelInField(std::string_view text, int32_t low, int32_t high, int32_t* level) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t digits = at;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = std::min(value * 10 + (text[at] - '0'), Beyond);
    }
    if (at == digits || at != text.size()) {
        return false;
    }
    if (negative) {
        value = -value;
    }
    if (value < low || value > high) {
        return false;
    }
    *level = static_cast<int32_t>(value);
    return true;
}
