// Which desktop the Qt layer runs on, and the identity it gives the desktop.
#pragma once

// Whether to ask Qt for X11 ("xcb"): where a session offers both Wayland and X11 (through
// XWayland), unless QT_QPA_PLATFORM chooses. Otherwise Qt chooses. Asked before the
// application object is made.
bool PreferX11();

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

// Whether Qt will run the game on X11: asked for it (by PreferX11 or QT_QPA_PLATFORM), or
// left to choose in a session of X11 alone. Asked before the application object is made.
bool WillRunOnX11();

// Names the desktop entry the running game belongs to (the Wayland app id).
void SetDesktopIdentity();
