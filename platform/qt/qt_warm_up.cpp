// Start-up work that waits on no one else, done on a helper thread while the application
// object is made, so that the main thread finds it done: the X11 platform's libraries and
// the font configuration.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include "platform/qt/qt_layer.h"

namespace {

// What Qt loads on X11 as it makes the application object (its platform plugin's library,
// with the X libraries that one needs) and as it shows the first window (the cursor
// theme's library). Loading them is mostly the linker's work on their symbols, which a
// helper thread can do while the main thread makes the rest of the application object;
// Qt then finds them loaded. They stay loaded, as they would. A library that is not there
// (a Qt built without X11) is simply not loaded.
const char* const X11Libraries[] = {"libQt6XcbQpa.so.6", "libXcursor.so.1"};

} // namespace

StartUpWarmUp::StartUpWarmUp(bool x11)
    : Helper([x11] {
          if (x11) {
              for (const char* library : X11Libraries) {
                  dlopen(library, RTLD_NOW | RTLD_LOCAL);
              }
          }
          // Reading the configuration and mapping the font caches is most of what the first
          // font costs, and needs nothing of Qt's; fonts use the configuration made here, as
          // they would one made by Qt's own first call.
          FcInit();
      }) {}

StartUpWarmUp::~StartUpWarmUp() {
    Helper.join();
}
