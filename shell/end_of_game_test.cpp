// Tests of the end of a game's dialogs: the "Game Over" box, the name, the save and the Top 10.
#include "shell/end_of_game.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "results/results_file.h"
#include "results/results_file_internal.h"
#include "results/results_test_support.h"
#include "results/top10.h"
#include "rules/game_state.h"

namespace {

using EndOfGame = EmptyTableAtLevel4;

// What the results looked like as each dialog opened.
struct Seen {
    uintmax_t FileSize;
    int32_t TopMoves;
};
std::vector<Seen> SeenAtDialogs;
// Runs as each dialog opens, so it samples the state between the steps of RecordResult. With the
// error_code overload a missing file gives uintmax_t(-1) instead of an exception. The table's
// levels start at 4: level 7 reads Rows[3], and [0] is its first place.
void NoteDialog() {
    std::error_code ignored;
    uintmax_t size = std::filesystem::file_size(ResultsPath, ignored);
    SeenAtDialogs.push_back(Seen{size, ResultsTable.Rows[Game.Level - 4][0].Moves});
}

TEST_F(EndOfGame, AGameWithoutAPlaceGetsOnlyTheGameOverBox) {
    LoadResults();
    ResultsTableBlock before = ResultsTable;
    // The empty rows hold 100 moves, so 100 only ties with them, and a tie takes no place.
    Game.MoveCount = 100;
    RecordResult();
    ASSERT_EQ(Fake.MessageBoxes.size(), 1u);
    EXPECT_EQ(Fake.MessageBoxes[0].Text, "Game Over");
    EXPECT_EQ(Fake.MessageBoxes[0].Caption, "Game Over...");
    EXPECT_EQ(Fake.MessageBoxes[0].Kind, MessageInformationOk);
    EXPECT_EQ(Fake.NameDialogs, 0);
    EXPECT_EQ(Fake.Top10Dialogs, 0);
    EXPECT_EQ(std::memcmp(&before, &ResultsTable, sizeof ResultsTable), 0);
    EXPECT_EQ(std::filesystem::file_size(ResultsPath), 0u);
}

TEST_F(EndOfGame, APlaceAsksTheNameThenInsertsSavesAndShowsTheTable) {
    LoadResults();
    // A level other than the fixture's 4, so a row put in the wrong level's table shows up when
    // the whole file is compared below.
    Game.Level = 7;
    ResetResults();
    Game.MoveCount = 42;
    Fake.NameAnswers.push_back("Ann");
    // The list outlives a test and must start empty for the count of 2 to hold.
    SeenAtDialogs.clear();
    Fake.OnModalOpen = NoteDialog;
    RecordResult();
    EXPECT_TRUE(Fake.MessageBoxes.empty());
    EXPECT_EQ(Fake.NameDialogs, 1);
    EXPECT_EQ(Fake.Top10Dialogs, 1);
    EXPECT_STREQ(PlayerName, "Ann");
    EXPECT_EQ(NameAt(1), "Ann");
    EXPECT_EQ(MovesAt(1), 42);
    ASSERT_EQ(SeenAtDialogs.size(), 2u);
    // The name dialog comes before anything is stored, the Top 10 after the save.
    EXPECT_EQ(SeenAtDialogs[0].FileSize, 0u);
    EXPECT_EQ(SeenAtDialogs[0].TopMoves, 100);
    EXPECT_EQ(SeenAtDialogs[1].FileSize, 4320u);
    EXPECT_EQ(SeenAtDialogs[1].TopMoves, 42);
    // All bytes are compared, so the save must also leave the other levels and ranks as empty
    // rows.
    Bytes expected = EmptyImage();
    PutRow(expected, 7, 1, "Ann", 42);
    EXPECT_EQ(ReadResultsFile(), expected);
}

TEST_F(EndOfGame, TheNameDialogsAnswerDecidesTheStoredName) {
    struct Case {
        const char* Name;
        const char* Before; // PlayerName before the dialog
        bool Answers;       // false: the field is left as it was offered
        std::string Answer;
        std::string Stored;
    };
    const Case cases[] = {
        {"a typed name", "Old", true, "Kim", "Kim"},
        {"the offered name kept", "Old", false, "", "Old"},
        {"an empty field", "Old", true, "", ""},
        {"70 characters keep their first 62", "", true, std::string(70, 'z'), std::string(62, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFake();
        // A row of 12 moves left by the case before would compete with this one for first place.
        ResetResults();
        std::strcpy(PlayerName, c.Before);
        if (c.Answers) {
            // A queued "" is an answer that clears the field; with nothing queued the offered name
            // stays.
            Fake.NameAnswers.push_back(c.Answer);
        }
        Game.MoveCount = 12;
        RecordResult();
        EXPECT_EQ(NameAt(1), c.Stored);
        EXPECT_EQ(std::string(PlayerName), c.Stored);
    }
}

TEST_F(EndOfGame, TheSecondGameOffersTheNameTypedForTheFirst) {
    LoadResults();
    // One answer for two dialogs: the second finds none queued and keeps what it was offered,
    // PlayerName as the first game left it.
    Fake.NameAnswers.push_back("Ann");
    Game.MoveCount = 30;
    RecordResult();
    Game.MoveCount = 40;
    RecordResult();
    EXPECT_EQ(Fake.NameDialogs, 2);
    EXPECT_EQ(NameAt(1), "Ann");
    EXPECT_EQ(NameAt(2), "Ann");
    EXPECT_EQ(MovesAt(2), 40);
}

TEST_F(EndOfGame, AFailedSaveStillShowsTheRowUntilTheNextLoad) {
    LoadResults();
    // With the file gone the save fails and creates no new one. InsertResult has already changed
    // the table in memory, so it shows 20 until the load brings back 100.
    std::filesystem::remove(ResultsPath);
    Game.MoveCount = 20;
    RecordResult();
    EXPECT_EQ(Fake.Top10Dialogs, 1);
    EXPECT_EQ(MovesAt(1), 20);
    EXPECT_FALSE(std::filesystem::exists(ResultsPath));
    LoadResults();
    EXPECT_EQ(MovesAt(1), 100);
}

TEST_F(EndOfGame, ShowTop10RunsTheDialog) {
    ShowTop10();
    EXPECT_EQ(Fake.Top10Dialogs, 1);
    EXPECT_TRUE(Fake.MessageBoxes.empty());
}

} // namespace
