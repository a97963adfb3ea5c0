// Tests of the layer's Windows-1252 texts: typed names, stored bytes and drawn text come out
// the same whatever the system's ANSI code page (the suite also runs under code page 932).
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/win32_test_support.h"
#include "platform/win32/win32_text.h"

namespace {

TEST(Win32Text, TheRunIsUnderTheCodePageItWasStartedFor) {
    // Set by the run under another code page, so that it cannot pass under 1252 unnoticed.
    const char* expected = std::getenv("QUENMIRE_ANSI_CODE_PAGE");
    EXPECT_EQ(GetACP(), expected != nullptr ? std::strtoul(expected, nullptr, 10) : 1252u);
}

TEST(Win32Text, TypedTextIsStoredAsWindows1252WithWindowsBestFit) {
    const struct {
        const wchar_t* Typed;
        const char* Stored;
    } cases[] = {
        {L"Zoë ærø €5", "Zo\xEB \xE6r\xF8 \x80"
                        "5"},
        {L"Łukasz Łódź", "Lukasz L\xF3"
                         "dz"},
        {L"MÃ¼ller ‘’", "M\xC3\xBCller \x91\x92"},
        {L"Zoe\x0308", "Zo\xEB"}, // e and a combining diaeresis: ë
        {L"Жанна", "?????"},
        {L"\U0001F98A fox", "? fox"}, // one character beyond the BMP, one '?'
        {L"\xD800x", "?x"},           // a lone surrogate
        {L"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252FromWide(c.Typed), c.Stored) << c.Stored;
    }
}

TEST(Win32Text, EveryByteReadsAsItsWindows1252Character) {
    const wchar_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int byte = 1; byte < 0x100; ++byte) {
        char text[2] = {static_cast<char>(byte), '\0'};
        wchar_t expected =
            byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<wchar_t>(byte);
        std::wstring read = WideFromWindows1252(text);
        EXPECT_EQ(read, std::wstring(1, expected)) << byte;
        EXPECT_EQ(Windows1252FromWide(read), std::string(text)) << byte; // and back
    }
    EXPECT_EQ(WideFromWindows1252(""), L"");
    EXPECT_EQ(WideFromWindows1252(nullptr), L"");
}

// The pixels of text drawn in the game font, white on black.
std::vector<uint32_t> Drawn(const char* bytes, const wchar_t* wide) {
    Surface surface(200, 30);
    surface.Fill(0x000000);
    TextStyle style{GameFont, TextSingleLine, false, false, 0xFFFFFF, 0};
    if (bytes != nullptr) {
        DrawTextIn(surface.Paint(), Rect{0, 0, 200, 30}, bytes, style);
    } else {
        HGDIOBJ old = SelectObject(surface.Paint()->Dc, FontHandle(GameFont));
        SetBkMode(surface.Paint()->Dc, TRANSPARENT);
        SetTextColor(surface.Paint()->Dc, RGB(255, 255, 255));
        RECT box{0, 0, 200, 30};
        DrawTextW(surface.Paint()->Dc, wide, -1, &box, DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(surface.Paint()->Dc, old);
    }
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            pixels.push_back(surface.At(x, y));
        }
    }
    return pixels;
}

TEST(Win32Text, StoredBytesAreDrawnAsTheirWindows1252Characters) {
    LoadFonts("");
    // Their Windows-1252 characters, never those of the system's code page ("Łćř" in 1250).
    std::vector<uint32_t> drawn = Drawn("\xA3\xE6\xF8 \x80", nullptr);
    EXPECT_EQ(drawn, Drawn(nullptr, L"£æø €"));
    EXPECT_NE(drawn, Drawn(nullptr, L"")) << "nothing was drawn";
    ReleaseFonts("");
}

} // namespace
