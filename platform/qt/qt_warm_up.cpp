// Start-up work that waits on no one else, begun on helper threads so that the main thread
// finds it done: the font configuration, and the connection to the session bus.
#include <QDBusConnection>
#include <QGuiApplication>
#include <QString>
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

Helper Fontconfig;
Helper SessionBus;

// The platforms whose accessibility bridge talks to the session bus as the first window
// is shown.
bool BridgeUsesSessionBus() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

void BeginFontconfigWarmUp() {
    // Reading the configuration and mapping the font caches is most of what the first font
    // costs, and needs nothing of Qt's; the application object takes longer to make. Fonts
    // use the configuration this makes, as they would one made by Qt's own first call.
    Fontconfig.Begin([] { FcInit(); });
}

void FinishFontconfigWarmUp() {
    Fontconfig.Finish();
}

void BeginSessionBusWarmUp() {
    if (QCoreApplication::instance() == nullptr || !BridgeUsesSessionBus()) {
        return;
    }
    // Showing the first window starts the accessibility bridge, which connects to the
    // session bus and waits for the connection before the window can paint. The connection
    // is the one shared default connection, made here while the main thread loads the
    // resources; the bridge then finds it made and asks what it asks, as before.
    SessionBus.Begin([] { QDBusConnection::sessionBus(); });
}

void FinishSessionBusWarmUp() {
    SessionBus.Finish();
}
