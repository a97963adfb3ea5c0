// Writes rows into a results file or prints a file's tables, through the game's own results
// code: built for Windows and for Linux, it lets each build read what the other wrote.
//   results_tool write PATH LEVEL RANK NAME MOVES [LEVEL RANK NAME MOVES ...]
//   results_tool dump PATH
//   results_tool code-page       (the system's ANSI code page, 1252 on Linux)
// A name is printed twice: its bytes in hexadecimal, and the text they stand for as UTF-8,
// read as Windows-1252 by each build's own means: on Windows by the system's table of the
// code page, on Linux by the layers' reading.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "results/results_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/posix/windows_1252.h"
#endif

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

std::string Shown(std::string_view name) {
#ifdef _WIN32
    std::wstring wide(name.size(), L'\0');
    int n = MultiByteToWideChar(1252, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                                static_cast<int>(wide.size()));
    std::string utf8(4 * name.size(), '\0');
    int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(m > 0 ? static_cast<size_t>(m) : 0);
    return utf8;
#else
    return Windows1252ToUtf8(name);
#endif
}

std::string Hex(std::string_view name) {
    std::string hex;
    for (char byte : name) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(byte));
        hex += two;
    }
    return hex.empty() ? "-" : hex;
}

// One line a row: level, rank, moves, the name's bytes and the name as shown.
int Dump() {
    LoadResults();
    for (int32_t t = 0; t < ResultTableCount; ++t) {
        for (int32_t r = 0; r < ResultRowCount; ++r) {
            const ResultEntry& row = ResultsTable.Rows[t][r];
            std::string_view name = EntryName(row);
            std::printf("%d %d %d %s %s\n", static_cast<int>(t + 4), static_cast<int>(r + 1),
                        static_cast<int>(row.Moves), Hex(name).c_str(), Shown(name).c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "code-page") == 0) {
#ifdef _WIN32
        std::printf("%u\n", GetACP());
#else
        std::printf("1252\n");
#endif
        return 0;
    }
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
