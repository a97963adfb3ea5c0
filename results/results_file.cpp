// The results table in memory, its empty state, the file's mask and loading and saving it.
#include "results/results_file.h"
#include "results/results_file_internal.h"

#include <bit>
#include <cstring>

#include "build_settings.h"
#include "platform/platform.h"

ResultsTableBlock ResultsTable;
std::string ResultsPath;
bool ResultsReadOnly = false;
const uint8_t ResultsMask = ResultsMaskSetting;

namespace {

constexpr int32_t BlockSize = static_cast<int32_t>(sizeof(ResultsTableBlock));

// Whether the table in memory came from the file as it stands: the last load read it (whole
// or short) or made it empty itself. When an existing file could not be read, its contents
// are unknown and a save could write over rows of every level; it is skipped instead, and
// the new row stays visible until the next new game, as after any failed save.
bool TableFromFile = false;

// The file holds every moves field little-endian; on such a host this is a no-op.
int32_t SwapToOrFromLittleEndian(int32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        return value;
    } else {
        uint32_t v = static_cast<uint32_t>(value);
        v = (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
        return static_cast<int32_t>(v);
    }
}

void ConvertMovesByteOrder(ResultsTableBlock* block) {
    for (auto& table : block->Rows) {
        for (ResultEntry& row : table) {
            row.Moves = SwapToOrFromLittleEndian(row.Moves);
        }
    }
}

// The mask undoes itself, so it both makes and takes off the file's image.
void MaskResults(ResultsTableBlock* block) {
    for (auto& table : block->Rows) {
        for (ResultEntry& row : table) {
            for (char& byte : row.Name) {
                byte = static_cast<char>(static_cast<uint8_t>(byte) ^ ResultsMask);
            }
            // The mask is widened by zero bits: only the lowest byte of the moves changes.
            row.Moves = static_cast<int32_t>(static_cast<uint32_t>(row.Moves) ^ ResultsMask);
        }
    }
}

// The file's image of a plain table: masked, then in the file's byte order. Loading takes
// the same two steps backwards.
void EncodeResults(const ResultsTableBlock& plain, ResultsTableBlock* image) {
    *image = plain;
    MaskResults(image);
    ConvertMovesByteOrder(image);
}

void DecodeResults(ResultsTableBlock* block) {
    ConvertMovesByteOrder(block);
    MaskResults(block);
}

} // namespace

std::string_view EntryName(const ResultEntry& row) {
    size_t length = 0;
    while (length < sizeof row.Name && row.Name[length] != '\0') {
        ++length;
    }
    return std::string_view(row.Name, length);
}

void ResetResults() {
    for (auto& table : ResultsTable.Rows) {
        for (ResultEntry& row : table) {
            row.Name[0] = '\0';
            row.Moves = EmptyRowMoves;
        }
    }
}

void ScrambleResults() {
    MaskResults(&ResultsTable);
}

void LoadResults() {
    TableFromFile = false;
    FileHandle file = OpenFileForReading(ResultsPath);
    if (file == NoFile) {
        ResetResults();
        if (!ResultsReadOnly && !FileExists(ResultsPath)) {
            file = CreateEmptyFile(ResultsPath);
        }
        if (file == NoFile) {
            return;
        }
    }
    int32_t got = -1;
    if (SeekFileStart(file)) {
        got = ReadFileBytes(file, &ResultsTable, BlockSize);
    }
    if (got == BlockSize) {
        DecodeResults(&ResultsTable);
    } else {
        ResetResults();
    }
    TableFromFile = got >= 0;
    CloseFile(file);
}

bool SaveResults() {
    if (!TableFromFile || ResultsReadOnly || ResultsPath.empty()) {
        return false;
    }
    // The image is made beside the table, so the table stays as it is while it is written.
    ResultsTableBlock image;
    EncodeResults(ResultsTable, &image);
    return OverwriteFileStart(ResultsPath, &image, BlockSize);
}
