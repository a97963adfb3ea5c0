// The main window: creation from the skin, the hit test, the skin buttons' states and input.
#include "shell/main_window.h"

#include "platform/platform.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "rules/probe.h"
#include "shell/commands.h"
#include "shell/skin_buttons.h"
#include "shell/startup.h"
#include "skin/painter.h"
#include "skin/window_shape.h"

Point WindowPos{0, 0};
Size MainWindowSize{0, 0};

namespace {

constexpr char WindowTitle[] = "Quenmire";

void SetButtonState(int32_t index, int32_t state) {
    SkinButtons[index].State = state;
    RequestRepaint(&SkinButtons[index].Rect, false);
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
        MainWindowSize = Size{SkinBitmap.Width, SkinBitmap.Height};
        Size screen = PrimaryScreenSize();
        WindowPos = Point{screen.Width / 2 - MainWindowSize.Width / 2,
                          screen.Height / 2 - MainWindowSize.Height / 2};
        PlatformRegion* region = RegionFromColourKey(
            &SkinBitmap, KeyColour, Rect{0, 0, MainWindowSize.Width, MainWindowSize.Height});
        PlaceMainWindow(WindowPos, MainWindowSize);
        // Without a region (out of memory) the window keeps its plain rectangle.
        if (region != nullptr) {
            SetMainWindowShape(region);
        }
        CreateBackBuffer();
    }
    ShowMainWindow();
    UpdateNow();
    return true;
}

int32_t HitTest(Point p) {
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
            return;
        }
    }
}

void OnPointerPress() {
    CapturePointer();
    Point p = PointerPosition();
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        if (PtInRect(SkinButtons[i].Rect, p)) {
            SetButtonState(i, StatePressed);
        }
    }
}

void OnPointerRelease() {
    ReleasePointer();
    Point p = PointerPosition();
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        if (SkinButtons[i].State == StatePressed) {
            // The normal face is on screen before the button's menu or dialog opens.
            SetButtonState(i, StateNormal);
            UpdateNow();
            RunSkinButton(i + 1);
        }
    }
    if (Game.FoxesLeft == 0) {
        return;
    }
    if (PtInRect(BoardRect, p)) {
        ProbeCell((p.X - BoardRect.Left) / CellPitchX, (p.Y - BoardRect.Top) / CellPitchY);
    }
}

void OnCellTimer(uint32_t timerId) {
    if (timerId != CellTimerId || Game.Busy != 0) {
        return;
    }
    Game.Busy = 1;
    Point p = PointerPosition();
    // Ends a hover, or cancels a press, once the pointer has left the button.
    ResetButtonsWhere([p](const SkinButton& button) { return !PtInRect(button.Rect, p); });
    TickCells();
    Game.Busy = 0;
}

void OnPaint(PaintSurface* surface) {
    PaintFrame(surface);
    PaintCounters(surface);
}

void OnDestroy() {
    StopCellTimer();
    PostQuit(0);
}

MainWindowResult MainWindowProc(MainMessage message, uint32_t wParam, Point point,
                                PaintSurface* surface) {
    switch (message) {
    case MsgHitTest:
        return {HitTest(PointerPosition()), false};
    case MsgPointerMove:
        OnPointerMove(point);
        return {0, false};
    case MsgLeftDown:
    case MsgRightDown:
        OnPointerPress();
        return {0, true};
    case MsgLeftUp:
    case MsgRightUp:
        OnPointerRelease();
        return {0, false};
    case MsgTimer:
        OnCellTimer(wParam);
        return {0, false};
    case MsgPaint:
        OnPaint(surface);
        return {0, false};
    case MsgEraseBackground:
        return {1, false};
    case MsgCommand:
        OnCommand(wParam & 0xFFFFu);
        return {0, true};
    case MsgDestroy:
        OnDestroy();
        return {0, false};
    case MsgOther:
        break;
    }
    return {0, true};
}

Point PointFromLParam(int32_t lParam) {
    uint32_t bits = static_cast<uint32_t>(lParam);
    return Point{static_cast<int16_t>(bits & 0xFFFFu), static_cast<int16_t>(bits >> 16)};
}
