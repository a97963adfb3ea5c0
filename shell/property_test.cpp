// Random games at every level, played through the shell, checking the rules' invariants and
// the recording of each finished game after every probe and tick.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "results/results_file.h"
#include "results/results_file_internal.h"
#include "rules/probe.h"
#include "rules/rules_test_support.h"
#include "shell/main_window.h"
#include "shell/show_changes.h"

namespace {

// Games a level: 2500 in every run, or as many as QUENMIRE_SOAK_GAMES asks for (the long
// checks of scripts/long-checks.sh play a million games in all).
int32_t GamesPerLevel() {
    const char* asked = std::getenv("QUENMIRE_SOAK_GAMES");
    long games = asked != nullptr ? std::strtol(asked, nullptr, 10) : 0;
    return games > 0 && games <= 100000000 ? static_cast<int32_t>(games) : 2500;
}
constexpr int32_t StepsPerGame = 700;

// The end-of-game conditions, written out on their own so the check does not lean on
// IsGameWon itself.
bool GameIsOver() {
    if (Game.FoxesLeft != 0) {
        return false;
    }
    for (int32_t slot = 0; slot < Game.Level; ++slot) {
        if (CellAt(Game.Foxes[slot].Col, Game.Foxes[slot].Row).Frame != FrameDone) {
            return false;
        }
    }
    for (const auto& column : Game.Board) {
        for (const BoardCell& cell : column) {
            bool waveOpened = (cell.Flags & FlagWaveOpened) != 0;
            if (cell.Recount != 0 || (!waveOpened && cell.Frame >= 1 && cell.Frame <= 16)) {
                return false;
            }
        }
    }
    return true;
}

int32_t RecordCallsNotOver; // dialogs of RecordResult opened while the game was not over
void CheckAtDialog() {
    if (!GameIsOver() || Game.GameOver != 1) {
        ++RecordCallsNotOver;
    }
}

int32_t Records() {
    return Fake.NameDialogs + static_cast<int32_t>(Fake.MessageBoxes.size());
}

// What a game may never lose between two steps.
struct Before {
    int32_t MoveCount = 0;
    BoardCell Board[BoardColumns][BoardRows]{};
    uint8_t GameOver = 0;
};

// The first broken invariant, or null when all hold. Plain tests rather than assertions
// per cell keep many thousands of games quick.
const char* BrokenInvariant(const Before& before) {
    int32_t caught = 0;
    for (int32_t slot = 0; slot < Game.Level; ++slot) {
        const Fox& fox = Game.Foxes[slot];
        caught += fox.Caught;
        if ((CellAt(fox.Col, fox.Row).Flags & FlagWaveOpened) != 0) {
            return "a fox's cell carries FlagWaveOpened";
        }
        if (fox.Col > 8 || fox.Row > 8) {
            return "a fox stands in column 9 or row 9";
        }
    }
    for (int32_t slot = Game.Level; slot < FoxSlotCount; ++slot) {
        const Fox& fox = Game.Foxes[slot];
        if (fox.Col != 0 || fox.Row != 0 || fox.Caught != 0) {
            return "an unused fox slot is not zero";
        }
    }
    if (Game.FoxesLeft != Game.Level - caught || Game.FoxesLeft < 0) {
        return "FoxesLeft is not Level minus the caught foxes";
    }
    if (Game.MoveCount < before.MoveCount) {
        return "MoveCount fell";
    }
    if (std::to_string(Game.MoveCount) != Game.MovesText ||
        std::to_string(Game.FoxesLeft) != Game.FoxesLeftText) {
        return "a counter text does not match its number";
    }
    if (Game.Busy != 0) {
        return "Busy was left set";
    }
    if (Game.GameOver < before.GameOver) {
        return "GameOver was cleared within a game";
    }
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            const BoardCell& cell = CellAt(col, row);
            const BoardCell& was = before.Board[col][row];
            if (cell.Frame > FrameDone) {
                return "a frame above 17";
            }
            if ((cell.Flags & ~(FlagWaveOpened | FlagCaughtShown)) != 0) {
                return "a flag bit other than 0 and 1";
            }
            if (cell.Recount > 1 || cell.Count > Game.Level) {
                return "Recount or Count out of range";
            }
            if (was.Frame != FrameClosed && cell.Frame == FrameClosed) {
                return "a cell closed again";
            }
            if ((was.Flags & FlagCaughtShown) != 0 && (cell.Flags & FlagCaughtShown) == 0) {
                return "FlagCaughtShown was cleared";
            }
        }
    }
    for (const auto& table : ResultsTable.Rows) {
        for (int32_t rank = 1; rank < ResultRowCount; ++rank) {
            if (table[rank - 1].Moves > table[rank].Moves) {
                return "a results table is out of order";
            }
        }
    }
    return nullptr;
}

Before Snapshot() {
    Before b;
    b.MoveCount = Game.MoveCount;
    std::memcpy(b.Board, Game.Board, sizeof b.Board);
    b.GameOver = Game.GameOver;
    return b;
}

class RandomGames : public ::testing::TestWithParam<int32_t> {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("quenmire-property-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        SetUpGame({});
        ResetResults();
        ResultsPath = (folder_ / "foxres.dat").string();
        Fake.OnModalOpen = CheckAtDialog;
        RecordCallsNotOver = 0;
    }
    void TearDown() override {
        ResultsPath.clear();
        ResetFake();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_P(RandomGames, KeepTheRulesInvariants) {
    const int32_t level = GetParam();
    std::mt19937 random(static_cast<uint32_t>(level) * 7919u);
    std::uniform_int_distribution<int32_t> cellPick(0, 9);
    std::uniform_int_distribution<int32_t> slotPick(0, level - 1);
    std::uniform_int_distribution<int32_t> action(0, 999);
    int32_t gamesRecorded = 0;
    const int32_t games = GamesPerLevel();
    for (int32_t game = 0; game < games; ++game) {
        Game.Level = level;
        Fake.Now = static_cast<uint32_t>(random());
        // The repaints the fake recorded are not looked at here; dropped at every game so
        // that a long run's memory stays flat.
        Fake.Repaints.clear();
        DealNewGame();
        int32_t recordsBefore = Records();
        Before before = Snapshot();
        for (int32_t step = 0; step < StepsPerGame; ++step) {
            int32_t a = action(random);
            if (a < 3) {
                break; // a new game in the middle of this one
            }
            if (a < 400) {
                // The shell passes board clicks on only while a fox is free.
                if (Game.FoxesLeft != 0) {
                    if (a < 200) {
                        const Fox& fox = Game.Foxes[slotPick(random)];
                        ShowChanges(ProbeCell(fox.Col, fox.Row));
                    } else {
                        ShowChanges(ProbeCell(cellPick(random), cellPick(random)));
                    }
                }
            } else {
                OnCellTimer();
            }
            const char* broken = BrokenInvariant(before);
            ASSERT_EQ(broken, nullptr)
                << broken << " (level " << level << ", game " << game << ", step " << step << ")";
            ASSERT_LE(Records() - recordsBefore, 1) << "a game was recorded twice";
            before = Snapshot();
            if (Game.GameOver != 0 && step % 50 == 49) {
                break;
            }
        }
        gamesRecorded += Records() - recordsBefore;
    }
    EXPECT_EQ(RecordCallsNotOver, 0);
    EXPECT_EQ(Fake.Top10Dialogs, Fake.NameDialogs);
    // The walk must reach the end of games for the checks above to mean something.
    EXPECT_GT(gamesRecorded, games / 2);
    EXPECT_GT(Fake.NameDialogs, 0);
    EXPECT_GT(Fake.MessageBoxes.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RandomGames, ::testing::Range(LowestLevel, HighestLevel + 1));

} // namespace
