// Writes rows into a results file or prints a file's tables, through the game's own results
// code: built for Windows and for Linux, it lets each build read what the other wrote.
//   results_tool write PATH LEVEL RANK NAME MOVES [LEVEL RANK NAME MOVES ...]
//   results_tool dump PATH
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "results/results_file.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: results_tool write PATH {LEVEL RANK NAME MOVES}...\n"
                         "       results_tool dump PATH\n");
    return 2;
}

bool ParseNumber(const char* text, int32_t low, int32_t high, int32_t* value) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < low || n > high) {
        return false;
    }
    *value = static_cast<int32_t>(n);
    return true;
}

// Loading first creates the file when it is missing, as the game does; the save then
// writes the whole table into it.
int Write(int count, char** rows) {
    if (count % 4 != 0) {
        return Usage();
    }
    LoadResults();
    for (int i = 0; i < count; i += 4) {
        int32_t level = 0, rank = 0, moves = 0;
        if (!ParseNumber(rows[i], 4, 9, &level) || !ParseNumber(rows[i + 1], 1, 10, &rank) ||
            !ParseNumber(rows[i + 3], -2147483647, 2147483647, &moves) ||
            std::strlen(rows[i + 2]) >= sizeof(ResultEntry::Name)) {
            return Usage();
        }
        ResultEntry& row = ResultsTable.Rows[level - 4][rank - 1];
        std::memset(row.Name, 0, sizeof row.Name);
        std::memcpy(row.Name, rows[i + 2], std::strlen(rows[i + 2]));
        row.Moves = moves;
    }
    SaveResults();
    return 0;
}

// One line a row: level, rank, moves and the name as it stands.
int Dump() {
    LoadResults();
    for (int32_t t = 0; t < ResultTableCount; ++t) {
        for (int32_t r = 0; r < ResultRowCount; ++r) {
            const ResultEntry& row = ResultsTable.Rows[t][r];
            std::string name(EntryName(row));
            std::printf("%d %d %d %s\n", static_cast<int>(t + 4), static_cast<int>(r + 1),
                        static_cast<int>(row.Moves), name.c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    ResultsPath = argv[2];
    if (std::strcmp(argv[1], "write") == 0) {
        return Write(argc - 3, argv + 3);
    }
    if (std::strcmp(argv[1], "dump") == 0) {
        return Dump();
    }
    return Usage();
}
