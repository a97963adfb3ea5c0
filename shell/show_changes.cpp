// Turns the report of a deal, a probe or a tick into repaint requests and the results file.
#include "shell/show_changes.h"

#include <string>

#include "platform/platform.h"
#include "results/results_file.h"
#include "rules/probe.h"
#include "shell/reader_text.h"
#include "skin/layout.h"
#include "skin/painter.h"

void ShowChanges(const GameChanges& changes) {
    if (changes.Dealt) {
        RepaintArea(nullptr);
        LoadResults();
    }
    if (changes.MovesChanged) {
        RequestRepaint(&MovesTextRect);
    }
    if (changes.FoxesLeftChanged) {
        RequestRepaint(&FoxesLeftRect);
    }
    if (changes.BoardChanged) {
        RepaintChangedCells();
    }
    // A screen reader asks again only when a text it shows has changed, not on every tick.
    bool any =
        changes.Dealt || changes.MovesChanged || changes.FoxesLeftChanged || changes.BoardChanged;
    if (any && NoteReaderTexts()) {
        ReaderTextsChanged();
    }
}

void ShowProbe(int32_t col, int32_t row) {
    GameChanges changes = ProbeCell(col, row);
    ShowChanges(changes);
    // A probe of an open cell may change no counter, yet the cell may now say more.
    if (NoteReaderTexts()) {
        ReaderTextsChanged();
    }
    std::string said = CellText(col, row);
    if (changes.FoxesLeftChanged) {
        said += "; foxes left " + std::to_string(Game.FoxesLeft);
    }
    AnnounceToReader(said.c_str());
}

void DealNewGame() {
    ShowChanges(NewGame());
}
