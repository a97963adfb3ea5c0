// Tests of the executable's folder, the path limit, the shell's targets and the name cut.
#include <gtest/gtest.h>

#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_test_support.h"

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
    ASSERT_GT(n, folder.size());
    std::string name(path + folder.size(), path + n);
    EXPECT_EQ(name.find('\\'), std::string::npos);
    EXPECT_TRUE(FileExists(folder + name));
}

TEST(PathFits, RefusesWhatAnAnsiPathCannotHold) {
    EXPECT_TRUE(PathFits(std::string(MAX_PATH - 1, 'a')));
    EXPECT_FALSE(PathFits(std::string(MAX_PATH, 'a')));
    EXPECT_FALSE(PathFits(std::string("C:\\a\0b", 6)));
}

TEST(ShellTargetAllowed, OpensWebAddressesAndPagesOnly) {
    struct Case {
        const char* Target;
        bool Allowed;
    };
    const Case cases[] = {
        {"https://quenmire.example.org/", true},
        {"HTTP://example.org", true},
        {"C:\\Games\\Fox\\help.html", true},
        {"C:\\Games\\Fox\\HELP.HTM", true},
        {"C:\\Windows\\system32\\cmd.exe", false},
        {"C:\\Games\\Fox\\help.html.bat", false},
        {"file:///C:/x.exe", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellTargetAllowed(c.Target), c.Allowed) << c.Target;
    }
    EXPECT_FALSE(ShellTargetAllowed(std::string("https://a\0.exe", 14)));
}

TEST(CopyCutBetweenCharacters, KeepsAtMostCapacityLessOneBytes) {
    char name[63];
    CopyCutBetweenCharacters(std::string(70, 'n'), name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(62, 'n'));
    CopyCutBetweenCharacters("Ann", name, sizeof name);
    EXPECT_STREQ(name, "Ann");
    CopyCutBetweenCharacters("", name, sizeof name);
    EXPECT_STREQ(name, "");
    char one[1] = {'x'};
    CopyCutBetweenCharacters("Ann", one, sizeof one);
    EXPECT_EQ(one[0], '\0');
}
