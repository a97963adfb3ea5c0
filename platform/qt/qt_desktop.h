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

// Names the desktop entry the running game belongs to (the Wayland app id).
void SetDesktopIdentity();
