// Start-up work that waits on no one else, begun on a helper thread so that the main thread
// finds it done: the X11 platform's libraries and the font configuration.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <thread>

#include "platform/qt/qt_layer.h"

namespace {

// A helper thread that is always joined: by its Finish call, and at the latest when the
// program ends, so that no path leaves one running.
class Helper {
  public:
    template <typename Work> void Begin(Work work) {
        if (!Thread.joinable()) {
            Thread = std::thread(work);
        }
    }
    void Finish() {
        if (Thread.joinable()) {
            Thread.join();
        }
    }
    ~Helper() { Finish(); }

  private:
    std::thread Thread;
};

Helper LibrariesAndFonts;

// What Qt loads on X11 as it makes the application object (its platform plugin's library,
// with the X libraries that one needs) and as it shows the first window (the cursor
// theme's library). Loading them is mostly the linker's work on their symbols, which a
// helper thread can do while the main thread makes the rest of the application object;
// Qt then finds them loaded. They stay loaded, as they would. A library that is not there
// (a Qt built without X11) is simply not loaded.
const char* const X11Libraries[] = {"libQt6XcbQpa.so.6", "libXcursor.so.1"};

} // namespace

void BeginLibraryAndFontWarmUp(bool x11) {
    LibrariesAndFonts.Begin([x11] {
        if (x11) {
            for (const char* library : X11Libraries) {
                dlopen(library, RTLD_NOW | RTLD_LOCAL);
            }
        }
        // Reading the configuration and mapping the font caches is most of what the first
        // font costs, and needs nothing of Qt's; fonts use the configuration made here, as
        // they would one made by Qt's own first call.
        FcInit();
    });
}

void FinishLibraryAndFontWarmUp() {
    LibrariesAndFonts.Finish();
}
