// Tests of the executable's folder, the path limit and the name cut.
#include <gtest/gtest.h>

#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_test_support.h"

// The scan steps back from the end but stops at three characters, so "D:\Quenmire.exe" ends at n =
// 3 on the root's backslash and "C:\" is returned whole. "Quenmire.exe" also stops at 3, on an
// 'e', and gives "". The empty path must be caught before its last character is looked at.
TEST(FolderOfModulePath, CutsAfterTheLastBackslashAndKeepsADriveRoot) {
    struct Case {
        const char* Path;
        const char* Folder;
    };
    const Case cases[] = {
        {"D:\\Games\\Fox\\Quenmire.exe", "D:\\Games\\Fox\\"},
        {"D:\\Quenmire.exe", "D:\\"},
        {"C:\\", "C:\\"},
        {"\\\\server\\share\\Quenmire.exe", "\\\\server\\share\\"},
        {"D:\\Games\\", "D:\\Games\\"},
        {"Quenmire.exe", ""}, // no folder at all: the bare names are used
        {"Q", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderOfModulePath(c.Path), c.Folder) << c.Path;
    }
}

TEST(ExecutableFolder, IsTheFolderThatHoldsThisProgram) {
    std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The name below is built from two pointers into path, so the module path must be longer than
    // the folder or the range would run backwards. A failed call, which returns 0, stops here too.
    ASSERT_GT(n, folder.size());
    std::string name(path + folder.size(), path + n);
    EXPECT_EQ(name.find('\\'), std::string::npos);
    EXPECT_TRUE(FileExists(folder + name));
}

// The cases are those of Windows-1252, the code page of Wine's default locale.
class AnsiCodePage : public ::testing::Test {
  protected:
    // AnsiPathOf converts through CP_ACP, so the expected bytes, such as \xe9 for é, hold only
    // under this code page. A fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_EQ(GetACP(), 1252u) << "these cases are for Windows-1252"; }
};

TEST_F(AnsiCodePage, APathKeepsWhatTheCodePageHoldsAndMarksTheRest) {
    struct Case {
        const wchar_t* Wide;
        const char* Ansi;
        bool Exact;
    };
    // Each character must survive the trip to the code page and back. Ł may become L, but L is not
    // Ł, so it is marked '?', while ó comes back from \xf3 and stays. That literal is split after
    // \xf3 because the following d would be read as another hex digit. Half a pair is taken as one
    // unit, so the x after it is kept.
    const Case cases[] = {
        {L"C:\\Games\\Fox\\Quenmire.exe", "C:\\Games\\Fox\\Quenmire.exe", true},
        {L"D:\\Caf\u00e9\\", "D:\\Caf\xe9\\", true},
        {L"Z:\\\u0418\u0433\u0440\u044b\\Quenmire.exe", "Z:\\????\\Quenmire.exe", false},
        // Not "Lodz", as Windows' own conversion gives it: that names another folder.
        {L"Z:\\\u0141\u00f3d\u017a\\",
         "Z:\\?\xf3"
         "d?\\",
         false},
        {L"E:\\\U0001F98A\\", "E:\\?\\", false}, // one character, two code units
        {L"E:\\\xD800x", "E:\\?x", false},       // half a pair
        {L"", "", true},
    };
    for (const Case& c : cases) {
        AnsiPath path = AnsiPathOf(c.Wide);
        EXPECT_EQ(path.Text, c.Ansi) << c.Ansi;
        EXPECT_EQ(path.Exact, c.Exact) << c.Ansi;
    }
}

namespace {

int ShortFormsAsked = 0;
std::wstring EightDotThree(const std::wstring&) {
    ++ShortFormsAsked;
    return L"Z:\\GAMES\\____~DNL\\QUENMIRE.EXE";
}
// A volume that makes no short names hands the long path back.
std::wstring NoShortName(const std::wstring& path) {
    // The long path goes through AnsiPathOf a second time, is inexact again, and AnsiModulePath
    // falls back to the text with its '?'.
    ++ShortFormsAsked;
    return path;
}
std::wstring ShortFormFails(const std::wstring&) {
    ++ShortFormsAsked;
    return std::wstring();
}

} // namespace

TEST_F(AnsiCodePage, TheModulePathIsShortenedOnlyWhereTheCodePageLacksACharacter) {
    const wchar_t* cyrillic = L"Z:\\Games\\\u0418\u0433\u0440\u044b\\Quenmire.exe";
    struct Case {
        const char* Name;
        const wchar_t* Wide;
        ShortFormOf ShortForm;
        const char* Path; // what the ANSI calls are given
        // Zero for the path the code page holds, since AnsiModulePath returns before it calls
        // shortForm; one for the others, even when the short form is of no use.
        int Asked;        // short forms asked for
    };
    const Case cases[] = {
        {"the code page holds it: as it is", L"C:\\Games\\Caf\u00e9\\Quenmire.exe", EightDotThree,
         "C:\\Games\\Caf\xe9\\Quenmire.exe", 0},
        {"Cyrillic: the short form", cyrillic, EightDotThree, "Z:\\GAMES\\____~DNL\\QUENMIRE.EXE",
         1},
        {"a look-alike in the code page: the short form",
         L"Z:\\Games\\\u0141\u00f3d\u017a\\Quenmire.exe", EightDotThree,
         "Z:\\GAMES\\____~DNL\\QUENMIRE.EXE", 1},
        {"no short names on the volume: refused", cyrillic, NoShortName,
         "Z:\\Games\\????\\Quenmire.exe", 1},
        {"no short form at all: refused", cyrillic, ShortFormFails, "Z:\\Games\\????\\Quenmire.exe",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The count is shared by all cases, so it starts again for each.
        ShortFormsAsked = 0;
        std::string path = AnsiModulePath(c.Wide, c.ShortForm);
        EXPECT_EQ(path, c.Path);
        EXPECT_EQ(ShortFormsAsked, c.Asked);
        // The files beside it are used exactly when the path is the real one.
        std::string folder = FolderOfModulePath(path);
        bool real = path.find('?') == std::string::npos;
        for (const char* name : {"WILLROGE.ttf", "help.html", "foxres.dat"}) {
            EXPECT_EQ(PathFits(folder + name), real) << name;
        }
    }
}

using ShortPaths = TempFolder;

TEST_F(ShortPaths, ACyrillicFolderIsReachedByAnsiCallsThroughItsShortForm) {
    std::wstring folder = (folder_ / L"\u0418\u0433\u0440\u044b").wstring();
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring file = folder + L"\\foxres.dat";
    // The file has to exist before its short form can be asked for. CREATE_NEW fails on a file
    // already there, and the share mode of 0 means this handle must be closed before the file is
    // opened again below.
    HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);

    EXPECT_FALSE(AnsiPathOf(file).Exact);
    std::wstring shortened = ShortPathOf(file);
    ASSERT_FALSE(shortened.empty()) << "this system makes no short names";
    std::string path = AnsiModulePath(file, ShortPathOf);
    EXPECT_EQ(path, AnsiPathOf(shortened).Text);
    EXPECT_TRUE(AnsiPathOf(shortened).Exact);
    EXPECT_TRUE(PathFits(path));
    // The ANSI calls given the short form reach the very file.
    EXPECT_TRUE(FileExists(path));
    // OPEN_EXISTING creates nothing, so a path that led elsewhere would fail here instead of
    // leaving a new file behind.
    HANDLE opened = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(opened, "fox", 3, &written, nullptr);
    CloseHandle(opened);
    // The three bytes went in through the short ANSI path and are counted through the wide one,
    // which shows that both name the same file.
    EXPECT_EQ(std::filesystem::file_size(file), 3u);
    EXPECT_EQ(ShortPathOf(folder_.wstring() + L"\\missing"), L"");
}

TEST(PathFits, RefusesWhatAnAnsiPathCannotHold) {
    // MAX_PATH includes the closing zero, so 259 characters fit and 260 do not.
    EXPECT_TRUE(PathFits(std::string(MAX_PATH - 1, 'a')));
    EXPECT_FALSE(PathFits(std::string(MAX_PATH, 'a')));
    // The length of 6 keeps the zero byte inside the string; without it the text would end at
    // "C:\a" and the case would test nothing.
    EXPECT_FALSE(PathFits(std::string("C:\\a\0b", 6)));
    // '?' marks a character the code page lacks; no file name holds it, nor '*'.
    EXPECT_FALSE(PathFits("Z:\\????\\foxres.dat"));
    EXPECT_FALSE(PathFits("C:\\Games\\*\\foxres.dat"));
    EXPECT_TRUE(PathFits("\\\\?\\C:\\Games\\foxres.dat"));
    EXPECT_FALSE(PathFits("\\\\?\\C:\\G?mes\\foxres.dat"));
}

TEST(CopyCutToCapacity, KeepsAtMostCapacityLessOneBytes) {
    // With 63 bytes, 62 are left for the text and one for the closing zero.
    char name[63];
    CopyCutToCapacity(std::string(70, 'n'), name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(62, 'n'));
    CopyCutToCapacity(std::string(70, '\xE9'), name, sizeof name); // é, one byte each
    EXPECT_EQ(std::string(name), std::string(62, '\xE9'));
    CopyCutToCapacity(std::string("Ann\0Bo", 6), name, sizeof name);
    EXPECT_STREQ(name, "Ann");
    // The buffer was full of \xE9 before this copy, so a 'B' here could only have come from beyond
    // the zero byte in the source.
    EXPECT_NE(name[4], 'B'); // nothing from the zero byte on
    CopyCutToCapacity("Ann", name, sizeof name);
    EXPECT_STREQ(name, "Ann");
    CopyCutToCapacity("", name, sizeof name);
    EXPECT_STREQ(name, "");
    // A capacity of one has room for the closing zero alone, which must replace the 'x'.
    char one[1] = {'x'};
    CopyCutToCapacity("Ann", one, sizeof one);
    EXPECT_EQ(one[0], '\0');
}
