// The results as the layers reach them: the file's mask, a reload, the table as text.
#include "shell/results_access.h"

#include <cstdio>

#include "results/results_file.h"
#include "rules/game_state.h"

// Thin calls onto the results module's shared path, mask and table, with the game's current level
// choosing which table becomes text.
uint8_t ResultsFileMask() {
    return ResultsMask;
}

void ReloadResults() {
    LoadResults();
}

std::string Top10Text() {
    std::string text;
    // Tables are indexed from the lowest level: with 4 as the lowest, level 9 reads Rows[5].
    int32_t table = Game.Level - LowestLevel;
    if (table < 0 || table >= ResultTableCount) {
        return text;
    }
    for (int32_t k = 0; k < ResultRowCount; ++k) {
        const ResultEntry& row = ResultsTable.Rows[table][k];
        std::string name(EntryName(row));
        char moves[16];
        std::snprintf(moves, sizeof moves, "%d", static_cast<int>(row.Moves));
        // Rows without a name are listed too, so the places run on without gaps.
        text +=
            std::to_string(k + 1) + ". " + (name.empty() ? "NoName" : name) + " " + moves + "; ";
    }
    return text + "Fox: " + std::to_string(Game.Level);
}

// Only the path changes; the table in memory stays as it was until the next load, such as
// ReloadResults.
void UseResultsFile(const std::string& path) {
    ResultsPath = path;
}
