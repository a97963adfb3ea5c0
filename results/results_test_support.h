// Helpers for the results tests: a temporary folder holding the results file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/fake/fake_platform.h"
#include "results/results_file.h"
#include "results/results_file_internal.h"
#include "results/top10.h"
#include "rules/game_state.h"

using Bytes = std::vector<uint8_t>;

class ResultsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = MakeFreshFolder();
        ASSERT_FALSE(folder_.empty()) << "no temporary folder could be made";
        ResultsPath = (folder_ / "foxres.dat").string();
        std::memset(&ResultsTable, 0, sizeof ResultsTable);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(ResultsPath, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
        ResultsPath.clear();
    }

    void WriteResultsFile(const Bytes& bytes) {
        std::ofstream out(ResultsPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadResultsFile() {
        std::ifstream in(ResultsPath, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;

  private:
    // A folder under the temporary folder that this test alone made and alone may enter:
    // create_directory reports false for a name already there, so two runs never share one.
    static std::filesystem::path MakeFreshFolder() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate =
                base /
                ("quenmire-results-" + std::to_string(random()) + "-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
                return candidate;
            }
        }
        return {};
    }
};

#ifdef _WIN32
// The file held open as another program holds it, sharing with others only what sharing
// allows, until this ends or is released.
class HeldFile {
  public:
    HeldFile(const std::string& path, DWORD sharing)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Holds() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Holds()) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE handle_;
};

// Whether the file system refuses to open the file for writing. Wine keeps the read-only
// attribute only as the file's mode bits, which the super-user passes.
inline bool RefusesWriting(const std::string& path) {
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return true;
    }
    CloseHandle(probe);
    return false;
}
#endif

// The byte offset of the row of level (4..9) and rank (1..10) in the file.
constexpr size_t RowOffset(int32_t level, int32_t rank) {
    return 720u * static_cast<size_t>(level - 4) + 72u * static_cast<size_t>(rank - 1);
}

// A file image of empty rows, encoded here byte by byte from the file's description.
inline Bytes EmptyImage() {
    Bytes image(4320, 0);
    for (size_t row = 0; row < 60; ++row) {
        for (size_t i = 0; i < 65; ++i) {
            image[72 * row + i] = ResultsMask;
        }
        image[72 * row + 68] = static_cast<uint8_t>(100 ^ ResultsMask);
    }
    return image;
}

// Puts a row into a file image: the name field masked whole, the moves little-endian with
// only the lowest byte masked, the filler as it is.
inline void PutRow(Bytes& image, int32_t level, int32_t rank, const std::string& name,
                   int32_t moves, const uint8_t filler[3] = nullptr) {
    size_t at = RowOffset(level, rank);
    for (size_t i = 0; i < 65; ++i) {
        uint8_t plain = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
        image[at + i] = static_cast<uint8_t>(plain ^ ResultsMask);
    }
    for (size_t i = 0; i < 3; ++i) {
        image[at + 65 + i] = filler != nullptr ? filler[i] : 0;
    }
    uint32_t v = static_cast<uint32_t>(moves);
    image[at + 68] = static_cast<uint8_t>((v & 0xFF) ^ ResultsMask);
    image[at + 69] = static_cast<uint8_t>(v >> 8);
    image[at + 70] = static_cast<uint8_t>(v >> 16);
    image[at + 71] = static_cast<uint8_t>(v >> 24);
}

inline const ResultEntry& RowOf(int32_t level, int32_t rank) {
    return ResultsTable.Rows[level - 4][rank - 1];
}

inline bool AllRowsEmpty() {
    for (const auto& table : ResultsTable.Rows) {
        for (const ResultEntry& row : table) {
            if (!EntryName(row).empty() || row.Moves != EmptyRowMoves) {
                return false;
            }
        }
    }
    return true;
}

// The name and the moves at rank of the current level's table.
inline std::string NameAt(int32_t rank) {
    return std::string(EntryName(RowOf(Game.Level, rank)));
}
inline int32_t MovesAt(int32_t rank) {
    return RowOf(Game.Level, rank).Moves;
}

// A game of level 4 ending beside an empty table in a folder of its own: the fake reset, the
// game record cleared, no player's name.
class EmptyTableAtLevel4 : public ResultsFolder {
  protected:
    void SetUp() override {
        ResultsFolder::SetUp();
        ResetFake();
        std::memset(&Game, 0, sizeof Game);
        Game.Level = 4;
        PlayerName[0] = '\0';
        ResetResults();
    }
    void TearDown() override {
        ResetFake();
        ResultsFolder::TearDown();
    }
};
