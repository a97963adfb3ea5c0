// The main window: creation from the skin, the hit test, the skin buttons' states and input.
#include "shell/main_window.h"

#include <string>

#include "platform/platform.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/cell_timer.h"
#include "shell/commands.h"
#include "shell/end_of_game.h"
#include "shell/keyboard.h"
#include "shell/reader_text.h"
#include "shell/show_changes.h"
#include "shell/startup.h"
#include "skin/painter.h"
#include "skin/skin_buttons.h"
#include "skin/window_shape.h"

Point WindowPos{0, 0};

namespace {

constexpr char WindowTitle[] = "Quenmire";

// The small buttons' faces reach two pixels past their rectangles: the whole face is
// repainted, or those pixels would keep the old face.
void SetButtonState(int32_t index, int32_t state) {
    SkinButtons[index].State = state;
    Rect face = ButtonFaceRect(index);
    RepaintArea(&face);
}

// Every button that is not normal and for which leaves(button) holds goes back to normal.
template <typename Predicate> void ResetButtonsWhere(Predicate leaves) {
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        if (SkinButtons[i].State != StateNormal && leaves(SkinButtons[i])) {
            SetButtonState(i, StateNormal);
        }
    }
}

} // namespace

bool CreateMainWindow() {
    if (!CreatePlatformWindow(InstanceName, WindowTitle)) {
        return false;
    }
    if (SkinBitmap.Pixels != nullptr) {
        // The skin is WindowSize; a damaged one gives the window its own size.
        Size size{SkinBitmap.Width, SkinBitmap.Height};
        Size screen = PrimaryScreenSize();
        WindowPos = Point{screen.Width / 2 - size.Width / 2, screen.Height / 2 - size.Height / 2};
        ShapeRuns runs;
        bool shaped =
            RegionFromColourKey(&SkinBitmap, KeyColour, Rect{0, 0, size.Width, size.Height}, &runs);
        PlaceMainWindow(WindowPos, size);
        // Without runs (out of memory) the window keeps its plain rectangle.
        if (shaped) {
            SetMainWindowShape(runs.Rects, runs.Count);
        }
        FreeShapeRuns(&runs);
        // The first paint, before the first deal, shows the skin and a closed board.
        if (CreateBackBuffer()) {
            ComposeFrame();
        }
    }
    ShowMainWindow();
    UpdateNow();
    return true;
}

HitArea HitTest(Point p) {
    for (const SkinButton& button : SkinButtons) {
        if (PtInRect(button.Rect, p)) {
            return HitClient;
        }
    }
    return PtInRect(BoardRect, p) ? HitClient : HitCaption;
}

void OnPointerMove(Point p) {
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        if (PtInRect(SkinButtons[i].Rect, p) && SkinButtons[i].State == StateNormal) {
            ResetButtonsWhere([](const SkinButton&) { return true; });
            SetButtonState(i, StateHover);
            PaceCellTimer();
            return;
        }
    }
}

void OnPointerPress(Point p) {
    CapturePointer();
    if (PtInRect(BoardRect, p)) {
        HideBoardCursor();
    }
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        if (PtInRect(SkinButtons[i].Rect, p)) {
            SetButtonState(i, StatePressed);
        }
    }
    PaceCellTimer();
}

void OnPointerRelease(Point p) {
    ReleasePointer();
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        if (SkinButtons[i].State == StatePressed) {
            // The normal face is on screen before the button's menu or dialog opens.
            SetButtonState(i, StateNormal);
            UpdateNow();
            RunSkinButton(i + 1, p);
        }
    }
    if (Game.FoxesLeft != 0 && PtInRect(BoardRect, p)) {
        ShowProbe((p.X - BoardRect.Left) / CellPitchX, (p.Y - BoardRect.Top) / CellPitchY);
    }
    PaceCellTimer();
}

void OnCellTimer() {
    if (Game.Busy != 0) {
        return;
    }
    Game.Busy = 1;
    // Ends a hover, or cancels a press, once the pointer has left the button. With every
    // button normal there is nothing to end, and the pointer need not be asked for (on X
    // that is a round trip to the server).
    if (!AllButtonsNormal()) {
        Point p = PointerPosition();
        ResetButtonsWhere([p](const SkinButton& button) { return !PtInRect(button.Rect, p); });
    }
    GameChanges changes = TickCells();
    ShowChanges(changes);
    // The board is on screen before the end of the game opens its dialogs; those run with
    // Busy still held, so the ticks their modal loops deliver are skipped.
    if (changes.BoardChanged) {
        UpdateNow();
    }
    if (changes.Won) {
        std::string said = "All foxes caught. " + CountersText();
        AnnounceToReader(said.c_str());
        RecordResult();
    }
    Game.Busy = 0;
    PaceCellTimer();
}

void OnPaint(PaintSurface* surface) {
    PaintFrame(surface);
    PaintCounters(surface);
}

void OnDestroy() {
    StopCellTimer();
    PostQuit(0);
}
