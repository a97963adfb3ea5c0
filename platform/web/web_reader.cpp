// The browser layer's accessibility: the canvas's fallback content on the page (page_reader.js),
// the grid of cells, the counters and the buttons, filled with the core's texts.
#include <emscripten.h>
#include <string>

#include "platform/web/web_layer.h"
#include "rules/game_state.h"
#include "shell/reader_text.h"
#include "skin/layout.h"

namespace {

// clang-format off
EM_JS(void, SetPageButtonNames, (const char* joined),
      { QuenmirePage.setButtonNames(UTF8ToString(joined).split("\n")); });
EM_JS(void, SetPageReaderTexts, (const char* joined),
      { QuenmirePage.setReaderTexts(UTF8ToString(joined)); });
EM_JS(void, FocusPageCell, (int col, int row), { QuenmirePage.focusCell(col, row); });
EM_JS(void, AnnounceOnPage, (const char* text), { QuenmirePage.announce(UTF8ToString(text)); });
// clang-format on

// The texts are asked for once before the next wait, however often they changed meanwhile:
// a probe's wave changes many cells in one go.
bool TextsChanged = false;

// A line of the page's lists holds no line break.
void AppendLine(std::string* out, const std::string& text) {
    for (char c : text) {
        out->push_back(c == '\n' || c == '\r' ? ' ' : c);
    }
    out->push_back('\n');
}

} // namespace

void StartReaderView() {
    std::string names;
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        AppendLine(&names, SkinButtonName(i));
    }
    names.pop_back();
    SetPageButtonNames(names.c_str());
    TextsChanged = true;
}

void UpdateReaderView() {
    if (!TextsChanged) {
        return;
    }
    TextsChanged = false;
    std::string texts;
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t col = 0; col < BoardColumns; ++col) {
            AppendLine(&texts, CellText(col, row));
        }
    }
    AppendLine(&texts, CountersText());
    SetPageReaderTexts(texts.c_str());
}

void FocusBoardCell(int32_t col, int32_t row) {
    if (col < 0 || col >= BoardColumns || row < 0 || row >= BoardRows) {
        return;
    }
    // The cell a reader lands on says what it shows now, not before the key.
    UpdateReaderView();
    FocusPageCell(col, row);
}

void ReaderTextsChanged() {
    TextsChanged = true;
}

void AnnounceToReader(const char* text) {
    if (text != nullptr) {
        AnnounceOnPage(text);
    }
}
