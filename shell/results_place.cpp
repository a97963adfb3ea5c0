// Where the results file lives: the game's folder when it can be written, else the player's.
#include "shell/results_place.h"

#include <cstdint>

#include "platform/platform.h"
#include "results/results_file.h"
#include "shell/startup.h"

namespace {

// Copies the table beside the executable to the player's new file. Only a whole table is
// copied (the first 4320 bytes, all the game ever reads): a shorter file holds no table
// and would load as an empty one. If the copy fails, nothing is left at to, and
// LoadResults makes the file empty as it makes any missing one.
void SeedResultsFile(const std::string& from, const std::string& to) {
    FileHandle file = OpenFileForReading(from);
    if (file == NoFile) {
        return;
    }
    uint8_t table[sizeof(ResultsTableBlock)];
    int32_t read = SeekFileStart(file) ? ReadFileBytes(file, table, sizeof table) : -1;
    CloseFile(file);
    if (read == static_cast<int32_t>(sizeof table)) {
        CreateFileHolding(to, table, read);
    }
}

} // namespace

std::string PlaceResultsFile(const std::string& folder) {
    std::string beside = PathBeside(folder, ResultsFileName);
    if (GameFolderWritable(folder)) {
        return beside;
    }
    std::string own = PlayerDataFolder();
    std::string path = own.empty() ? own : PathBeside(own, ResultsFileName);
    if (path.empty()) {
        return beside;
    }
    // Once only: after that the player's file is the player's own.
    if (!beside.empty() && !FileExists(path)) {
        SeedResultsFile(beside, path);
    }
    return path;
}
