// Helpers of the Qt layer's tests: the program brought up in temporary folders, scoped
// environment variables, the layer's threads and ticks, and acting on a modal dialog once
// it is up.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "rules/game_state.h"
#include "shell/cell_timer.h"
#include "shell/main_window.h"
#include "shell/results_access.h"
#include "shell/show_changes.h"
#include "shell/startup.h"
#include "shell/startup_internal.h"

// Sets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : Name(name) {
        const char* old = std::getenv(name);
        HadOld = old != nullptr;
        Old = HadOld ? old : "";
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (HadOld) {
            ::setenv(Name, Old.c_str(), 1);
        } else {
            ::unsetenv(Name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* Name;
    bool HadOld;
    std::string Old;
};

// Folders standing in for the instance lock's two places, removed at the end: Base for
// /run/user, where Runtime() is the user's runtime folder (made only by MakeRuntime), and
// Home for the account's home folder, where HomeLock() is the lock's folder.
struct LockPlaces {
    QTemporaryDir Dir;
    std::filesystem::path Base;
    std::filesystem::path Home;

    LockPlaces()
        : Base(std::filesystem::path(Dir.path().toStdString()) / "run"),
          Home(std::filesystem::path(Dir.path().toStdString()) / "home") {
        std::filesystem::create_directory(Base);
        std::filesystem::create_directory(Home);
        ::chmod(Home.c_str(), 0700);
    }
    std::filesystem::path Runtime() const { return Base / std::to_string(::geteuid()); }
    std::filesystem::path HomeLock() const { return Home / ".cache" / "quenmire"; }
    // As the system makes it at a logon: the user's, for nobody else to enter.
    void MakeRuntime() const {
        std::filesystem::create_directory(Runtime());
        ::chmod(Runtime().c_str(), 0700);
    }
    InstanceLock Acquire(const char* name = InstanceName) const {
        return AcquireInstanceLockUnder(name, Base.string(), Home.string());
    }
};

// The lock file's name for InstanceName.
inline constexpr char LockFileName[] = "Quenmire_Tolvar___.lock";

// The program as RunApplication brings it up, with its instance lock in a runtime folder of
// its own and its results file in a temporary folder; the message loop is left to the
// test. Without the cell timer the test gives the ticks itself.
struct RunningProgram {
    explicit RunningProgram(bool cellTimer = true) : CellTimer(cellTimer) {
        ::chmod(Runtime.path().toLocal8Bit().constData(), 0700);
        ::setenv("XDG_RUNTIME_DIR", Runtime.path().toLocal8Bit().constData(), 1);
        EXPECT_TRUE(Runtime.isValid() && Results.isValid());
        EXPECT_EQ(AcquireInstanceLockUnder(InstanceName, Runtime.path().toStdString(),
                                           Runtime.path().toStdString()),
                  InstanceLockTaken);
        StartQtLayer();
        InitGlobals();
        LoadResources();
        UseResultsFile((Results.path() + "/foxres.dat").toStdString());
        CreateMainWindow();
        if (CellTimer) {
            StartCellTimer();
        }
        DealNewGame();
    }
    ~RunningProgram() {
        StopCellTimer();
        ReleaseResources();
        UseResultsFile("");
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    QTemporaryDir Runtime;
    QTemporaryDir Results;
    ScopedEnv Env{"XDG_RUNTIME_DIR", nullptr};
    bool CellTimer;
};

// Processes events until done() holds; false if it never does within a generous bound
// (a hang guard, not a measure of speed).
inline bool WaitUntil(const std::function<bool()>& done, int patienceMs = 20000) {
    return QTest::qWaitFor(done, patienceMs);
}

// The threads of this process, other than the main one, that still carry the program's own
// name: the plain threads the layer makes for the core (Qt names its own threads, and
// theirs come and go as they please). A joined thread can stay listed for a moment after
// the join returns, but it is already marked as exiting (PF_EXITING in the flags, field 9
// of its stat), so it is not counted; no wait is needed, and a thread that was never
// joined still counts.
inline int LayerThreadCount() {
    constexpr unsigned long Exiting = 0x4;
    // The first thread a process makes can bring helpers of the runtime with it (the thread
    // checker starts its background thread then); one made and joined up front puts them in
    // place before anything is counted.
    static const bool warmedUp = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmedUp;
    auto line = [](const std::filesystem::path& path) {
        std::ifstream file(path);
        std::string text;
        std::getline(file, text);
        return text;
    };
    const std::string program = line("/proc/self/comm");
    const std::string main = std::to_string(::getpid());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        if (entry.path().filename() == main || line(entry.path() / "comm") != program) {
            continue;
        }
        std::ifstream statFile(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)),
                         std::istreambuf_iterator<char>());
        size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) {
            continue; // gone meanwhile
        }
        std::istringstream fields(stat.substr(nameEnd + 1));
        char state = 0;
        long skipped = 0;
        unsigned long flags = 0;
        // state, then ppid, pgrp, session, tty_nr and tpgid, then flags
        fields >> state >> skipped >> skipped >> skipped >> skipped >> skipped >> flags;
        count += fields && (flags & Exiting) == 0 ? 1 : 0;
    }
    return count;
}

// A test over the running program's main window, shown and exposed; the message loop is
// left to the test. A derived SetUp calls this one first and stops on its fatal failure.
class ProgramWindowTest : public ::testing::Test {
  protected:
    explicit ProgramWindowTest(bool cellTimer = true) : CellTimer(cellTimer) {}
    void SetUp() override {
        Program = std::make_unique<RunningProgram>(CellTimer);
        Window = MainWindowWidget();
        ASSERT_NE(Window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    }
    void TearDown() override { Program.reset(); }

    bool CellTimer;
    std::unique_ptr<RunningProgram> Program;
    QWidget* Window = nullptr;
};

// The layer posts the About box's ticks as user events.
inline bool IsTick(const QEvent* event) {
    return event->type() >= QEvent::User && event->type() <= QEvent::MaxUser;
}

// Runs action on the visible modal dialog titled title once it is open, looking every
// periodMs; after pollsLeft looks it gives up, closing whatever is modal, so a broken test
// fails instead of hanging.
inline void WhenModalOpens(const QString& title, std::function<void(QWidget*)> action,
                           int pollsLeft = 2000, int periodMs = 5) {
    QTimer::singleShot(periodMs, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && modal->windowTitle() == title) {
            action(modal);
            return;
        }
        if (pollsLeft == 0) {
            ADD_FAILURE() << "the dialog \"" << title.toStdString() << "\" did not open";
            if (modal != nullptr) {
                modal->close();
            }
            return;
        }
        WhenModalOpens(title, action, pollsLeft - 1, periodMs);
    });
}
