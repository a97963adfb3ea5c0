// The file services on Windows: the legacy file calls for reading and writing, CreateFileA
// for making a new empty file.
#include <windows.h>

#include "platform/platform.h"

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
        if (n == static_cast<UINT>(HFILE_ERROR)) {
            return done == 0 ? -1 : done;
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

// An ANSI path holds at most MAX_PATH characters with its terminator; a longer one is
// refused rather than cut into the name of another file. So is one with a wildcard: '?'
// stands where the code page had no character for the folder's own (ExecutableFolder),
// and no file name holds '?' or '*'; only a literal path's "\\?\" prefix may.
bool PathFits(const std::string& path) {
    size_t names = path.rfind("\\\\?\\", 0) == 0 ? 4 : 0;
    return path.size() < MAX_PATH && path.find('\0') == std::string::npos &&
           path.find_first_of("?*", names) == std::string::npos;
}
