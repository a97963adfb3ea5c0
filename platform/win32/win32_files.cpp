// The file services on Windows: the legacy file calls, CreateFileA for a new empty file, and
// a save that a crash cannot tear (MoveFileExA), or that writes a long file's start in place.
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/win32/win32_layer.h"

namespace {

// The ANSI calls take a zero-terminated path: an embedded zero would name another file.
bool UsablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos && PathFits(path);
}

// Keeps only files on disk, so a device name ("NUL", "COM1") or a pipe standing in the
// results file's place is never read or written as one.
FileHandle KeepDiskFile(HFILE file) {
    if (file == HFILE_ERROR) {
        return NoFile;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        _lclose(file);
        return NoFile;
    }
    return reinterpret_cast<FileHandle>(handle);
}

HFILE LegacyOf(FileHandle file) {
    return static_cast<HFILE>(file);
}

} // namespace

FileHandle OpenFileForReading(const std::string& path) {
    return UsablePath(path) ? KeepDiskFile(_lopen(path.c_str(), OF_READ)) : NoFile;
}

// _lcreat would truncate a file that already exists; CREATE_NEW makes a file only where
// none stands, in one step, so an existing results file is never emptied.
FileHandle CreateEmptyFile(const std::string& path) {
    if (!UsablePath(path)) {
        return NoFile;
    }
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? NoFile : reinterpret_cast<FileHandle>(handle);
}

// _lopen never creates and never truncates.
FileHandle OpenFileForWriting(const std::string& path) {
    return UsablePath(path) ? KeepDiskFile(_lopen(path.c_str(), OF_WRITE)) : NoFile;
}

bool FileExists(const std::string& path) {
    return UsablePath(path) && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SeekFileStart(FileHandle file) {
    return file != NoFile && _llseek(LegacyOf(file), 0, FILE_BEGIN) == 0;
}

int32_t ReadFileBytes(FileHandle file, void* buffer, int32_t count) {
    if (file == NoFile || count < 0) {
        return -1;
    }
    int32_t done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        UINT n = _lread(LegacyOf(file), bytes + done, static_cast<UINT>(count - done));
        // A read that fails part of the way has not read the file (see posix_files.cpp).
        if (n == static_cast<UINT>(HFILE_ERROR)) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t WriteFileBytes(FileHandle file, const void* buffer, int32_t count) {
    if (file == NoFile || count < 0) {
        return -1;
    }
    // _lwrite of zero bytes cuts the file off at the current position; writing nothing
    // must leave the file alone.
    int32_t done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        UINT n = _lwrite(LegacyOf(file), bytes + done, static_cast<UINT>(count - done));
        if (n == static_cast<UINT>(HFILE_ERROR) || n == 0) {
            return done == 0 ? -1 : done;
        }
        done += static_cast<int32_t>(n);
    }
    return done;
}

void CloseFile(FileHandle file) {
    if (file != NoFile) {
        _lclose(LegacyOf(file));
    }
}

namespace {

bool WriteAll(HANDLE file, const char* bytes, DWORD count) {
    while (count > 0) {
        DWORD done = 0;
        if (!WriteFile(file, bytes, count, &done, nullptr) || done == 0) {
            return false;
        }
        bytes += done;
        count -= done;
    }
    return true;
}

// Copies what the old file holds from offset on to the end of the new one.
bool CopyTail(const std::string& path, HANDLE to, DWORD offset) {
    HANDLE from = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool copied = SetFilePointer(from, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset;
    char buffer[16384];
    for (DWORD got = 0; copied;) {
        copied = ReadFile(from, buffer, sizeof buffer, &got, nullptr) != 0;
        if (!copied || got == 0) {
            break;
        }
        copied = WriteAll(to, buffer, got);
    }
    CloseHandle(from);
    return copied;
}

bool WriteInPlace(FileHandle file, const void* bytes, int32_t count) {
    return SeekFileStart(file) && WriteFileBytes(file, bytes, count) == count &&
           FlushFileBuffers(reinterpret_cast<HANDLE>(file)) != 0;
}

enum class Replaced { Done, Failed, NotHere };

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// True for name when it is base + ".<process>-<count>.tmp", the names MakeTemporary gives.
bool IsTemporaryName(const std::string& name, const std::string& base) {
    const std::string end = ".tmp";
    if (name.size() <= base.size() + 1 + end.size() || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.' || name.compare(name.size() - end.size(), end.size(), end) != 0) {
        return false;
    }
    const std::string middle =
        name.substr(base.size() + 1, name.size() - base.size() - 1 - end.size());
    const size_t dash = middle.find('-');
    return dash != std::string::npos && AllDigits(middle.substr(0, dash)) &&
           AllDigits(middle.substr(dash + 1));
}

// A save cut off before its rename leaves its new file behind; the next save removes them
// so they never pile up. One that a running save is still writing stays, as that save
// holds it open sharing no deletion, which makes DeleteFileA fail on it.
void RemoveLeftoverTemporaries(const std::string& path) {
    const size_t cut = path.find_last_of("\\/:");
    const std::string folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    const std::string base = path.substr(folder.size());
    const std::string pattern = path + ".*.tmp";
    if (pattern.size() >= MAX_PATH) {
        return;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string name = folder + found.cFileName;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                0 &&
            IsTemporaryName(found.cFileName, base) && UsablePath(name)) {
            DeleteFileA(name.c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A name of its own beside the file, for the new contents: the process and a count tell
// this try from any other, and a name left by a crashed save is passed over.
HANDLE MakeTemporary(const std::string& path, DWORD attributes, std::string* made) {
    static LONG tries = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *made = path + "." + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(InterlockedIncrement(&tries)) + ".tmp";
        if (!UsablePath(*made)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file =
            CreateFileA(made->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Writes the new file beside the old one and moves it over it, the old file's handle
// closed first (it shares no deletion). NotHere when this way cannot keep what the path
// means or cannot be done at all, so the caller writes in place instead.
Replaced ReplaceByNewFile(const std::string& path, FileHandle* old, const void* bytes,
                          int32_t count) {
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD named = GetFileAttributesA(path.c_str());
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(*old), &info) ||
        info.nNumberOfLinks != 1 || named == INVALID_FILE_ATTRIBUTES ||
        (named & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return Replaced::NotHere;
    }
    const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    const uint64_t tail = size > static_cast<uint64_t>(count) ? size - count : 0;
    // Copying a long tail would make the save cost time and disk in step with the file's
    // length; beyond a small tail only the start is written, in place.
    if (tail > static_cast<uint64_t>(CopiedTailLimit)) {
        return Replaced::NotHere;
    }
    // The hidden, system and archive marks carry over; the read-only one kept the save out.
    DWORD attributes =
        info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    std::string tempName;
    HANDLE temp =
        MakeTemporary(path, attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, &tempName);
    if (temp == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder that may not be written (or whose path leaves no room for another name)
        // holds a file that may: write that in place.
        return error == ERROR_ACCESS_DENIED || error == ERROR_FILENAME_EXCED_RANGE
                   ? Replaced::NotHere
                   : Replaced::Failed;
    }
    bool whole = WriteAll(temp, static_cast<const char*>(bytes), static_cast<DWORD>(count)) &&
                 (tail == 0 || CopyTail(path, temp, static_cast<DWORD>(count))) &&
                 FlushFileBuffers(temp) != 0;
    whole = CloseHandle(temp) != 0 && whole;
    if (!whole) {
        DeleteFileA(tempName.c_str());
        return Replaced::Failed;
    }
    CloseFile(*old);
    *old = NoFile;
    if (MoveFileExA(tempName.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return Replaced::Done;
    }
    const DWORD error = GetLastError();
    DeleteFileA(tempName.c_str());
    // Another program holds the file open, sharing its writes but not its deletion: the
    // save goes in place, as that program allows.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                   error == ERROR_LOCK_VIOLATION
               ? Replaced::NotHere
               : Replaced::Failed;
}

} // namespace

bool OverwriteFileStart(const std::string& path, const void* bytes, int32_t count) {
    if (count < 0) {
        return false;
    }
    // Opening for writing decides whether the file may be written at all: the read-only
    // attribute and other programs' sharing keep the save out, as they always have.
    FileHandle file = OpenFileForWriting(path);
    if (file == NoFile) {
        return false;
    }
    RemoveLeftoverTemporaries(path);
    bool written = false;
    switch (ReplaceByNewFile(path, &file, bytes, count)) {
    case Replaced::Done:
        written = true;
        break;
    case Replaced::Failed:
        break;
    case Replaced::NotHere:
        if (file == NoFile) {
            file = OpenFileForWriting(path);
        }
        written = file != NoFile && WriteInPlace(file, bytes, count);
        break;
    }
    CloseFile(file);
    return written;
}

// An ANSI path holds at most MAX_PATH characters with its terminator; a longer one is
// refused rather than cut into the name of another file. So is one with a wildcard: '?'
// stands where the code page had no character for the folder's own (ExecutableFolder),
// and no file name holds '?' or '*'; only a literal path's "\\?\" prefix may.
bool PathFits(const std::string& path) {
    size_t names = path.rfind("\\\\?\\", 0) == 0 ? 4 : 0;
    return path.size() < MAX_PATH && path.find('\0') == std::string::npos &&
           path.find_first_of("?*", names) == std::string::npos;
}
