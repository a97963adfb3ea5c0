// The platform services the game calls: windows, input, timers, text, pictures, files.
//
// Exactly one implementation is linked into each program: platform/qt (Linux),
// platform/win32 (Windows), platform/web (the browser), or platform/fake (the recording
// fake of the unit tests). The core never includes a toolkit header; everything it needs
// is declared here, each call with who calls it. Every function is called on the main
// thread unless its comment says otherwise.
//
// The other way round, a layer calls only these functions of the core, on the main thread:
//   RunApplication (shell/startup.h)      the program entry: the game's whole life
//   OnPointerMove (shell/main_window.h)   the pointer moved over the game's part, or anywhere
//                                         while captured
//   OnPointerPress, OnPointerRelease      a press or release of either button there, at
//                                         the event's point
//   HitTest (shell/main_window.h)         which points are the game's and which drag the window
//   OnCellTimer (shell/main_window.h)     a tick of the cell timer (SetCellTimer)
//   OnPaint (shell/main_window.h)         a paint of the main window
//   OnDestroy (shell/main_window.h)       the main window went (CloseMainWindow, the system)
//   OnCommand (shell/commands.h)          a popup menu's choice (TrackPopupMenu)
//   OnKey (shell/keyboard.h)              a key the game takes, pressed in the main window
//   CellText, CountersText, SkinButtonName (shell/reader_text.h)
//                                         what a screen reader says of the main window
//   PaintTop10 (below)                    a paint of the Top 10 dialog
//   OnAboutInit, OnAboutTick, OnAboutPaint, OnAboutClose, OnAboutControlPress
//     (about/about_dialog.h)              the About dialog's life (RunAboutDialog)
//   ReloadResults, ResultsFileMask, Top10Text (shell/results_access.h)
//                                         the web page's store of the results file
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------------------
// The types the interface speaks in.
// ---------------------------------------------------------------------------------------

// Left, top, right, bottom in pixels. Every Rect in the game, whatever it describes,
// follows one rule: right and bottom are exclusive, so a point is inside when
// Left <= X < Right and Top <= Y < Bottom, and the width is Right - Left.
struct Rect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

struct Point {
    int32_t X;
    int32_t Y;
};

struct Size {
    int32_t Width;
    int32_t Height;
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
constexpr bool operator==(const Point& a, const Point& b) {
    return a.X == b.X && a.Y == b.Y;
}

constexpr bool PtInRect(const Rect& r, Point p) {
    return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom;
}

constexpr int32_t RectWidth(const Rect& r) {
    return r.Right - r.Left;
}
constexpr int32_t RectHeight(const Rect& r) {
    return r.Bottom - r.Top;
}

// A 32-bit picture in memory, shared by the painter, the window shape and the platform.
// Pixels are 0x00RRGGBB words (blue in bits 0..7, red in bits 16..23), rows top-down
// with no padding. Bits 24..31 carry no meaning. A null Pixels means "no picture".
// CreateCoreImage (skin/core_image.h) makes one.
struct CoreImage {
    int32_t Width;
    int32_t Height;
    uint32_t* Pixels;
};

// ---------------------------------------------------------------------------------------
// Memory service: zero-filled blocks. Called by the pictures (skin/core_image.cpp), the
// window shape (skin/window_shape.cpp) and the fireworks (about/fireworks.cpp).
// ---------------------------------------------------------------------------------------

// A zero-filled block of size bytes, or null if the heap refuses.
void* MemAlloc(size_t size);
// Resizes block (null: the same as MemAlloc), keeping its contents and zero-filling any
// growth. Null if the heap refuses, and the old block stays valid.
void* MemRealloc(void* block, size_t size);
// Gives a block back; null is ignored.
void MemFree(void* block);

// ---------------------------------------------------------------------------------------
// Time. Called by the rules (SeedGameRandom), the cell timer (shell/cell_timer.cpp) and the
// About box.
// ---------------------------------------------------------------------------------------

// A 32-bit millisecond count that wraps around.
uint32_t TickCount();

// ---------------------------------------------------------------------------------------
// Repaints and the cell timer of the main window. Called by the painter and the shell.
// ---------------------------------------------------------------------------------------

// Marks area (null: the whole window) of the main window for painting; the paint presents
// what the back buffer holds there. The core composes the area before it asks (see
// RepaintArea in skin/painter.h). The window never erases its background.
void RequestRepaint(const Rect* area);
// Paints whatever is marked at once, before returning. Called where a change must be on
// screen before what follows (a cell's frame, a button's face before its menu opens).
void UpdateNow();
// Starts the main window's 50 ms timer, whose ticks reach OnCellTimer: its first tick
// firstTickMs (1 to 50) from now, then one every 50 ms; false when it could not be made. The
// core picks the first delay, so a timer woken from rest keeps its beat. KillCellTimer stops it.
// Besides making the timer at start-up and ending it with the window, the core stops it while no
// tick could change anything and starts it again when one could (LetCellTimerRest), so both are
// cheap and may come often.
bool SetCellTimer(uint32_t firstTickMs);
void KillCellTimer();

// ---------------------------------------------------------------------------------------
// Files, for the results file. Real files in every implementation, the fake included.
// Called by the results file (results/results_file.cpp), its place (shell/results_place.cpp)
// and the start-up (shell/startup.cpp, shell/game_files.cpp).
// ---------------------------------------------------------------------------------------

using FileHandle = intptr_t;
constexpr FileHandle NoFile = -1;

// Opens an existing file for reading; NoFile when it cannot.
FileHandle OpenFileForReading(const std::string& path);
// Creates an empty file (an existing one is not truncated) and opens it for reading and
// writing; NoFile when that is impossible.
FileHandle CreateEmptyFile(const std::string& path);
// Whether anything stands at path.
bool FileExists(const std::string& path);
// Back to the first byte; false when the file cannot be moved in.
bool SeekFileStart(FileHandle file);
// Reads up to count bytes from the file's position: the number of bytes read, or -1.
int32_t ReadFileBytes(FileHandle file, void* buffer, int32_t count);
// Closes a file of OpenFileForReading or CreateEmptyFile; NoFile is ignored.
void CloseFile(FileHandle file);
inline constexpr int32_t CopiedTailLimit = 64 * 1024; // longer tails are kept by writing in place
// Overwrites the first count bytes of the existing file at path, keeping what lies after
// them, so that a crash or a power cut leaves either the whole old file or the whole new
// one: the new contents go to a file of their own in the same folder, which is flushed to
// disk and then renamed over the old. Where renaming cannot be done or would change what
// the path means (only the file, not its folder, may be written; the path is a link or one
// of several names of the file; the new file could not be given the old one's owner), or
// where it would copy more than CopiedTailLimit bytes after them, so that a save costs the
// same for any file, the bytes are written in place and flushed. The save never writes
// through a link that someone else made or could change, and removes the new files of
// earlier saves that were killed on the way. Nothing is created: false, with nothing written, when
// the file is missing or cannot be opened for writing, and also when the new contents could not be
// made whole (a full disk), which leaves the old file as it was.
bool OverwriteFileStart(const std::string& path, const void* bytes, int32_t count);

// The executable's folder with its closing separator, or "" when it cannot be told (the
// bare names then go relative to the current folder). Built without a length limit. On
// Windows it is the form the ANSI file calls reach: the short (8.3) form where the ANSI
// code page lacks a character of the name, and where there is none, a text with '?' in
// that place, which PathFits refuses.
std::string ExecutableFolder();
// True when folder + name can be used as a path on this platform (a Windows path that
// would not fit its 260 characters, or that holds '?' or '*', is refused instead of being
// cut or turned into another name).
bool PathFits(const std::string& path);

// Where the game's files may come from and the results file may live, asked by
// LoadResources.
// True when folder (the executable's; "" is the current folder) is the player's own: the
// player owns it, nobody else can write into it, and the player can make files in it.
bool GameFolderIsPlayers(const std::string& folder);
// True when someone other than the player and the system's administrator could make path
// name other contents (a folder others can write into, another user's file or link, a
// link to such a place): the game then neither reads it as its own nor writes it.
bool OthersCanReplace(const std::string& path);
// The player's own folder for the game's files, with its closing separator, made (for the
// player alone) when missing; "" where the platform keeps none, it cannot be made, or it is
// not the player's alone.
std::string PlayerDataFolder();
// Makes the new file path holding the count bytes of data, all or nothing: false, and no
// file at path, when one stands there already or the bytes cannot all be written.
bool CreateFileHolding(const std::string& path, const void* data, int32_t count);
// Keeps every other process from working on the results file at path until the lock is
// released or this process ends, whatever user or environment it runs under; false when
// another process holds it. Where the system cannot lock, it goes on without the lock.
bool LockResultsFile(const std::string& path);
// Gives that lock back; called by ReleaseResources.
void ReleaseResultsLock();

// ---------------------------------------------------------------------------------------
// Start-up and shutdown. Called by RunApplication (shell/startup.cpp), which each layer's
// program entry calls.
// ---------------------------------------------------------------------------------------

// What became of the single-instance lock named after InstanceName.
enum InstanceLock : int32_t {
    InstanceLockTaken,      // this copy holds it, or the platform has nowhere to keep one
    InstanceAlreadyRunning, // another copy holds it
    InstanceCannotStart     // the game cannot start here, and the layer has said why: the
                            // lock's place is not the player's alone (another user could
                            // have made it), or no window could ever be shown (no display)
};
// The first call of the run: takes the single-instance lock named name, and only once this
// copy holds it brings the platform up for the game (the window system, the main window's
// kind, whatever the dialogs need), so that a second copy touches nothing. Answers
// InstanceLockTaken with the lock held and the platform up; otherwise nothing is held.
InstanceLock StartInstance(const char* name);
// The last call of the run: gives the lock back.
void ReleaseInstanceLock();

// The game's four pictures, built into the program: the window's skin and the sheets of
// the cells, the buttons and the counters' digits.
enum GamePicture : int32_t { SkinPicture, CellSheetPicture, ButtonSheetPicture, DigitSheetPicture };
constexpr int32_t GamePictureCount = 4;
// Decodes picture into an image made with CreateCoreImage; false (the image left empty)
// when it is missing, does not decode, or is none of the four.
bool LoadPicture(GamePicture picture, CoreImage* image);

enum FontId : int32_t { GameFont = 0, AboutFont = 1 };
// Adds the font file for the program's own use and creates GameFont (face "WILLROGE",
// 18 px) and AboutFont (bold, 18 px, default face). A missing file falls back quietly.
void LoadFonts(const std::string& fontPath);
// Ends both fonts and takes the file back out of the program's fonts.
void ReleaseFonts(const std::string& fontPath);

// Runs the message loop until PostQuit; returns the quit code.
int32_t RunMessageLoop();
// Ends the loop with code once the current event has been handled; called by OnDestroy.
void PostQuit(int32_t code);

// ---------------------------------------------------------------------------------------
// The main window. Called by CreateMainWindow, the pointer handlers (shell/main_window.cpp)
// and the commands (shell/commands.cpp).
// ---------------------------------------------------------------------------------------

// Creates the frameless, topmost main window with a taskbar entry, not yet visible; false
// when the window system could not make it (then no other window call has any effect).
bool CreatePlatformWindow(const char* className, const char* title);
// The primary display's size in pixels, for centring the window.
Size PrimaryScreenSize();
// Moves and sizes the window, on top, without activating it.
void PlaceMainWindow(Point position, Size size);
// The window's rectangle in screen coordinates, for placing the menus under their buttons.
Rect MainWindowScreenRect();
// Shows the window, once it is placed, shaped and has its back buffer.
void ShowMainWindow();

// Gives the main window the shape of the union of count rectangles in window pixels (count
// 0: a window that shows none of itself and takes no pointer input); the layer keeps its own
// copy. Where the window system makes no shape of them, the window keeps its rectangle.
// Called once by CreateMainWindow, with the runs of skin/window_shape.h.
void SetMainWindowShape(const Rect* rects, int32_t count);

// The pointer's current position in main-window coordinates, asked by the cell timer's
// tick when a button's hover or press may have to end. A layer that hears of every move
// of the pointer over the window may answer from the last event while it knows the
// pointer has not left the window since, instead of asking the window system.
Point PointerPosition();
// From a press in the game's part to its release, every move and the release reach the
// main window wherever the pointer goes. Called by OnPointerPress and OnPointerRelease.
void CapturePointer();
void ReleasePointer();

// Minimizes the main window before returning, so that it is out of the way of whatever
// opens next (the help page, the web site). Called by the Minimize button and those two
// commands.
void MinimizeMainWindow();
// Closes the main window once the handler now running has returned: the window then goes
// as it does when the system closes it (OnDestroy ends the game). Called by the Close
// button and the Exit command.
void CloseMainWindow();

// Hands the game's help page, a local file (its path absolute or relative to the current
// folder, taken byte for byte, never as an address), to the desktop's viewer for it.
// Failures are silent.
void OpenHelpPage(const std::string& path);
// Hands a web address that WebAddressToOpen (shell/web_address.h) has accepted, as it
// stands, to the desktop's browser. Failures are silent.
void OpenWebAddress(const std::string& address);

// ---------------------------------------------------------------------------------------
// Painting. A PaintSurface is the platform's paint context of one window, valid during
// one paint callback (OnPaint, PaintTop10, the About control's paint). Called by the
// painter (skin/painter.cpp), the Top 10 table (results/top10_paint.cpp) and the fireworks.
// ---------------------------------------------------------------------------------------

struct PaintSurface;

// Copies the image to the surface at (0, 0), without smoothing, as far as the surface is
// being painted.
void PresentImage(PaintSurface* surface, const CoreImage& image);
// Shows an 8-bit picture through a palette at (0, 0): pixels are height rows of width bytes
// with no gap, row 0 at the bottom; palette holds 256 colours, 0x00RRGGBB. A width that is
// not a positive multiple of 4, or a height below 1, shows nothing.
constexpr int32_t Indexed8PaletteSize = 256;
void PresentIndexed8(PaintSurface* surface, int32_t width, int32_t height, const uint32_t* palette,
                     const uint8_t* pixels);

// Text flags. Text is left- and top-aligned and cut off at its box unless a flag says
// otherwise; an "&" is always an ordinary character.
constexpr uint32_t TextLeft = 0;
constexpr uint32_t TextRight = 1u << 0;           // right-aligned
constexpr uint32_t TextVCenter = 1u << 1;         // centred vertically (single lines only)
constexpr uint32_t TextSingleLine = 1u << 2;      // one line, never broken
constexpr uint32_t TextExternalLeading = 1u << 3; // the line height includes the external leading
constexpr uint32_t TextNoPrefix = 1u << 4;        // no mnemonic (what every layer does anyway)
constexpr uint32_t TextEndEllipsis = 1u << 5;     // a line too long ends in "..."

struct TextStyle {
    FontId Font;
    uint32_t Flags;
    bool Opaque;         // fill the text's background with BackColour
    bool DefaultColours; // the surface's default text colour; TextColour is then unused
    uint32_t TextColour; // 0x00RRGGBB
    uint32_t BackColour; // 0x00RRGGBB
};
// Draws text (single-byte, zero-terminated, drawn literally) in box, clipped to the box.
void DrawTextIn(PaintSurface* surface, const Rect& box, const char* text, const TextStyle& style);
// A raised inner edge on all four sides of box.
void DrawRaisedInnerEdge(PaintSurface* surface, const Rect& box);

// ---------------------------------------------------------------------------------------
// A screen reader's view of the main window: the board as a table of BoardRows x
// BoardColumns cells, the counters, the skin buttons, with the texts of shell/reader_text.h.
// Layers without a screen reader's interface do nothing. Called by the keyboard
// (shell/keyboard.cpp) and the shell's showing of changes (shell/show_changes.cpp).
// ---------------------------------------------------------------------------------------

// The keyboard's focus moved to cell (col, row) of the board: a screen reader follows it.
void FocusBoardCell(int32_t col, int32_t row);
// Texts of cells or counters changed: a screen reader that shows them asks again.
void ReaderTextsChanged();
// Says text once, politely, without moving the focus (a probe's result, a catch, a game won).
void AnnounceToReader(const char* text);

// ---------------------------------------------------------------------------------------
// Menus, message boxes and the dialogs. Each runs a modal loop on the main thread in
// which the cell timer keeps ticking. Called by the commands (shell/commands.cpp) and the
// end of a game (shell/end_of_game.cpp).
// ---------------------------------------------------------------------------------------

struct MenuItem {
    uint32_t Id;      // 0 for a separator
    const char* Text; // "&" marks the mnemonic
};
// How a popup menu closed without a choice: Left or Right asks for the neighbouring skin
// button's menu or dialog, as in a desktop's menu bar.
enum MenuExit : int32_t { MenuExitClosed, MenuExitLeft, MenuExitRight };
// Opens a popup menu with its top-left corner at screenPoint; byKeyboard highlights its
// first item, as a menu opened by a key does. Once it has closed, the chosen item's id
// reaches OnCommand (the platform may post it); nothing for no choice. Answers how it closed:
// MenuExitClosed for a choice, Escape or a click elsewhere.
MenuExit TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint, bool byKeyboard);

enum MessageBoxKind : int32_t { MessageInformationOk = 0, MessageQuestionYesNo = 1 };
// The button that closed a message box; closing it any other way answers Ok for the
// information box and No for the question.
enum MessageAnswer : int32_t { AnswerOk, AnswerYes, AnswerNo };
// A message box owned by the main window: "Are you sure?" before a new game, "Game Over".
MessageAnswer ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind);

// How the Options dialog ended.
enum OptionsOutcome : int32_t {
    OptionsCancelled, // Cancel, Escape, the close box, or a dialog that could not be shown
    OptionsNoLevel,   // OK while the field held no whole number within the range
    OptionsChosen     // OK with Level, within the range
};
struct OptionsAnswer {
    OptionsOutcome Outcome;
    int32_t Level; // meaningful for OptionsChosen only
};
// The Options dialog; the level's field starts at level and takes low..high.
OptionsAnswer RunOptionsDialog(int32_t low, int32_t high, int32_t level);

// The name dialog "Enter your name": the field starts with name; on any way out the
// field's text, at most capacity - 1 characters of Windows-1252 (one byte each), is
// written into name.
void RunNameDialog(char* name, size_t capacity);

// The Top 10 dialog, width pixels wide outside and the caption's height plus 290 high, in
// the middle of the screen; its paint calls PaintTop10. Called by ShowTop10.
void RunTop10Dialog(int32_t width);
// The callback of that paint: the table of the current level (results/top10_paint.cpp).
void PaintTop10(PaintSurface* surface);

// ---------------------------------------------------------------------------------------
// The About box's credits text: rasterised once per showing into the text mask. Called by
// the fireworks (about/fireworks.cpp).
// ---------------------------------------------------------------------------------------

// Draws text in AboutFont without smoothing into a width x height byte buffer (row 0 at
// the top, nonzero where a pixel is lit): measured with word breaks at width, the block
// centred on the buffer ((width - w) / 2, (height - h) / 2), every line centred in the
// block, "&" an ordinary character. The buffer arrives zero-filled.
void RasteriseAboutText(uint8_t* buffer, int32_t width, int32_t height, const char* text);

// ---------------------------------------------------------------------------------------
// The About box and its ticker thread. Called by about/about_dialog.cpp.
//
// RunAboutDialog runs the dialog and calls back into the core on the main thread:
// OnAboutInit once the dialog and its control exist, OnAboutTick for every delivered tick,
// OnAboutPaint for every paint of the control, OnAboutClose for OK, Enter, Escape and the
// close box, and OnAboutControlPress when the control is clicked (all in
// about/about_dialog.h).
// ---------------------------------------------------------------------------------------

// Runs the dialog "About" modally, owned by the main window. showing names this showing:
// PostAboutTick(showing) reaches this dialog and no other. Returns once it has closed.
void RunAboutDialog(uint32_t showing);
// Ends the About dialog that is running.
void EndAboutDialog();
// Marks the whole About control for painting, without erasing its background.
void RequestAboutRepaint();
// Gives the keyboard focus to the About control.
void FocusAboutControl();
// Any thread: queues one tick for the About dialog of showing, without waiting for it to
// be handled. False, and nothing queued, when that dialog does not exist (not yet, or no
// longer); true otherwise, even if the window system dropped the tick. Every queued tick
// reaches OnAboutTick once, in order, none merged or dropped, as long as its dialog exists.
bool PostAboutTick(uint32_t showing);

// A thread of the platform, made suspended: it runs proc(argument) once resumed.
struct PlatformThread;
// Null when no thread can be made.
PlatformThread* CreateSuspendedThread(void (*proc)(void*), void* argument);
// Lets a suspended thread run; nothing for null or a thread already resumed.
void ResumePlatformThread(PlatformThread* thread);
// Resumes the thread if it is still suspended, waits until proc has returned and frees
// the thread; nothing for null.
void JoinPlatformThread(PlatformThread* thread);
// Any thread: puts the calling thread to sleep for at least milliseconds.
void SleepMilliseconds(uint32_t milliseconds);
