// Helpers for the shell's tests: fresh globals, a fake skin and a game with foxes placed by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>

#include "platform/fake/fake_platform.h"
#include "results/results_file.h"
#include "results/top10.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/cell_timer.h"
#include "shell/cell_timer_internal.h"
#include "shell/commands.h"
#include "shell/commands_internal.h"
#include "shell/end_of_game.h"
#include "shell/main_window.h"
#include "shell/show_changes.h"
#include "shell/startup.h"
#include "shell/startup_internal.h"
#include "skin/painter.h"
#include "skin/skin_buttons.h"
#include "skin/skin_buttons_test_support.h"
#include "tests/scratch_folder.h"

// Fills image with colour; the image is made with the memory service.
inline void MakeSolidImage(CoreImage* image, Size size, uint32_t colour) {
    ASSERT_TRUE(CreateCoreImage(image, size.Width, size.Height));
    for (int32_t i = 0; i < size.Width * size.Height; ++i) {
        image->Pixels[i] = colour;
    }
}

// Every test starts from zero globals and a cleared fake whose chosen menu items reach
// OnCommand; the resources it loads are released at the end. The game's folder is a fresh
// one for each start, so a results file saved there never meets the next test or run.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFake();
        GameFolder.emplace("shell");
        ASSERT_TRUE(GameFolder->Made()) << "no temporary folder could be made";
        Fake.Folder = GameFolder->WithSeparator();
        ResetFakeAbout();
        std::memset(&Game, 0, sizeof Game);
        FontPath.clear();
        HelpPath.clear();
        ResultsPath.clear();
        ResultsReadOnly = false;
        InitGlobals();
        Fake.CommandSink = OnCommand;
    }

    void TearDown() override {
        ReleaseResources();
        for (CoreImage& image : Fake.Bitmaps) {
            FreeCoreImage(&image);
        }
        GameFolder.reset();
    }

    std::optional<ScratchFolder> GameFolder;

    // Gives the fake a skin of WindowSize (the key colour, so no shape) and the three
    // sheets, so that LoadResources and CreateMainWindow find them.
    void ProvideBitmaps() {
        const Size sizes[4] = {WindowSize, {396, 279}, {287, 66}, {100, 24}};
        for (int32_t i = 0; i < 4; ++i) {
            MakeSolidImage(&Fake.Bitmaps[i], sizes[i], i == 0 ? KeyColour : 0x000000);
        }
    }

    // Loads the resources and creates the window on a screen of the given size.
    void OpenWindow(Size screen = {1024, 768}) {
        ProvideBitmaps();
        Fake.Screen = screen;
        LoadResources();
        CreateMainWindow();
    }
};

// A point inside each skin button, by index 0..4, and points off every button.
constexpr Point InFile{80, 80};
constexpr Point InOptions{170, 80};
constexpr Point InHelp{260, 80};
constexpr Point InMinimize{310, 80};
constexpr Point InClose{330, 80};
constexpr Point OnSkin{337, 200}; // a caption point right of the board
constexpr Point OnBoard{100, 200};

// A game in play at level foxes.size() with the foxes at the given cells, all closed.
inline void PlaceFoxes(std::initializer_list<Point> foxes) {
    std::memset(Game.Board, 0, sizeof Game.Board);
    std::memset(Game.Foxes, 0, sizeof Game.Foxes);
    int32_t slot = 0;
    for (Point fox : foxes) {
        Game.Foxes[slot++] = Fox{fox.X, fox.Y, 0};
    }
    Game.Level = slot;
    Game.FoxesLeft = slot;
    Game.MoveCount = 0;
    Game.GameOver = 0;
}

// The pointer moves to p and the window hears of it, as a layer would deliver it.
inline void MoveTo(Point p) {
    Fake.Pointer = p;
    OnPointerMove(p);
}
inline void PressAt(Point p) {
    Fake.Pointer = p;
    OnPointerPress(p);
}
inline void ReleaseAt(Point p) {
    Fake.Pointer = p;
    OnPointerRelease(p);
}
inline void ClickAt(Point p) {
    PressAt(p);
    ReleaseAt(p);
}
inline void TickAt(Point p) {
    Fake.Pointer = p;
    OnCellTimer();
}
