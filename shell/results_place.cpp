// Where the results file lives: the game's folder when it is the player's, else the player's.
#include "shell/results_place.h"

#include <cstdint>

#include "platform/platform.h"
#include "results/results_file.h"
#include "shell/game_files.h"

namespace {

// Whether the player's file holds nothing yet: missing, or left empty by a start whose
// copy failed (a full disk), which must not keep the table from ever being copied.
enum class Players { Missing, Empty, Holding };

Players LookAtPlayersFile(const std::string& path) {
    if (!FileExists(path)) {
        return Players::Missing;
    }
    FileHandle file = OpenFileForReading(path);
    char first = 0;
    int32_t read = file == NoFile ? -1 : ReadFileBytes(file, &first, 1);
    CloseFile(file);
    return read == 0 ? Players::Empty : Players::Holding;
}

// Copies the table beside the executable to the player's file while that holds nothing.
// Only a whole table is copied (the first 4320 bytes, all the game ever reads): a shorter
// file holds no table and would load as an empty one. If the copy fails, the player's file
// stays as it was (or missing, for LoadResults to make empty), and the next start tries
// again.
void SeedResultsFile(const std::string& from, const std::string& to) {
    const Players players = LookAtPlayersFile(to);
    if (players == Players::Holding || from.empty() || OthersCanReplace(from)) {
        return;
    }
    FileHandle file = OpenFileForReading(from);
    if (file == NoFile) {
        return;
    }
    uint8_t table[sizeof(ResultsTableBlock)];
    int32_t read = SeekFileStart(file) ? ReadFileBytes(file, table, sizeof table) : -1;
    CloseFile(file);
    if (read != static_cast<int32_t>(sizeof table)) {
        return;
    }
    if (players == Players::Missing) {
        CreateFileHolding(to, table, read);
    } else {
        OverwriteFileStart(to, table, read);
    }
}

} // namespace

bool TakeResultsFile(const std::string& folder) {
    const std::string beside = PathBeside(folder, ResultsFileName);
    const bool besideIsPlayers = GameFolderIsPlayers(folder);
    std::string own = besideIsPlayers ? std::string() : PlayerDataFolder();
    if (!own.empty()) {
        own = PathBeside(own, ResultsFileName);
    }
    ResultsPath = own.empty() ? beside : own;
    // Without a folder of the player's, the table beside the game is still shown.
    ResultsReadOnly =
        !besideIsPlayers && own.empty() && (beside.empty() || OthersCanReplace(beside));
    if (ResultsReadOnly || ResultsPath.empty()) {
        return true;
    }
    if (!LockResultsFile(ResultsPath)) {
        return false;
    }
    if (!own.empty()) {
        SeedResultsFile(beside, own);
    }
    return true;
}
