// Turns the report of a deal, a probe or a tick into repaint requests and the results file.
#include "shell/show_changes.h"

#include "platform/platform.h"
#include "results/results_file.h"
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
}

void DealNewGame() {
    ShowChanges(NewGame());
}
