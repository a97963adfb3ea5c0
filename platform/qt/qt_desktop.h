// Which desktop the Qt layer runs on, and the identity it gives the desktop.
#pragma once

// Whether to ask Qt for X11 ("xcb"): where a session offers both Wayland and X11 (through
// XWayland), unless QT_QPA_PLATFORM chooses. Otherwise Qt chooses. Asked before the
// application object is made.
bool PreferX11();

// Whether Qt will run the game on X11: asked for it (by PreferX11 or QT_QPA_PLATFORM), or
// left to choose in a session of X11 alone. Asked before the application object is made.
bool WillRunOnX11();

// Names the desktop entry the running game belongs to (the Wayland app id).
void SetDesktopIdentity();
