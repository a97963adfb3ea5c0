// The end of a game: its place in the table, the name prompt, the save and the Top 10.
#include "shell/end_of_game.h"

#include "platform/platform.h"
#include "results/results_file.h"
#include "results/top10.h"

void RecordResult() {
    int32_t rank = FindRank();
    if (rank == 0) {
        ShowMessageBox("Game Over", "Game Over...", MessageInformationOk);
        return;
    }
    // However the dialog was closed, the row is recorded with the name as it stands.
    RunNameDialog(PlayerName, PlayerNameCapacity);
    InsertResult(rank);
    SaveResults();
    ShowTop10();
}

void ShowTop10() {
    FillTop10RowRects();
    RunTop10Dialog(Top10Width);
}
