// Helpers of the Windows layer's tests: a temporary folder and a 32-bit drawing surface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win32_layer.h"

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        static int serial = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("quenmire-win32-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(++serial));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string PathOf(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// A memory DC over a top-down 32-bit DIB section: what is drawn can be read back exactly.
class Surface {
  public:
    Surface(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = TopDown32BitInfo(width, height);
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Surface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool Ready() const { return dc_ != nullptr && bits_ != nullptr; }
    PaintSurface* Paint() {
        surface_.Dc = dc_;
        return &surface_;
    }
    // 0x00RRGGBB of pixel (x, y), y from the top.
    uint32_t At(int x, int y) {
        GdiFlush();
        return bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x] & 0x00FFFFFFu;
    }
    void Fill(uint32_t rgb) {
        GdiFlush();
        std::fill(bits_, bits_ + static_cast<size_t>(width_) * static_cast<size_t>(height_), rgb);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
    PaintSurface surface_{nullptr};
};
