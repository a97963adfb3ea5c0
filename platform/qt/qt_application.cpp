// The start of a run, the application object and the message loop on Linux.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_layer.h"
#ifdef QUENMIRE_TEST_HOOKS
#include "platform/qt/qt_test_input.h"
#endif

namespace {

bool QuitPosted = false;
int32_t QuitCode = 0;

// QApplication keeps references to these for its whole life. The program reads no command
// line: only its name is passed on, and the platform the layer prefers (see qt_desktop.h).
int ArgumentCount = 1;
char ProgramName[] = "Quenmire";
char PlatformOption[] = "-platform";
char X11Platform[] = "xcb";
char WaylandPlatform[] = "wayland";
char* Arguments[] = {ProgramName, nullptr, nullptr, nullptr};

} // namespace

bool StartQtLayer() {
    if (QApplication::instance() == nullptr) {
        const DesktopProbe desktop;
        if (desktop.Choice() == DesktopChoice::NoDisplay) {
            // Qt would print its plugin's failure and abort; the player learns more here.
            std::fputs(desktop.NoDisplayLine().c_str(), stderr);
            return false;
        }
        // As an argument rather than QT_QPA_PLATFORM, so that what the game opens (a
        // browser for the help page) chooses its own platform.
        if (desktop.Choice() != DesktopChoice::UserChoice) {
            Arguments[1] = PlatformOption;
            Arguments[2] = desktop.Choice() == DesktopChoice::X11 ? X11Platform : WaylandPlatform;
            ArgumentCount = 3;
        }
        const PicturesThroughConnection pictures;
        new QApplication(ArgumentCount, Arguments);
    }
    QApplication::setApplicationName(QStringLiteral("Quenmire"));
    QApplication::setWindowIcon(LayerIcon());
    SetDesktopIdentity();
#ifdef QUENMIRE_TEST_HOOKS
    StartTestInput(); // only in the builds of the end-to-end runs
#endif
    // The loop ends through PostQuit alone, as the main window's destroy handling says.
    QApplication::setQuitOnLastWindowClosed(false);
    QuitPosted = false;
    QuitCode = 0;
    return true;
}

// Only the copy that holds the lock connects to the display.
InstanceLock StartInstance(const char* name) {
    InstanceLock lock = AcquireInstanceLock(name);
    if (lock != InstanceLockTaken) {
        return lock;
    }
    if (!StartQtLayer()) {
        ReleaseInstanceLock();
        return InstanceCannotStart;
    }
    return InstanceLockTaken;
}

int32_t RunMessageLoop() {
    if (!QuitPosted) {
        QApplication::exec();
    }
    QuitPosted = false;
    return QuitCode;
}

void PostQuit(int32_t code) {
    // Remembered, so a quit posted before the loop starts still ends it at once.
    QuitPosted = true;
    QuitCode = code;
    QCoreApplication::exit(code);
}
