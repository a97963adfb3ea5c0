// Ranking a finished game in the table of its level and recording it with the player's name.
#include "results/top10.h"

#include "platform/platform.h"
#include "results/results_file.h"
#include "rules/game_state.h"

char PlayerName[PlayerNameCapacity];

namespace {

// Copies a name up to and including its terminator, never more than capacity bytes.
void CopyName(char* target, const char* source, int32_t capacity) {
    for (int32_t i = 0; i < capacity; ++i) {
        target[i] = source[i];
        if (source[i] == '\0') {
            return;
        }
    }
}

} // namespace

ResultEntry* CurrentTable() {
    if (Game.Level < LowestLevel || Game.Level > HighestLevel) {
        return nullptr;
    }
    return ResultsTable.Rows[Game.Level - LowestLevel];
}

int32_t FindRank() {
    const ResultEntry* table = CurrentTable();
    if (table == nullptr) {
        return 0;
    }
    for (int32_t rank = 1; rank <= ResultRowCount; ++rank) {
        if (table[rank - 1].Moves > Game.MoveCount) {
            return rank;
        }
    }
    return 0;
}

void InsertResult(int32_t rank) {
    ResultEntry* table = CurrentTable();
    if (table == nullptr || rank < 1 || rank > ResultRowCount) {
        return;
    }
    // From the bottom up, so that every row is read before it is overwritten.
    for (int32_t target = ResultRowCount; target > rank; --target) {
        ResultEntry& to = table[target - 1];
        const ResultEntry& from = table[target - 2];
        to.Moves = from.Moves;
        CopyName(to.Name, from.Name, ResultNameSize);
    }
    ResultEntry& entry = table[rank - 1];
    entry.Moves = Game.MoveCount;
    // PlayerName always ends within its buffer; the last byte is forced to be sure.
    CopyName(entry.Name, PlayerName, PlayerNameCapacity - 1);
    entry.Name[PlayerNameCapacity - 1] = '\0';
}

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
