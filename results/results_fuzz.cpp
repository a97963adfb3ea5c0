// libFuzzer entry: any bytes as the results file, then ranking, inserting and saving on it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "results/results_file.h"
#include "results/top10.h"
#include "rules/game_state.h"

namespace {

// Drives loading, ranking, inserting and saving over arbitrary file contents and aborts on the
// first broken rule, which libFuzzer reports as a crash. The folder is made on the first input and
// reused until exit. The global results table also lives on between inputs, so each run rewrites
// the file and loads it before touching any row.
std::string Folder;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

void MakeFolder() {
    // mkdtemp replaces the X's inside this string, so it holds the real folder name afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quenmire-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    Folder = pattern;
    ResultsPath = Folder + "/foxres.dat";
    std::atexit(RemoveFolder);
}

void WriteFile(const uint8_t* data, size_t size) {
    // Opening with "wb" cuts the file to zero first, so a short input keeps no tail from the image
    // saved before it.
    std::FILE* file = std::fopen(ResultsPath.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Loads the file, ranks and inserts a result at every level, saves, and checks that what
// was saved reads back unchanged.
void Exercise(const uint8_t* data, size_t size) {
    WriteFile(data, size);
    LoadResults();
    for (const auto& table : ResultsTable.Rows) {
        for (const ResultEntry& row : table) {
            Check(EntryName(row).size() <= sizeof row.Name);
        }
    }
    // At most 62 bytes are copied, leaving room for the terminator; a 200-byte input gives 200 %
    // 63 = 11.
    size_t nameLength = size % PlayerNameCapacity;
    std::memset(PlayerName, 0, sizeof PlayerName);
    std::memcpy(PlayerName, data, nameLength < size ? nameLength : size);
    PlayerName[PlayerNameCapacity - 1] = '\0';
    for (int32_t level = LowestLevel; level <= HighestLevel; ++level) {
        Game.Level = level;
        uint32_t moves = 0;
        // The offset stays at or below size - 4, so four bytes always fit: with size 10, level 4
        // reads from 524 % 7 = 6, bytes 6 to 9. Inputs under four bytes leave moves at 0.
        std::memcpy(&moves,
                    data + (size >= 4 ? (static_cast<size_t>(level) * 131) % (size - 3) : 0),
                    size >= 4 ? 4 : 0);
        Game.MoveCount = static_cast<int32_t>(moves);
        int32_t rank = FindRank();
        Check(rank >= 0 && rank <= ResultRowCount);
        const ResultEntry* table = ResultsTable.Rows[level - LowestLevel];
        if (rank > 0) {
            Check(table[rank - 1].Moves > Game.MoveCount);
            // An equal result ranks below the older one, so the row above may tie.
            Check(rank == 1 || table[rank - 2].Moves <= Game.MoveCount);
        }
        InsertResult(rank);
        if (rank > 0) {
            Check(table[rank - 1].Moves == Game.MoveCount);
            Check(EntryName(table[rank - 1]) == std::string(PlayerName));
        }
    }
    SaveResults();
    ResultsTableBlock saved = ResultsTable;
    // Cleared so that the comparison can only succeed on bytes that came back from the file.
    std::memset(&ResultsTable, 0, sizeof ResultsTable);
    LoadResults();
    Check(std::memcmp(&saved, &ResultsTable, sizeof ResultsTable) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (Folder.empty()) {
        MakeFolder();
    }
    Exercise(data, size);
    // The same bytes repeated to a whole file, so short inputs reach the full read too.
    if (size > 0) {
        static uint8_t whole[sizeof(ResultsTableBlock)];
        for (size_t i = 0; i < sizeof whole; ++i) {
            whole[i] = data[i % size];
        }
        Exercise(whole, sizeof whole);
    }
    return 0;
}
