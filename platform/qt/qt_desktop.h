// Which desktop the Qt layer runs on, and the identity it gives the desktop.
#pragma once

#include <string>

struct xcb_connection_t;

// The desktop the game asks Qt for, chosen before the application object is made.
enum class DesktopChoice {
    UserChoice, // QT_QPA_PLATFORM names one: Qt follows it, unasked
    X11,        // the X server DISPLAY names answers (in a Wayland session, its XWayland)
    Wayland,    // no X server answers, but the compositor WAYLAND_DISPLAY names does
    NoDisplay,  // neither: there is nothing to show a window on
};

// Asks which desktop answers, once, as it is made: X11 wherever its server answers a
// connection, as through XWayland the window can be shaped, centred and kept on top; else
// Wayland where its compositor listens. Each is asked only when its variable names it, and
// the user's own choice not at all. Made before the application object and kept until Qt
// has connected: the X connection it made stays open while it lives, so that an X server
// which resets when its last client leaves (a bare one) does not reset in between.
class DesktopProbe {
  public:
    DesktopProbe();
    ~DesktopProbe();
    DesktopProbe(const DesktopProbe&) = delete;
    DesktopProbe& operator=(const DesktopProbe&) = delete;

    DesktopChoice Choice() const { return Chosen; }
    // The line that says why the game cannot start without a display (the X server's own
    // reason where it refused), newline included.
    std::string NoDisplayLine() const;

  private:
    DesktopChoice Chosen;
    xcb_connection_t* X11 = nullptr;
    std::string X11Refusal; // what libxcb said of a failed connection, as one line
};

// Whether the main window should have an alpha channel, asked when it is made. On X11 only
// where a compositor shows it: a compositing manager runs (it owns _NET_WM_CM_S<screen>) or
// the X server is a Wayland session's XWayland. Without one an X server shows a 32-bit
// window through its own automatic compositing, dearer for every frame, and the X shape
// alone cuts the outline there. Everywhere else (Wayland) always, as the compositor shows
// the outline from the alpha channel and ignores any shape.
bool WantsTranslucentWindow();

// While it lives, the application object made has its windows' pictures reach an X server
// through the connection itself rather than shared memory, unless the user chose already.
// Shared memory costs a round trip before every paint that touches what the last one sent
// (so that the server never reads pixels being drawn), which wakes the server twice for
// each frame of an animated cell; a frame is a few kilobytes, which the connection carries
// for less. Qt reads its setting only while the application object is made, so nothing the
// game opens later (a browser for the help page) inherits it.
class PicturesThroughConnection {
  public:
    PicturesThroughConnection();
    ~PicturesThroughConnection();
    PicturesThroughConnection(const PicturesThroughConnection&) = delete;
    PicturesThroughConnection& operator=(const PicturesThroughConnection&) = delete;

  private:
    bool Chosen;
};

// Names the desktop entry the running game belongs to (the Wayland app id).
void SetDesktopIdentity();
