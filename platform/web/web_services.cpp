// The browser layer's services: memory, time, the one-copy lock, the stored results' folder,
// the art, the font, and opening the help page and the web site in new tabs.
#include <cerrno>
#include <emscripten.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/posix_write.h"
#include "platform/web/web_layer.h"
#include "shell/results_access.h"
#include "skin/core_image.h"

namespace {

// Where the results live: a folder of the browser's storage (IndexedDB) for this origin,
// filled from it before the game starts and written back after every change.
constexpr char StoreFolder[] = "/quenmire/";

// clang-format off
EM_ASYNC_JS(bool, AcquirePageLock, (const char* name),
            { return await QuenmirePage.acquireLock(UTF8ToString(name)); });
EM_JS(void, ReleasePageLock, (), { QuenmirePage.unlock(); });
// The mask lets the page read the tables of a file it is asked to import.
EM_ASYNC_JS(void, MountPageStore, (int mask), { await QuenmirePage.mountStore(FS, IDBFS, mask); });
EM_ASYNC_JS(int, DecodePageBitmap, (int id, int32_t* size), {
    const image = await QuenmirePage.decodeBitmap(id);
    if (!image)
        return 0;
    HEAP32[size >> 2] = image.width;
    HEAP32[(size >> 2) + 1] = image.height;
    return 1;
});
// RGBA bytes as 0x00RRGGBB words.
EM_JS(void, CopyPageBitmap, (int id, uint32_t* pixels), {
    const image = QuenmirePage.decoded[id];
    const data = image.data;
    const out = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + image.width * image.height);
    for (let i = 0; i < out.length; ++i) {
        out[i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
    }
    delete QuenmirePage.decoded[id];
});
EM_ASYNC_JS(void, LoadPageFonts, (bool withFile), { await QuenmirePage.loadFonts(withFile); });
EM_JS(void, OpenPageTab, (const char* url), { QuenmirePage.openInTab(UTF8ToString(url)); });
// clang-format on

// A file name of the game's folder: the part after the last '/'.
std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

uint32_t TickCount() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

std::string ExecutableFolder() {
    return StoreFolder;
}

bool GameFolderIsPlayers(const std::string& folder) {
    return !folder.empty() && folder.find('\0') == std::string::npos &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The page's own files: nobody else reaches the browser's storage.
bool OthersCanReplace(const std::string&) {
    return false;
}

// One tab of the site runs the game at a time (the page's own guard).
bool LockResultsFile(const std::string&) {
    return true;
}

void ReleaseResultsLock() {}

// The browser's storage is already the player's own (one per browser profile and site).
std::string PlayerDataFolder() {
    return std::string();
}

// Written whole under a passing name, then moved to path; nothing stands at path when it
// fails. One thread runs the page, so no one makes path between the test and the move.
bool CreateFileHolding(const std::string& path, const void* data, int32_t count) {
    if (path.empty() || path.find('\0') != std::string::npos || count < 0) {
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        return false;
    }
    std::string passing = path + ".new";
    int fd = ::open(passing.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool whole = WriteAll(fd, data, count);
    whole = ::close(fd) == 0 && whole;
    bool made = whole && ::rename(passing.c_str(), path.c_str()) == 0;
    if (!made) {
        ::unlink(passing.c_str());
    }
    return made;
}

InstanceLock StartInstance(const char* name) {
    if (!AcquirePageLock(name != nullptr ? name : "")) {
        return InstanceAlreadyRunning;
    }
    // Only the copy that holds the lock gets here, so a refused tab never touches the store.
    MountPageStore(ResultsFileMask());
    return InstanceLockTaken;
}

void ReleaseInstanceLock() {
    ReleasePageLock();
}

bool LoadPicture(GamePicture picture, CoreImage* image) {
    if (image == nullptr || picture < 0 || picture >= GamePictureCount) {
        return false;
    }
    const int id = picture;
    int32_t size[2] = {0, 0};
    if (!DecodePageBitmap(id, size) || !CreateCoreImage(image, size[0], size[1])) {
        return false;
    }
    CopyPageBitmap(id, image->Pixels);
    return true;
}

void LoadFonts(const std::string& fontPath) {
    // The font comes from the page's folder on the server, beside index.html.
    LoadPageFonts(!fontPath.empty());
}

void ReleaseFonts(const std::string&) {}

void OpenHelpPage(const std::string& path) {
    // The help page lies beside the page on the server, by its own name.
    std::string name = BaseName(path);
    if (!name.empty()) {
        OpenPageTab(name.c_str());
    }
}

void OpenWebAddress(const std::string& address) {
    OpenPageTab(address.c_str());
}
