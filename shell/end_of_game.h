// The dialogs of a finished game and the Top 10 dialog.
#pragma once

// Ranks the finished game in its level's table: no place shows the "Game Over" box; a place
// asks the name, inserts the row, saves the file and shows the Top 10. Returns when the
// last of its dialogs has closed.
void RecordResult();
// The Top 10 dialog of the current Level, modal.
void ShowTop10();
