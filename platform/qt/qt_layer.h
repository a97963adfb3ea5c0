// Shared pieces of the Qt layer: the owner window, the paint surface, fonts, dialog units.
#pragma once

#include <QFont>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "shell/keyboard.h"

class QKeyEvent;
class QPainter;
class QWidget;

// The platform's paint context: valid for one paintEvent of one widget. A widget that lets
// the core paint (the main window, the Top 10 table, the About control) wraps its QPainter
// in one of these and passes its address on.
struct PaintSurface {
    QPainter* Painter;
    // What the paint event asked for, where the widget says so (empty: all of it): text
    // wholly outside it is not laid out for nothing.
    QRegion Exposed = QRegion();
};

// A core rectangle (right and bottom exclusive) as a QRect.
inline QRect ToQRect(const Rect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The main window, owner of every dialog, menu and message box; null before
// CreatePlatformWindow and after the window is gone.
QWidget* MainWindowWidget();

// The game's key for a key event of the main window; false for a key the game does not take.
bool GameKeyOf(const QKeyEvent* event, GameKey* key);
// Makes window's accessible interface the game's (the board, the counters, the buttons).
void WatchReader(QWidget* window);

// Follows the pointer through the window's own events, for PointerPosition.
void WatchPointer(QWidget* window);
// The pointer's screen position as the window's last event carried it, while it is known
// not to have moved since without the window hearing of it; false when it is not known.
bool LastKnownPointer(QPoint* global);

// The application object (unless there is one), made for the display the desktop probe
// chose, with the game's name and icon. False, having said why in one line, without a
// display.
bool StartQtLayer();

// The single-instance lock named name, in the player's runtime folder and a place of
// theirs in the home folder; InstanceCannotStart (having said why) where a place is not
// theirs alone.
InstanceLock AcquireInstanceLock(const char* name);
// AcquireInstanceLock with its places under folders of the caller's: the runtime folder is
// runtimeBase/<uid> (the real base is /run/user) and the other place home/.cache/quenmire
// (the real home is the account's), so tests can run it in folders of their own.
InstanceLock AcquireInstanceLockUnder(const char* name, const std::string& runtimeBase,
                                      const std::string& home);

// GameFont and AboutFont as made by LoadFonts (a default font before that).
const QFont& LayerFont(FontId id);

// A single-byte text of the core as a QString, every byte read as Windows-1252: the text
// of names in the results file on every build, and of every other text the core hands over.
QString LayerText(const char* text);

// Dialog units of the classic 8-point base at 96 DPI: one horizontal unit is 6/4 px and
// one vertical unit 13/8 px, rounded to the nearest pixel as the dialog manager does.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
// A control's rectangle from its template position and size in dialog units.
QRect DialogUnitRect(int x, int y, int width, int height);

// The window flags of every modal dialog: a caption and a close box, no minimize or
// maximize. A dialog made with the main window as its parent is also transient for it, so
// the window manager minimizes and restores the two together.
Qt::WindowFlags DialogWindowFlags();

// Where a dialog is centred: the primary screen's work area (a centred dialog template) or
// the whole primary screen (the Top 10).
enum class DialogArea { WorkArea, Screen };
// Centres dialog's whole frame on area now, when it is shown and whenever the window
// manager's frame around it arrives or changes; fit, when given, sizes it first each time.
void CentreDialog(QWidget* dialog, DialogArea area, std::function<void()> fit = {});

// ---------------------------------------------------------------------------------------
// Used between the layer's own files.
// ---------------------------------------------------------------------------------------

class QIcon;
// The window's icon from the built-in resources (16, 32, 48 and 64 pixels square).
QIcon LayerIcon();
