// Tests of the Windows-1252 conversion that the Linux and web layers store names with.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/posix/windows_1252.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The text as the name dialog stores it: at most 62 bytes and a terminator, in a buffer
// with guard bytes behind it that must stay untouched.
std::string Stored(std::string_view utf8) {
    char buffer[63 + 8];
    std::memset(buffer, '#', sizeof buffer);
    size_t length = Utf8ToWindows1252(utf8, buffer, 63);
    EXPECT_EQ(std::strlen(buffer), length);
    EXPECT_EQ(std::string(buffer + 63, 8), std::string(8, '#')) << "written past the buffer";
    return std::string(buffer, length);
}

TEST(Windows1252, EveryByteFrom0x80To0x9FReadsAsWindowsReadsIt) {
    // Written out from the code page's chart, the five undefined bytes as C1 controls.
    const char* expected[32] = {"€",      "\u0081", "‚", "ƒ", "„", "…",      "†", "‡",
                                "ˆ",      "‰",      "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
                                "\u0090", "‘",      "’", "“", "”", "•",      "–", "—",
                                "˜",      "™",      "š", "›", "œ", "\u009D", "ž", "Ÿ"};
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        SCOPED_TRACE(byte);
        std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(Windows1252ToUtf8(one), expected[byte - 0x80]);
        EXPECT_EQ(Stored(expected[byte - 0x80]), one); // and back to the same byte
    }
}

TEST(Windows1252, EveryByteReadsAsOneCharacterAndIsStoredAsItself) {
    for (int byte = 1; byte < 0x100; ++byte) {
        SCOPED_TRACE(byte);
        std::string one(1, static_cast<char>(byte));
        char32_t c = Windows1252ToUnicode(static_cast<unsigned char>(byte));
        if (byte < 0x80 || byte >= 0xA0) {
            EXPECT_EQ(c, static_cast<char32_t>(byte)); // ASCII and Latin-1
        }
        EXPECT_EQ(Windows1252FromUnicode(c), byte);
        EXPECT_EQ(Stored(Windows1252ToUtf8(one)), one);
    }
}

TEST(Windows1252, StoredNamesAreReadBackWithoutGuessing) {
    const struct {
        const char* Bytes;
        const char* Shown;
    } cases[] = {
        {"Ann", "Ann"},
        {"Zo\xEB \xE6r\xF8 \x80"
         "5",
         "Zoë ærø €5"},
        // Bytes that also happen to be well-formed UTF-8 are still Windows-1252.
        {"M\xC3\xBCller", "MÃ¼ller"},
        {"\xE2\x80\x99", "â€™"},
        {"\xFF\xA0\xC0", "ÿ\u00A0À"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        EXPECT_EQ(Windows1252ToUtf8(c.Bytes), c.Shown);
    }
}

TEST(Windows1252, TypedNamesAreStoredAsWindows1252WithBestFitLetters) {
    const struct {
        const char* Typed;
        const char* Bytes;
    } cases[] = {
        // ASCII and Latin-1 as they are, the typographic characters of 0x80..0x9F exactly.
        {"Ann & Bo_1", "Ann & Bo_1"},
        {"Zoë ærø €5", "Zo\xEB \xE6r\xF8 \x80"
                       "5"},
        {"Åström ÿ ß", "\xC5str\xF6m \xFF \xDF"},
        {"“Nick” – O’Neil…™", "\x93Nick\x94 \x96 O\x92Neil\x85\x99"},
        {"Šťastný Žofie Œuvre", "\x8Atastn\xFD \x8E"
                                "ofie \x8Cuvre"},
        // Letters 1252 lacks become the letter they are built on, in their case.
        {"Łukasz Łódź", "Lukasz L\xF3"
                        "dz"},
        {"Ő ő Ű ű", "O o U u"},
        {"čćđ Č", "ccd C"},
        {"şţ ș ț", "st s t"},
        {"ĞğİıĦħŦŧ", "GgIiHhTt"},
        {"Ǎǎ Ǖ ȁ ƀ Ɨ", "Aa U a b I"},
        {"Nguyễn Thị Đức", "Nguyen Thi \xD0uc"}, // Windows fits Đ to the Ð it looks like
        {"ẁẃẅ", "www"},
        {"ＡＢＣ１２３！", "ABC123!"}, // full-width forms
        // A combining mark adds nothing to its letter.
        {"Zoe\xCC\x88", "Zoe"},
        // No plain letter: '?', one for each character.
        {"Жанна", "?????"},
        {"中文", "??"},
        {"ŋĸ ǆǅ", "?? ??"},         // no letter, or two of them
        {"→ ½ \u0085", "? \xBD ?"}, // a C1 control other than the five 1252 keeps
        {"🦊 fox", "? fox"},
        {"a😀b𝄞c", "a?b?c"},
        // Ill-formed UTF-8: one '?' for each maximal run that could not be completed.
        {"a\xC3", "a?"},
        {"\xE2\x82z", "?z"},
        {"\xF0\x9F\x98", "?"},
        {"\xC0\xAF", "??"},           // an overlong form
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"\x80\xBF", "??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(Stored(c.Typed), c.Bytes);
    }
}

TEST(Windows1252, LongNamesAreCutTo62CharactersWithoutSplittingAny) {
    std::string accented;
    for (int i = 0; i < 70; ++i) {
        accented += i % 2 == 0 ? "é" : "Ł";
    }
    std::string cutAccented;
    for (int i = 0; i < 62; ++i) {
        cutAccented += i % 2 == 0 ? "\xE9" : "L";
    }
    const struct {
        std::string Typed;
        std::string Bytes;
        const char* What;
    } cases[] = {
        {accented, cutAccented, "70 accented letters, 140 bytes of UTF-8"},
        {std::string(61, 'x') + "🦊yz", std::string(61, 'x') + "?", "an emoji as the 62nd"},
        {std::string(62, 'x') + "🦊", std::string(62, 'x'), "an emoji as the 63rd"},
        {std::string(61, 'x') + "e\xCC\x81z", std::string(61, 'x') + "e",
         "a letter and its mark as the 62nd"},
        {std::string(62, 'x'), std::string(62, 'x'), "exactly 62"},
        {std::string("ab\0cd", 5), "ab", "a U+0000 ends the name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Stored(c.Typed), c.Bytes);
    }
}

TEST(Windows1252, ABufferOfOneByteHoldsOnlyTheTerminator) {
    char out[2] = {'#', '#'};
    EXPECT_EQ(Utf8ToWindows1252("abc", out, 1), 0u);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], '#');
    EXPECT_EQ(Utf8ToWindows1252("abc", nullptr, 5), 0u);
    EXPECT_EQ(Utf8ToWindows1252("abc", out, 0), 0u);
    EXPECT_EQ(out[1], '#');
}

#ifdef _WIN32
// On the Windows build the system's own conversion is at hand: wherever it fits a character
// that 1252 lacks to something other than '?', this conversion gives the same byte or, for
// what is no letter (an arrow, a box line, a Greek letter that looks Latin), '?'; and
// every letter Windows fits, this fits too. A combining mark is left out here, as composed
// text never leaves one; Windows writes its spacing form.
TEST(Windows1252, LettersFitAsWindowsFitsThem) {
    int agreed = 0;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if ((c >= 0xD800 && c < 0xE000) || (c >= 0x300 && c < 0x370)) {
            continue;
        }
        wchar_t wide = static_cast<wchar_t>(c);
        char byte = 0;
        BOOL defaulted = FALSE;
        int n = WideCharToMultiByte(1252, 0, &wide, 1, &byte, 1, "?", &defaulted);
        ASSERT_EQ(n, 1) << std::hex << static_cast<uint32_t>(c);
        int windows = defaulted ? '?' : static_cast<unsigned char>(byte);
        int ours = Windows1252FromUnicode(c);
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c));
        if (windows == '?') {
            continue;
        }
        bool letter = std::isalpha(windows) || windows == 0x83 || windows == 0x8A ||
                      windows == 0x8C || windows == 0x8E || windows >= 0xC0;
        bool latin = c < 0x250 || (c >= 0x1E00 && c < 0x1F00) || (c >= 0xFF01 && c <= 0xFF5E);
        if (ours != '?' || (letter && latin)) {
            EXPECT_EQ(ours, windows);
            ++agreed;
        }
    }
    EXPECT_GT(agreed, 300); // the comparison ran over Windows' letters, not over nothing
}
#endif

} // namespace
