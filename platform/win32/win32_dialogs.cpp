// The modal dialogs from the templates: Options (100), Top 10 (102), Enter your name (103).
#include <algorithm>
#include <vector>

#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_layer.h"
#include "platform/win32/win32_text.h"
// After <windows.h>, which it needs.
#include <commctrl.h>

namespace {

constexpr int OptionsTemplate = 100;
constexpr int Top10Template = 102;
constexpr int NameTemplate = 103;
constexpr int LevelUpDown = 105;
constexpr int NameField = 10;

constexpr INT_PTR Handled = TRUE;
constexpr INT_PTR NotHandled = FALSE;

// What the Options dialog is opened with and what it reports.
struct OptionsRequest {
    int32_t Low;
    int32_t High;
    int32_t Level;
    LRESULT Reported; // the up-down's answer to UDM_GETPOS on OK
};

INT_PTR RunDialog(int id, DLGPROC procedure, LPARAM parameter) {
    return DialogBoxParamA(Instance, MAKEINTRESOURCEA(id), MainWindow, procedure, parameter);
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        const auto* request = reinterpret_cast<const OptionsRequest*>(lParam);
        SendDlgItemMessageA(dialog, LevelUpDown, UDM_SETRANGE, 0,
                            MAKELPARAM(request->High, request->Low));
        SendDlgItemMessageA(dialog, LevelUpDown, UDM_SETPOS, 0, MAKELPARAM(request->Level, 0));
        return Handled; // the focus goes to the first tab stop, the level's field
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* request = reinterpret_cast<OptionsRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
            request->Reported = SendDlgItemMessageA(dialog, LevelUpDown, UDM_GETPOS, 0, 0);
            EndDialog(dialog, IDOK);
            return Handled;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return Handled;
        }
        return NotHandled;
    default:
        return NotHandled;
    }
}

// The field's whole text, however long it has grown, as Windows-1252: asked for in UTF-16,
// so that the system's own code page plays no part.
std::string FieldText(HWND dialog, int id) {
    LRESULT length = SendDlgItemMessageW(dialog, id, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) {
        return std::string();
    }
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got = SendDlgItemMessageW(dialog, id, WM_GETTEXT, buffer.size(),
                                      reinterpret_cast<LPARAM>(buffer.data()));
    return Windows1252FromWide(std::wstring(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0));
}

struct NameRequest {
    char* Name;
    size_t Capacity;
};

INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        const auto* request = reinterpret_cast<const NameRequest*>(lParam);
        std::wstring name = WideFromWindows1252(request->Name);
        SendDlgItemMessageW(dialog, NameField, WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(name.c_str()));
        SetFocus(GetDlgItem(dialog, NameField));
        return NotHandled; // the focus is already set
    }
    case WM_COMMAND:
        // OK, Enter, Escape and the close box all take the field's text over.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            auto* request = reinterpret_cast<NameRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
            CopyCutToCapacity(FieldText(dialog, NameField), request->Name, request->Capacity);
            EndDialog(dialog, IDOK);
            return Handled;
        }
        return NotHandled;
    default:
        return NotHandled;
    }
}

// Outer size and place, the OK button's place and the table's cells, as the dialog opens.
void LayOutTop10(HWND dialog, int width) {
    int height = GetSystemMetrics(SM_CYCAPTION) + 290;
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    MoveWindow(dialog, left, top, width, height, FALSE);
    HWND ok = GetDlgItem(dialog, IDOK);
    RECT button{};
    GetWindowRect(ok, &button);
    // Centred on the outer width, not on the client width.
    SetWindowPos(ok, nullptr, width / 2 - (button.right - button.left) / 2, 250, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK Top10Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        LayOutTop10(dialog, static_cast<int>(lParam)); // the outer width
        return NotHandled;                             // the dialog manager chooses no focus
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        PaintSurface surface{BeginPaint(dialog, &paint)};
        PaintTop10(&surface);
        EndPaint(dialog, &paint);
        return Handled;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDOK);
            return Handled;
        }
        return NotHandled;
    default:
        return NotHandled;
    }
}

} // namespace

void CopyCutToCapacity(const std::string& text, char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) {
        return;
    }
    // One byte a character: the cut never splits one.
    size_t end = text.find('\0');
    end = std::min(end == std::string::npos ? text.size() : end, capacity - 1);
    text.copy(out, end);
    out[end] = '\0';
}

OptionsAnswer LevelFromUpDown(LRESULT reported, int32_t low, int32_t high, int32_t level) {
    // The position is in the low 16 bits; the high 16 bits are nonzero when the field holds
    // no whole number within the range.
    uint32_t bits = static_cast<uint32_t>(reported);
    int32_t position = static_cast<int32_t>(bits & 0xFFFFu);
    if ((bits >> 16) != 0 || position < low || position > high) {
        return OptionsAnswer{OptionsNoLevel, level};
    }
    return OptionsAnswer{OptionsChosen, position};
}

OptionsAnswer RunOptionsDialog(int32_t low, int32_t high, int32_t level) {
    OptionsRequest request{low, high, level, 0};
    INT_PTR result = RunDialog(OptionsTemplate, OptionsProc, reinterpret_cast<LPARAM>(&request));
    if (result != IDOK) {
        return OptionsAnswer{OptionsCancelled, level}; // Cancel, or a dialog not shown
    }
    return LevelFromUpDown(request.Reported, low, high, level);
}

void RunNameDialog(char* name, size_t capacity) {
    if (name == nullptr || capacity == 0) {
        return;
    }
    NameRequest request{name, capacity};
    RunDialog(NameTemplate, NameProc, reinterpret_cast<LPARAM>(&request));
}

void RunTop10Dialog(int32_t width) {
    RunDialog(Top10Template, Top10Proc, static_cast<LPARAM>(width));
}
