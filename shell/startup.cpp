// Start-up, resources and shutdown: the order in which the program comes up and goes down.
#include "shell/startup.h"
#include "shell/startup_internal.h"

#include "platform/platform.h"
#include "results/top10.h"
#include "rules/game_state.h"
#include "shell/cell_timer.h"
#include "shell/main_window.h"
#include "shell/results_place.h"
#include "shell/show_changes.h"
#include "skin/painter.h"
#include "skin/skin_buttons.h"

std::string FontPath;
std::string HelpPath;

namespace {

struct SheetResource {
    GamePicture Picture;
    CoreImage* Image;
};
// In the order they are loaded and released.
const SheetResource Sheets[] = {{SkinPicture, &SkinBitmap},
                                {CellSheetPicture, &CellSheet},
                                {ButtonSheetPicture, &ButtonSheet},
                                {DigitSheetPicture, &DigitSheet}};

} // namespace

void InitGlobals() {
    WindowPos = Point{0, 0};
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        SkinButtons[i] = SkinButton{SkinButtonRects[i], StateNormal};
    }
    InitSpriteTable();
    Game.Level = HighestLevel;
    PlayerName[0] = '\0';
}

bool LoadResources() {
    for (const SheetResource& sheet : Sheets) {
        LoadPicture(sheet.Picture, sheet.Image);
    }
    // A path the platform cannot hold is left empty rather than cut into another name.
    std::string folder = ExecutableFolder();
    FontPath = PathBeside(folder, FontFileName);
    HelpPath = PathBeside(folder, HelpFileName);
    // The font and the help page always come from the game's folder, unless others could
    // have put them there (a folder shared with other users): then they count as missing.
    // The results come from there only while that folder is the player's (see
    // TakeResultsFile).
    for (std::string* path : {&FontPath, &HelpPath}) {
        if (!path->empty() && OthersCanReplace(*path)) {
            path->clear();
        }
    }
    // An empty FontPath is a missing font file: the platform's fonts fall back quietly.
    LoadFonts(FontPath);
    return TakeResultsFile(folder);
}

void ReleaseResources() {
    FreeBackBuffer();
    for (const SheetResource& sheet : Sheets) {
        FreeCoreImage(sheet.Image);
    }
    ReleaseFonts(FontPath);
    ReleaseResultsLock();
    ReleaseInstanceLock();
}

int32_t RunApplication() {
    InstanceLock lock = StartInstance(InstanceName);
    if (lock != InstanceLockTaken) {
        // A lock the player does not own alone could be anyone's, and without a display
        // nothing can be shown: the platform has said which.
        return lock == InstanceAlreadyRunning ? AlreadyRunningCode : NoWindowCode;
    }
    InitGlobals();
    // Another copy of the game, under another environment, already works on the same
    // results file: this one leaves as a second copy does.
    if (!LoadResources()) {
        ReleaseResources();
        return AlreadyRunningCode;
    }
    // Without a window nothing could be played and nothing would ever end the loop, which
    // would hold the lock and turn every later start away: go down at once instead.
    if (!CreateMainWindow()) {
        ReleaseResources();
        return NoWindowCode;
    }
    StartCellTimer();
    DealNewGame();
    int32_t code = RunMessageLoop();
    ReleaseResources();
    return code;
}
