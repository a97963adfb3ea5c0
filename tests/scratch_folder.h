// A fresh folder of one test's own under the temporary folder, removed with all it holds.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class ScratchFolder {
  public:
    // create_directory says false for a name that is already there, so no two tests, runs
    // or users ever share a folder, and nothing a run leaves meets the next one.
    explicit ScratchFolder(const std::string& kind = "test") {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && Path_.empty(); ++attempt) {
            std::filesystem::path candidate =
                base / ("quenmire-" + kind + "-" + std::to_string(random()) + "-" +
                        std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
                Path_ = candidate;
            }
        }
    }
    ~ScratchFolder() {
        if (!Path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(Path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Made() const { return !Path_.empty(); }
    const std::filesystem::path& Path() const { return Path_; }
    // The folder as the game names its own: with the separator at the end.
    std::string WithSeparator() const {
        return (Path_ / std::filesystem::path()).make_preferred().string();
    }

  private:
    std::filesystem::path Path_;
};
