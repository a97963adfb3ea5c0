// Faults on the real Qt layer: files handed to the desktop byte for byte, the lock's places,
// a program in a folder too deep for the kernel to name, and pictures that do not decode.
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "results/results_file.h"
#include "results/results_file_internal.h"
#include "results/top10.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "rules/probe.h"
#include "shell/commands.h"
#include "shell/commands_internal.h"
#include "shell/end_of_game.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/web_address.h"
#include "skin/painter.h"
#include "skin/painter_internal.h"
#include "tests/scratch_folder.h"

namespace fs = std::filesystem;

// The built-in pictures go while a test runs the program over a bundle of its own.
void DropBuiltInArt() {
    Q_CLEANUP_RESOURCE(quenmire);
}
void RestoreBuiltInArt() {
    Q_INIT_RESOURCE(quenmire);
}

namespace {

constexpr char ReportVariable[] = "QUENMIRE_FOLDER_REPORT";
constexpr char ProgramName[] = "qt_faults_test";

// Started again by the deep-folder test below, this program only writes down the folder
// it finds itself in, and whether that folder holds this very program, and ends.
const bool ReportOnly = [] {
    const char* out = std::getenv(ReportVariable);
    if (out == nullptr) {
        return false;
    }
    std::string folder = ExecutableFolder();
    struct stat named {};
    struct stat running {};
    bool same = ::stat((folder + ProgramName).c_str(), &named) == 0 &&
                ::stat("/proc/self/exe", &running) == 0 && named.st_ino == running.st_ino &&
                named.st_dev == running.st_dev;
    std::ofstream(out) << folder << '\n' << (same ? "same" : "other") << '\n';
    std::_Exit(0);
}();

// A chain of folders of 200-character names below base, made one step at a time (no path
// past PATH_MAX is ever handed to the kernel). Returns the relative path and leaves the
// innermost folder open in *last.
std::string MakeDeepFolders(int base, int steps, int* last) {
    const std::string name(200, 'd');
    std::string relative;
    int at = ::dup(base);
    for (int i = 0; i < steps; ++i) {
        ::mkdirat(at, name.c_str(), 0755);
        int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
        relative += name + "/";
    }
    *last = at;
    return relative;
}

// Empties folder however deep it goes, one step at a time.
void EmptyFolder(int folder) {
    DIR* entries = ::fdopendir(::dup(folder));
    if (entries == nullptr) {
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.push_back(entry->d_name);
        }
    }
    ::closedir(entries);
    for (const std::string& name : names) {
        int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (inner >= 0) {
            EmptyFolder(inner);
            ::close(inner);
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

// The folder's own path without a length limit.
std::string PathOf(int folder) {
    int saved = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path;
    if (::fchdir(folder) == 0) {
        char* here = ::getcwd(nullptr, 0);
        path = here != nullptr ? here : "";
        std::free(here);
    }
    if (saved >= 0) {
        EXPECT_EQ(::fchdir(saved), 0);
        ::close(saved);
    }
    return path;
}

// ---------------------------------------------------------------------------------------
// Files handed to the desktop.
// ---------------------------------------------------------------------------------------

} // namespace

// Takes the desktop's place for the URL schemes it is registered for.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    std::vector<QUrl> Seen;
  public slots:
    void Open(const QUrl& url) { Seen.push_back(url); }
};

namespace {

struct CaughtUrls {
    UrlCatcher Catcher;
    CaughtUrls() {
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &Catcher, "Open");
        }
    }
    ~CaughtUrls() {
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
};

// The bytes of the file a file URL names.
std::string FileOf(const QUrl& url) {
    QByteArray encoded = url.toEncoded();
    if (url.scheme() != QLatin1String("file") || !encoded.startsWith("file://")) {
        return "(not a file URL: " + encoded.toStdString() + ")";
    }
    return QByteArray::fromPercentEncoding(encoded.mid(7)).toStdString();
}

TEST(OpenHelpPage, TheFileReachesTheDesktopByteForByte) {
    const std::string deep = "/tmp/" + std::string(5000, 'x') + "/help.html";
    const char* files[] = {"/games/quen mire/help.html",
                           "/home/\xc3\x9cml\xc3\xa4ut \xe6\xb8\xb8\xe6\x88\x8f/help.html",
                           "/home/q\"uo'te`s/help.html",
                           "/home/$(touch pwned);rm -rf x&&|y>z/help.html",
                           "/home/#hash%25per%cent?query=1/help.html",
                           "/home/https://example.org/help.html",
                           "/home/\xe9t\xe9 latin-1 \xff/help.html",
                           "/home/tab\tnew\nline/help.html",
                           deep.c_str()};
    for (const char* file : files) {
        SCOPED_TRACE(std::string(file).substr(0, 80));
        CaughtUrls caught;
        OpenHelpPage(file);
        ASSERT_EQ(caught.Catcher.Seen.size(), 1u);
        EXPECT_EQ(FileOf(caught.Catcher.Seen[0]), file);
    }
}

// The layer is given only what the core's rule accepts, and hands it on unchanged.
TEST(OpenWebAddress, AnAcceptedAddressGoesAsItStands) {
    const std::string addresses[] = {WebAddressToOpen(WebAddress),
                                     WebAddressToOpen("www.example.org"),
                                     WebAddressToOpen("HTTP://Example.ORG:8080/a/b?c=d&e=%2F#f"),
                                     WebAddressToOpen("https://[2001:db8::1]/~me/(x);y,z=!$*+'@:")};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_FALSE(address.empty());
        CaughtUrls caught;
        OpenWebAddress(address);
        ASSERT_EQ(caught.Catcher.Seen.size(), 1u);
        EXPECT_EQ(caught.Catcher.Seen[0].toEncoded().toStdString(), address);
    }
}

// A relative name is made absolute against the current folder, however long its path.
TEST(OpenHelpPage, ARelativeFileIsTheOneInTheCurrentFolder) {
    QTemporaryDir base;
    int baseFolder = ::open(base.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(baseFolder, 0);
    int deepFolder = -1;
    MakeDeepFolders(baseFolder, 26, &deepFolder);
    ASSERT_GE(deepFolder, 0);
    int saved = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int folder : {baseFolder, deepFolder}) {
        std::string path = PathOf(folder);
        SCOPED_TRACE(path.size());
        ASSERT_EQ(::fchdir(folder), 0);
        // A name that looks like an address is still a file.
        const std::pair<const char*, const char*> names[] = {{"help.html", "help.html"},
                                                             {"./help.html", "help.html"},
                                                             {"././help.html", "help.html"},
                                                             {"https:help.html", "https:help.html"},
                                                             {"a:b/help.html", "a:b/help.html"}};
        for (const auto& [name, file] : names) {
            CaughtUrls caught;
            OpenHelpPage(name);
            ASSERT_EQ(caught.Catcher.Seen.size(), 1u) << name;
            EXPECT_EQ(FileOf(caught.Catcher.Seen[0]), path + "/" + file) << name;
        }
    }
    ASSERT_EQ(::fchdir(saved), 0);
    ::close(saved);
    ::close(deepFolder);
    EmptyFolder(baseFolder);
    ::close(baseFolder);
}

// ---------------------------------------------------------------------------------------
// The instance lock's places.
// ---------------------------------------------------------------------------------------

bool LockedByOther(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        found.push_back(entry.path());
    }
    return found;
}

// What stands in a place of the lock, read without following a link, so a test sees any
// change made to it or through it.
std::string Look(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "missing";
    }
    std::string seen = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " " +
                       std::to_string(info.st_mtim.tv_sec) + "." +
                       std::to_string(info.st_mtim.tv_nsec);
    if (S_ISLNK(info.st_mode)) {
        return seen + " -> " + fs::read_symlink(path).string();
    }
    if (S_ISREG(info.st_mode)) {
        std::ifstream file(path, std::ios::binary);
        return seen + " " + std::string(std::istreambuf_iterator<char>(file), {});
    }
    if (S_ISDIR(info.st_mode)) {
        for (const fs::path& entry : Entries(path)) {
            seen += " [" + Look(entry) + "]";
        }
    }
    return seen;
}

// Something in a place of the lock that this user does not own alone: another user made
// it, or could have, or could change it. Path is the folder or file the game names.
struct Planted {
    const char* Name;
    void (*Make)(const LockPlaces& places, const fs::path& elsewhere);
    fs::path (*Path)(const LockPlaces& places);
    bool NeedsRoot;
};

fs::path HomeFolder(const LockPlaces& places) {
    return places.HomeLock();
}
fs::path HomeFile(const LockPlaces& places) {
    return places.HomeLock() / LockFileName;
}
fs::path RuntimeFile(const LockPlaces& places) {
    return places.Runtime() / LockFileName;
}

// The folders up to the lock's, as the game would make them, and the lock's own as given.
void HomeFolderAs(const LockPlaces& places, mode_t mode) {
    fs::create_directories(places.HomeLock());
    ::chmod(places.HomeLock().c_str(), mode);
}
void TheirOwn(const fs::path& path) {
    EXPECT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
}
void FileWith(const fs::path& path, mode_t mode) {
    std::ofstream(path) << "theirs";
    ::chmod(path.c_str(), mode);
}

const Planted PlantedLocks[] = {
    {"a link in place of the home lock folder",
     [](const LockPlaces& places, const fs::path& elsewhere) {
         fs::create_directories(places.HomeLock().parent_path());
         fs::create_directory_symlink(elsewhere, places.HomeLock());
     },
     HomeFolder, false},
    {"a link to nowhere in place of the home lock folder",
     [](const LockPlaces& places, const fs::path& elsewhere) {
         fs::create_directories(places.HomeLock().parent_path());
         fs::create_directory_symlink(elsewhere / "missing", places.HomeLock());
     },
     HomeFolder, false},
    {"a home lock folder everyone can write into",
     [](const LockPlaces& places, const fs::path&) { HomeFolderAs(places, 01777); }, HomeFolder,
     false},
    {"a home lock folder the group can write into",
     [](const LockPlaces& places, const fs::path&) { HomeFolderAs(places, 0770); }, HomeFolder,
     false},
    {"a file in place of the home lock folder",
     [](const LockPlaces& places, const fs::path&) {
         fs::create_directories(places.HomeLock().parent_path());
         FileWith(places.HomeLock(), 0600);
     },
     HomeFolder, false},
    {"another user's home lock folder",
     [](const LockPlaces& places, const fs::path&) {
         HomeFolderAs(places, 0755);
         TheirOwn(places.HomeLock());
     },
     HomeFolder, true},
    {"a link in place of the home lock file",
     [](const LockPlaces& places, const fs::path& elsewhere) {
         HomeFolderAs(places, 0700);
         FileWith(elsewhere / "target", 0666);
         fs::create_symlink(elsewhere / "target", HomeFile(places));
     },
     HomeFile, false},
    {"a link to nowhere in place of the home lock file",
     [](const LockPlaces& places, const fs::path& elsewhere) {
         HomeFolderAs(places, 0700);
         fs::create_symlink(elsewhere / "target", HomeFile(places));
     },
     HomeFile, false},
    {"a folder in place of the home lock file",
     [](const LockPlaces& places, const fs::path&) {
         HomeFolderAs(places, 0700);
         fs::create_directory(HomeFile(places));
     },
     HomeFile, false},
    {"a home lock file others can write",
     [](const LockPlaces& places, const fs::path&) {
         HomeFolderAs(places, 0700);
         FileWith(HomeFile(places), 0622);
     },
     HomeFile, false},
    {"another user's home lock file",
     [](const LockPlaces& places, const fs::path&) {
         HomeFolderAs(places, 0700);
         FileWith(HomeFile(places), 0644);
         TheirOwn(HomeFile(places));
     },
     HomeFile, true},
    {"a link in place of the runtime lock file",
     [](const LockPlaces& places, const fs::path& elsewhere) {
         places.MakeRuntime();
         FileWith(elsewhere / "target", 0666);
         fs::create_symlink(elsewhere / "target", RuntimeFile(places));
     },
     RuntimeFile, false},
    {"another user's runtime lock file",
     [](const LockPlaces& places, const fs::path&) {
         places.MakeRuntime();
         FileWith(RuntimeFile(places), 0600);
         TheirOwn(RuntimeFile(places));
     },
     RuntimeFile, true},
};

TEST(InstanceLockPlace, ALockThatIsNotThisUsersAloneStopsTheGameWithOneLineNamingIt) {
    for (const Planted& item : PlantedLocks) {
        SCOPED_TRACE(item.Name);
        if (item.NeedsRoot && ::geteuid() != 0) {
            continue; // giving a file away needs root
        }
        for (bool withRuntime : {false, true}) {
            SCOPED_TRACE(withRuntime ? "with a runtime folder" : "without a runtime folder");
            LockPlaces places;
            QTemporaryDir elsewhere;
            fs::path elsewherePath(elsewhere.path().toStdString());
            item.Make(places, elsewherePath);
            if (withRuntime) {
                places.MakeRuntime();
            }
            fs::path planted = item.Path(places);
            const std::string kind = planted == HomeFolder(places) ? "folder" : "file";
            const std::string before = Look(planted);
            const std::string elsewhereBefore = Look(elsewherePath);
            // Every start says so: the lock is never skipped.
            for (int start = 0; start < 2; ++start) {
                ::testing::internal::CaptureStderr();
                EXPECT_EQ(places.Acquire(), InstanceCannotStart);
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          "Quenmire cannot start: its lock " + kind + " " + planted.string() +
                              " is not yours alone (another user made it, it is a link, or "
                              "others can write to it); remove it and start again.\n");
            }
            EXPECT_EQ(Look(planted), before) << "changed or written through";
            EXPECT_EQ(Look(elsewherePath), elsewhereBefore) << "written through";
            // Nothing stays held that a later start, the planted thing removed, would meet.
            fs::path runtimeFile = RuntimeFile(places);
            if (planted != runtimeFile && fs::exists(runtimeFile)) {
                EXPECT_FALSE(LockedByOther(runtimeFile));
            }
        }
    }
}

// A copy killed outright leaves its lock files behind, but not its lock; a copy made by
// fork that took the lock keeps it while it runs.
TEST(InstanceLockPlace, ACopyThatWasKilledNeverBlocksTheNextStart) {
    for (bool withRuntime : {true, false}) {
        SCOPED_TRACE(withRuntime ? "with a runtime folder" : "without a runtime folder");
        LockPlaces places;
        if (withRuntime) {
            places.MakeRuntime();
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        if (child == 0) {
            char held = places.Acquire() == InstanceLockTaken ? 'y' : 'n';
            ssize_t ignored = ::write(ready[1], &held, 1);
            (void)ignored;
            ::pause();
            std::_Exit(0);
        }
        ASSERT_GT(child, 0);
        char held = 0;
        ASSERT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(held, 'y');
        fs::path file = HomeFile(places);
        EXPECT_EQ(places.Acquire(), InstanceAlreadyRunning)
            << "the running copy did not keep others out";
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(fs::exists(RuntimeFile(places)), withRuntime);
        EXPECT_EQ(places.Acquire(), InstanceLockTaken);
        EXPECT_TRUE(LockedByOther(file));
        ReleaseInstanceLock();
    }
}

// ---------------------------------------------------------------------------------------
// A program in a folder whose path is longer than the kernel can name.
// ---------------------------------------------------------------------------------------

bool CopyFile(const char* from, int folder, const char* name) {
    int in = ::open(from, O_RDONLY | O_CLOEXEC);
    int out = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    bool done = in >= 0 && out >= 0;
    char buffer[65536];
    for (ssize_t n; done && (n = ::read(in, buffer, sizeof buffer)) > 0;) {
        done = ::write(out, buffer, static_cast<size_t>(n)) == n;
    }
    ::close(in);
    ::close(out);
    return done;
}

// Runs the program at path (relative to the folder cwd) and returns its report.
std::string FolderReportOf(int cwd, const std::string& path, const std::string& reportFile) {
    ::unlink(reportFile.c_str());
    pid_t child = ::fork();
    if (child == 0) {
        ::setenv(ReportVariable, reportFile.c_str(), 1);
        if (::fchdir(cwd) == 0) {
            char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
            ::execv(path.c_str(), argv);
        }
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(reportFile);
    std::string folder;
    std::string same;
    std::getline(in, folder);
    std::getline(in, same);
    return folder + "|" + same;
}

TEST(ExecutableFolder, IsFoundForAProgramDeeperThanTheKernelCanName) {
    QTemporaryDir base;
    int baseFolder = ::open(base.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(baseFolder, 0);
    int middle = -1;
    std::string toMiddle = MakeDeepFolders(baseFolder, 13, &middle);
    int deep = -1;
    std::string middleToDeep = MakeDeepFolders(middle, 13, &deep);
    ASSERT_GE(deep, 0);
    ASSERT_GT(PathOf(deep).size(), 5000u);
    ASSERT_TRUE(CopyFile("/proc/self/exe", deep, ProgramName));
    ::mkdirat(baseFolder, "short", 0755);
    int shortFolder = ::openat(baseFolder, "short", O_RDONLY | O_DIRECTORY);
    ASSERT_TRUE(CopyFile("/proc/self/exe", shortFolder, ProgramName));
    const std::string report = base.path().toStdString() + "/report";
    const std::string shortPath = base.path().toStdString() + "/short/";

    struct Case {
        const char* What;
        int Cwd;
        std::string Path;
        std::string Folder;
    };
    const Case cases[] = {
        {"a short path: the absolute folder", baseFolder, shortPath + ProgramName, shortPath},
        {"from a folder half-way down", middle, "./" + middleToDeep + ProgramName,
         "./" + middleToDeep},
        {"the same without the leading ./", middle, middleToDeep + ProgramName,
         "./" + middleToDeep},
        {"from its own folder", deep, std::string("./") + ProgramName, "./"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(FolderReportOf(c.Cwd, c.Path, report), c.Folder + "|same");
    }
    for (int fd : {shortFolder, deep, middle}) {
        ::close(fd);
    }
    EmptyFolder(baseFolder);
    ::close(baseFolder);
}

// ---------------------------------------------------------------------------------------
// Pictures that do not decode.
// ---------------------------------------------------------------------------------------

struct Sheet {
    const char* Name;
    GamePicture Id;
};
const Sheet Sheets[] = {{"skin", SkinPicture},
                        {"cells", CellSheetPicture},
                        {"buttons", ButtonSheetPicture},
                        {"digits", DigitSheetPicture}};

struct BadPicture {
    const char* Name;
    Size Decoded; // what the loader makes of it; 0 x 0 when it fails
};
// The truncated file is the skin's header and palette with one row of pixels: it decodes
// at the skin's size, which is the wrong size for any sheet but the skin.
const BadPicture BadPictures[] = {{"garbage", {0, 0}}, {"truncated", {362, 427}}, {"tiny", {1, 1}}};

// Closes the window from inside the message loop, as a click on the close box does, and
// expects the loop to end with 0.
void CloseFromTheLoop() {
    QTimer::singleShot(0, [] { CloseMainWindow(); });
    EXPECT_EQ(RunMessageLoop(), 0);
}

// What the layer's loader makes of the picture with id, as a size (0 x 0: it failed).
QSize Decoded(GamePicture id) {
    CoreImage image{0, 0, nullptr};
    bool loaded = LoadPicture(id, &image);
    QSize size = loaded ? QSize(image.Width, image.Height) : QSize(0, 0);
    FreeCoreImage(&image);
    return size;
}

// Plays on a window that shows what it can: a probe counts, the cells animate, a paint
// goes through the back buffer, and closing ends the loop with 0.
void PlayAndClose(bool windowUsable) {
    QWidget* window = MainWindowWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Game.FoxesLeft, Game.Level);
    EXPECT_EQ(Game.CellTimerRunning, 1);
    QPoint cell(BoardRect.Left + 4 * CellPitchX + 16, BoardRect.Top + 6 * CellPitchY + 15);
    if (windowUsable) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The game asks the system where the pointer is, so it goes there first.
        QCursor::setPos(window->mapToGlobal(cell));
        QTest::mouseClick(window, Qt::LeftButton, {}, cell);
    } else {
        // Nothing of the window can be seen or clicked; the game goes on underneath.
        ProbeCell(4, 6);
    }
    EXPECT_STREQ(Game.MovesText, "1");
    EXPECT_TRUE(WaitUntil([] { return Game.Board[4][6].Frame == FrameDone; }))
        << "the cells do not animate";
    QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.size(), window->size());
    CloseFromTheLoop();
}

TEST(BadPictures, TheProgramStartsPlaysAndShowsWhatItCan) {
    for (const BadPicture& bad : BadPictures) {
        for (const Sheet& sheet : Sheets) {
            SCOPED_TRACE(std::string(sheet.Name) + " " + bad.Name);
            QString bundle = QString::fromLatin1(QUENMIRE_FAULT_ART "/%1-%2.rcc")
                                 .arg(QLatin1String(sheet.Name), QLatin1String(bad.Name));
            DropBuiltInArt();
            ASSERT_TRUE(QResource::registerResource(bundle));
            EXPECT_EQ(Decoded(sheet.Id), QSize(bad.Decoded.Width, bad.Decoded.Height));
            for (const Sheet& other : Sheets) {
                if (other.Id != sheet.Id) {
                    EXPECT_FALSE(Decoded(other.Id).isEmpty()) << other.Name;
                }
            }
            {
                RunningProgram program;
                bool skin = sheet.Id == SkinPicture;
                Size expected = skin ? bad.Decoded : WindowSize;
                if (expected.Width > 0) {
                    ASSERT_NE(MainWindowWidget(), nullptr);
                    EXPECT_EQ(MainWindowWidget()->size(), QSize(expected.Width, expected.Height));
                }
                EXPECT_EQ(BackBuffer.Pixels != nullptr, expected.Width > 0);
                // A window too small to hold the board cannot be clicked on it.
                PlayAndClose(expected.Width >= BoardRect.Right &&
                             expected.Height >= BoardRect.Bottom);
            }
            QResource::unregisterResource(bundle);
            RestoreBuiltInArt();
        }
    }
    EXPECT_EQ(Decoded(SkinPicture), QSize(WindowSize.Width, WindowSize.Height));
}

// A skin that is all key colour gives the window an empty shape: like a window with an empty
// region on Windows it shows nothing and takes no click, and the game goes on underneath.
TEST(BadPictures, AnAllKeySkinShowsNothingOfTheWindow) {
    QString bundle = QString::fromLatin1(QUENMIRE_FAULT_ART "/skin-all-key.rcc");
    DropBuiltInArt();
    ASSERT_TRUE(QResource::registerResource(bundle));
    {
        RunningProgram program;
        QWidget* window = MainWindowWidget();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), QSize(WindowSize.Width, WindowSize.Height));
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->mask().isEmpty()) << "no mask: the whole rectangle shows";
        EXPECT_TRUE(window->mask().intersected(window->rect()).isEmpty());
        PlayAndClose(false);
    }
    QResource::unregisterResource(bundle);
    RestoreBuiltInArt();
}

// ---------------------------------------------------------------------------------------
// The font file.
// ---------------------------------------------------------------------------------------

const std::string GameFontFile = std::string(QUENMIRE_SOURCE_DIR) + "/resources/WILLROGE.ttf";

bool CopyFileTo(const std::string& from, const std::string& to) {
    std::error_code failed;
    return fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::overwrite_existing,
                         failed);
}

std::string GameFontFamily() {
    return QFontInfo(LayerFont(GameFont)).family().toStdString();
}

// The path goes to the kernel byte for byte, so the face is found in any folder.
TEST(FontFile, IsFoundInAFolderWhateverBytesItsNameHolds) {
    const char* names[] = {"plain", "\xe9t\xe9 latin-1 \xff", "\xc3( cut \xe2\x82",
                           "Gr\xc3\xbc\xc3\x9f \xe6\xb8\xb8\xe6\x88\x8f", "q\"uo'te`s $(x) %41 #?"};
    // Removed byte for byte: Qt's own temporary folder cannot take away a name it cannot
    // decode.
    ScratchFolder base("fonts");
    ASSERT_TRUE(base.Made());
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string folder = base.Path().string() + "/" + name;
        ASSERT_TRUE(fs::create_directory(fs::path(folder)));
        std::string path = folder + "/WILLROGE.ttf";
        ASSERT_TRUE(CopyFileTo(GameFontFile, path));
        LoadFonts(path);
        EXPECT_EQ(GameFontFamily(), "WILLROGE");
        ReleaseFonts(path);
        EXPECT_NE(GameFontFamily(), "WILLROGE");
    }
}

// Whatever stands in the font file's place, the program goes on with the fallback faces,
// each with a cell of 18 pixels or as near below it as they allow; nothing blocks.
TEST(FontFile, AnythingButAFontFallsBackQuietly) {
    struct Case {
        const char* What;
        void (*Make)(const std::string& path);
    };
    const Case cases[] = {
        {"not a font", [](const std::string& p) { std::ofstream(p) << "this is not a font"; }},
        {"empty", [](const std::string& p) { std::ofstream{p}; }},
        {"missing", [](const std::string&) {}},
        {"a folder", [](const std::string& p) { fs::create_directory(fs::path(p)); }},
        {"a FIFO nobody writes to", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link to an endless device",
         [](const std::string& p) { fs::create_symlink("/dev/zero", fs::path(p)); }},
        {"the font followed by far too much",
         [](const std::string& p) {
             CopyFileTo(GameFontFile, p);
             fs::resize_file(fs::path(p), std::uintmax_t{33} << 20); // sparse
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir folder;
        std::string path = folder.path().toStdString() + "/WILLROGE.ttf";
        c.Make(path);
        LoadFonts(path);
        EXPECT_NE(GameFontFamily(), "WILLROGE");
        for (FontId id : {GameFont, AboutFont}) {
            int cell = QFontMetrics(LayerFont(id)).height();
            EXPECT_TRUE(cell >= 16 && cell <= 18) << "font " << id << ": " << cell;
        }
        EXPECT_TRUE(LayerFont(AboutFont).bold());
        ReleaseFonts(path);
    }
}

// ---------------------------------------------------------------------------------------
// Rows read from a file as they stand, on the real Top 10 dialog.
// ---------------------------------------------------------------------------------------

void PutName(ResultEntry& row, const std::string& bytes, int32_t moves) {
    std::memset(row.Name, 0, sizeof row.Name);
    std::memcpy(row.Name, bytes.data(), std::min(bytes.size(), sizeof row.Name));
    row.Moves = moves;
}

TEST(HostileRows, TheTop10DialogShowsThemAndCloses) {
    RunningProgram program;
    ResetResults();
    ResultEntry* table = ResultsTable.Rows[HighestLevel - LowestLevel];
    PutName(table[0], std::string(65, 'W'), INT32_MIN); // no terminator in the field
    PutName(table[1], std::string("\x01\x07\b\t\n\r\x1b[2J\x7f", 12), -5);
    PutName(table[2], "\xff\xfe\xc3(\xe2\x82\xa1\xed\xa0\x80\xf4\x90\x80\x80", 0);
    PutName(table[3], "%s%n%x&&&", 40);
    std::string cut;
    while (cut.size() < 65) {
        cut += "\xe6\xb8\xb8"; // three bytes a character: the field ends inside one
    }
    PutName(table[4], cut, INT32_MAX);
    Game.Level = HighestLevel;
    bool shown = false;
    QImage picture;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && modal->windowTitle() == "Top 10") {
            poll.stop();
            shown = true;
            picture = modal->grab().toImage();
            modal->close();
        }
    });
    poll.start(5);
    ShowTop10();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(picture.isNull());
    CloseFromTheLoop();
}

} // namespace

#include "qt_faults_test.moc"
