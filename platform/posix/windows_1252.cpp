// Windows-1252 both ways: the byte table of 0x80..0x9F, the best-fit letters for what 1252
// lacks, and a strict UTF-8 reader and writer around them.
#include "platform/posix/windows_1252.h"

namespace {

// The characters of the bytes 0x80..0x9F; every other byte is the Latin-1 character of the
// same number. The five bytes 1252 leaves undefined keep their C1 controls, as on Windows.
constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The plain letter of every character of Latin Extended-A and -B (U+0100..U+024F), '.'
// where there is none: the letter a character is built on ("L with stroke" is L, "s with
// comma below" is s), in its case, as Windows' own conversion also fits them; none for
// the digraphs (ǅ). The characters 1252 has (Š, Œ, ƒ, ...) are found before this table.
// clang-format off
constexpr char LatinExtendedAB[] =
    "AaAaAaCcCcCcCcDd" // U+0100
    "DdEeEeEeEeEeGgGg" // U+0110
    "GgGgHhHhIiIiIiIi" // U+0120
    "Ii..JjKk.LlLlLlL" // U+0130
    "lLlNnNnNn...OoOo" // U+0140
    "Oo..RrRrRrSsSsSs" // U+0150
    "SsTtTtTtUuUuUuUu" // U+0160
    "UuUuWwYyYZzZzZz." // U+0170
    "bBBb...Cc.DDd..." // U+0180
    ".FfG...IKkl..NnO" // U+0190
    "Oo..Pp.....tTtTU" // U+01A0
    "u.VYyZz........." // U+01B0
    ".............AaI" // U+01C0
    "iOoUuUuUuUuUu.Aa" // U+01D0
    "Aa..GgGgKkOoOo.." // U+01E0
    "j...Gg..NnAa..Oo" // U+01F0
    "AaAaEeEeIiIiOoOo" // U+0200
    "RrRrUuUuSsTt..Hh" // U+0210
    "Nd..ZzAaEeOoOoOo" // U+0220
    "OoYylntj..ACcLTs" // U+0230
    "z..B..EeJj.qRrYy"; // U+0240
// clang-format on
static_assert(sizeof LatinExtendedAB == 0x150 + 1);

// The same for Latin Extended Additional (U+1E00..U+1EFF): Vietnamese, Welsh and the
// letters with marks below.
// clang-format off
constexpr char LatinExtendedAdditional[] =
    "AaBbBbBbCcDdDdDd" // U+1E00
    "DdDdEeEeEeEeEeFf" // U+1E10
    "GgHhHhHhHhHhIiIi" // U+1E20
    "KkKkKkLlLlLlLlMm" // U+1E30
    "MmMmNnNnNnNnOoOo" // U+1E40
    "OoOoPpPpRrRrRrRr" // U+1E50
    "SsSsSsSsSsTtTtTt" // U+1E60
    "TtUuUuUuUuUuVvVv" // U+1E70
    "WwWwWwWwWwXxXxYy" // U+1E80
    "ZzZzZzhtwya....." // U+1E90
    "AaAaAaAaAaAaAaAa" // U+1EA0
    "AaAaAaAaEeEeEeEe" // U+1EB0
    "EeEeEeEeIiIiOoOo" // U+1EC0
    "OoOoOoOoOoOoOoOo" // U+1ED0
    "OoOoUuUuUuUuUuUu" // U+1EE0
    "UuYyYyYyYy....Yy"; // U+1EF0
// clang-format on
static_assert(sizeof LatinExtendedAdditional == 0x100 + 1);

// Where Windows fits a letter to a letter of 1252 beyond ASCII that looks the same.
struct Fit {
    char32_t Character;
    unsigned char Byte;
};
constexpr Fit LookAlikes[] = {{0x0110, 0xD0}, {0x0189, 0xD0}, {0x0191, 0x83}}; // Đ, Ɖ: Ð; Ƒ: ƒ

// A table's plain letter, or '?' where it has none.
int PlainLetter(const char* table, size_t index) {
    return table[index] == '.' ? '?' : table[index];
}

constexpr char32_t Unreadable = 0xFFFD;

// The next character of a UTF-8 text, from *at on, which moves past it. An ill-formed
// sequence yields Unreadable and moves past its longest start that could have been
// well-formed, as Unicode advises: no overlong forms, surrogates or values past U+10FFFF.
char32_t NextCharacter(std::string_view text, size_t* at) {
    unsigned char lead = static_cast<unsigned char>(text[(*at)++]);
    if (lead < 0x80) {
        return lead;
    }
    int tail = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF; // where the second byte may lie
    if (lead >= 0xC2 && lead <= 0xDF) {
        tail = 1;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        tail = 2;
        c = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        tail = 3;
        c = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return Unreadable;
    }
    for (int i = 0; i < tail; ++i) {
        if (*at >= text.size()) {
            return Unreadable;
        }
        unsigned char next = static_cast<unsigned char>(text[*at]);
        if (next < low || next > high) {
            return Unreadable;
        }
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (next & 0x3Fu);
        ++*at;
    }
    return c;
}

void AppendUtf8(std::string* out, char32_t c) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // Every character of 1252 lies in the Basic Multilingual Plane.
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

int Windows1252FromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (High[i] == c) {
            return 0x80 + i;
        }
    }
    for (const Fit& fit : LookAlikes) {
        if (fit.Character == c) {
            return fit.Byte;
        }
    }
    if (c >= 0x100 && c < 0x250) {
        return PlainLetter(LatinExtendedAB, c - 0x100);
    }
    if (c >= 0x1E00 && c < 0x1F00) {
        return PlainLetter(LatinExtendedAdditional, c - 0x1E00);
    }
    if (c >= 0x300 && c < 0x370) {
        return NoWindows1252Byte;
    }
    // The full-width forms of ASCII, as East Asian keyboards type them.
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return static_cast<int>(c - 0xFF01 + 0x21);
    }
    return '?';
}

char32_t Windows1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : byte;
}

size_t Utf8ToWindows1252(std::string_view text, char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    size_t length = 0;
    size_t at = 0;
    while (at < text.size() && length + 1 < capacity) {
        char32_t c = NextCharacter(text, &at);
        if (c == 0) {
            break;
        }
        int byte = Windows1252FromUnicode(c);
        if (byte != NoWindows1252Byte) {
            out[length++] = static_cast<char>(byte);
        }
    }
    out[length] = '\0';
    return length;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char byte : text) {
        AppendUtf8(&result, Windows1252ToUnicode(static_cast<unsigned char>(byte)));
    }
    return result;
}
