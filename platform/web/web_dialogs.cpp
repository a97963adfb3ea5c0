// Menus, message boxes and the dialogs as HTML on the page, each run in its own modal loop.
#include <cstdio>
#include <cstring>
#include <emscripten.h>
#include <string>
#include <string_view>

#include "platform/posix/level_field.h"
#include "platform/posix/windows_1252.h"
#include "platform/web/web_layer.h"
#include "shell/results_access.h"

namespace {

// clang-format off
EM_JS(int, OpenPageMenu, (const int32_t* ids, const char* const* texts, int count, int x, int y,
                         bool byKeyboard), {
    const items = [];
    for (let i = 0; i < count; ++i) {
        items.push([ HEAP32[(ids >> 2) + i], UTF8ToString(HEAP32[(texts >> 2) + i]) ]);
    }
    return QuenmirePage.openMenu(items, x, y, byKeyboard);
});
EM_JS(int, OpenPageMessageBox, (const char* text, const char* caption, int kind),
      { return QuenmirePage.openMessageBox(UTF8ToString(text), UTF8ToString(caption), kind); });
EM_JS(int, OpenPageOptions, (int level, int low, int high),
      { return QuenmirePage.openOptions(level, low, high); });
EM_JS(int, OpenPageName, (const char* name), { return QuenmirePage.openName(UTF8ToString(name)); });
EM_JS(int, OpenPageTop10, (int width, int height, int okTop, int okCentre),
      { return QuenmirePage.openTop10(width, height, okTop, okCentre); });
EM_JS(void, DescribePageTop10, (int token, const char* text),
      { QuenmirePage.describeTop10(token, UTF8ToString(text)); });
// The length in UTF-8 bytes of the text an ended dialog holds.
EM_JS(int, PageDialogTextBytes, (int token),
      { return lengthBytesUTF8(QuenmirePage.endedText(token)); });
// Takes the ended dialog off the page; its text, if asked for, into out (UTF-8).
EM_JS(void, FinishPageDialog, (int token, char* out, int capacity), {
    const entry = QuenmirePage.takeEnded(token);
    if (out && capacity > 0)
        stringToUTF8(entry && entry.text ? entry.text : "", out, capacity);
});
// clang-format on

// The Top 10's client area: the outer width x (caption + 290) less a dialog frame of 3
// pixels.
constexpr int32_t DialogFrame = 3;
constexpr int32_t Top10ClientHeight = 290 - 2 * DialogFrame;
constexpr int32_t Top10OkTop = 250;

// The buttons of the page's dialogs, as page.js numbers them.
constexpr int32_t PageButtonOk = 1;
constexpr int32_t PageButtonYes = 6;
// How page.js ends a menu that the arrow keys left for a neighbouring button.
constexpr int32_t PageMenuLeft = -1;
constexpr int32_t PageMenuRight = -2;

} // namespace

MenuExit TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint, bool byKeyboard) {
    if (items == nullptr || count <= 0) {
        return MenuExitClosed;
    }
    int32_t ids[16];
    const char* texts[16];
    int32_t n = count < 16 ? count : 16;
    for (int32_t i = 0; i < n; ++i) {
        ids[i] = static_cast<int32_t>(items[i].Id);
        texts[i] = items[i].Text != nullptr ? items[i].Text : "";
    }
    int32_t token = OpenPageMenu(ids, texts, n, screenPoint.X, screenPoint.Y, byKeyboard);
    int32_t chosen = RunModalLoop(token);
    FinishPageDialog(token, nullptr, 0);
    if (chosen == PageMenuLeft) {
        return MenuExitLeft;
    }
    if (chosen == PageMenuRight) {
        return MenuExitRight;
    }
    // As a menu's WM_COMMAND does, the choice arrives once the menu has gone.
    if (chosen > 0) {
        PostWebEvent(EventCommand, chosen);
    }
    return MenuExitClosed;
}

MessageAnswer ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    int32_t token =
        OpenPageMessageBox(text != nullptr ? text : "", caption != nullptr ? caption : "", kind);
    int32_t button = RunModalLoop(token);
    FinishPageDialog(token, nullptr, 0);
    if (kind == MessageQuestionYesNo) {
        return button == PageButtonYes ? AnswerYes : AnswerNo;
    }
    return AnswerOk;
}

OptionsAnswer RunOptionsDialog(int32_t low, int32_t high, int32_t level) {
    int32_t token = OpenPageOptions(level, low, high);
    int32_t button = RunModalLoop(token);
    // The whole text, however long: a cut one could read as a level the field does not hold.
    std::string field(static_cast<size_t>(PageDialogTextBytes(token)) + 1, '\0');
    FinishPageDialog(token, field.data(), static_cast<int>(field.size()));
    field.resize(field.size() - 1);
    if (button != PageButtonOk) {
        return OptionsAnswer{OptionsCancelled, level};
    }
    int32_t chosen = 0;
    if (!LevelInField(field, low, high, &chosen)) {
        return OptionsAnswer{OptionsNoLevel, level};
    }
    return OptionsAnswer{OptionsChosen, chosen};
}

void RunNameDialog(char* name, size_t capacity) {
    if (name == nullptr || capacity == 0) {
        return;
    }
    std::string shown = Windows1252ToUtf8(std::string_view(name, strnlen(name, capacity)));
    int32_t token = OpenPageName(shown.c_str());
    RunModalLoop(token);
    // Four bytes a character at most: room for every character the name can keep.
    std::string typed(4 * capacity + 1, '\0');
    FinishPageDialog(token, typed.data(), static_cast<int>(typed.size()));
    Utf8ToWindows1252(typed.c_str(), name, capacity);
}

void RunTop10Dialog(int32_t width) {
    const int32_t clientWidth = width - 2 * DialogFrame;
    int32_t token = OpenPageTop10(clientWidth, Top10ClientHeight, Top10OkTop, width / 2);
    PaintSurface surface{CanvasTop10, Rect{0, 0, clientWidth, Top10ClientHeight}};
    PaintTop10(&surface);
    DescribePageTop10(token, Windows1252ToUtf8(Top10Text()).c_str());
    RunModalLoop(token);
    FinishPageDialog(token, nullptr, 0);
}
