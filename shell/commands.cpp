// The skin buttons' actions, the two popup menus, the six commands and the Options dialog.
#include "shell/commands.h"
#include "shell/commands_internal.h"

#include "about/about_dialog.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "shell/cell_timer.h"
#include "shell/end_of_game.h"
#include "shell/show_changes.h"
#include "shell/startup.h"
#include "shell/web_address.h"
#include "skin/layout.h"
#include "skin/skin_buttons.h"

namespace {

// A separator is an item with id 0.
constexpr MenuItem FileMenu[] = {
    {CmdNewGame, "&New Game"}, {CmdTop10, "Top 10"}, {0, ""}, {CmdExit, "E&xit"}};
constexpr MenuItem HelpMenu[] = {
    {CmdHelp, "Help"}, {CmdWebSite, "Web site"}, {0, ""}, {CmdAbout, "About"}};

// A menu opens at its button's left edge and bottom, in screen terms.
template <int32_t N>
MenuExit OpenMenuUnder(const MenuItem (&items)[N], const Rect& button, bool byKeyboard) {
    Rect window = MainWindowScreenRect();
    return TrackPopupMenu(items, N, Point{window.Left + button.Left, window.Top + button.Bottom},
                          byKeyboard);
}

// The buttons Left and Right step between in an open menu, in their order.
enum MenuButton : int32_t { MenuButtonFile, MenuButtonOptions, MenuButtonHelp, MenuButtonCount };

// The button's menu opened by a key, or its dialog, which has no neighbours to step to.
MenuExit OpenByKeyboard(int32_t button) {
    switch (button) {
    case MenuButtonFile:
        return OpenMenuUnder(FileMenu, FileButtonRect, true);
    case MenuButtonHelp:
        return OpenMenuUnder(HelpMenu, HelpButtonRect, true);
    default:
        RunOptions();
        return MenuExitClosed;
    }
}

// A menu left by Left or Right hands on to its neighbour, as in a menu bar, until one
// closes otherwise.
void StepFrom(int32_t button, MenuExit exit) {
    while (exit == MenuExitLeft || exit == MenuExitRight) {
        button = (button + (exit == MenuExitLeft ? MenuButtonCount - 1 : 1)) % MenuButtonCount;
        exit = OpenByKeyboard(button);
    }
}

void OpenFileMenu() {
    StepFrom(MenuButtonFile, OpenMenuUnder(FileMenu, FileButtonRect, false));
}
void OpenHelpMenu() {
    StepFrom(MenuButtonHelp, OpenMenuUnder(HelpMenu, HelpButtonRect, false));
}

// By button, in the order of SkinButtons.
void (*const ButtonActions[SkinButtonCount])() = {OpenFileMenu, RunOptions, OpenHelpMenu,
                                                  MinimizeMainWindow, CloseMainWindow};

void NewGameAndRepaint() {
    DealNewGame();
    RequestRepaint(nullptr);
}

// A game in progress is only thrown away when the player says Yes.
void AskNewGame() {
    if (Game.FoxesLeft != 0 &&
        ShowMessageBox("Are you sure?", "New Game...", MessageQuestionYesNo) != AnswerYes) {
        return;
    }
    NewGameAndRepaint();
}

// The window goes out of the way first; a page whose path could not be built is not opened.
void OpenHelp() {
    MinimizeMainWindow();
    if (!HelpPath.empty()) {
        OpenHelpPage(HelpPath);
    }
}

} // namespace

void OpenWebSite(const std::string& setting) {
    MinimizeMainWindow();
    std::string address = WebAddressToOpen(setting);
    if (!address.empty()) {
        OpenWebAddress(address);
    }
}

void RunOptions() {
    OptionsAnswer answer = RunOptionsDialog(LowestLevel, HighestLevel, Game.Level);
    // No usable level keeps the old one; so does one outside 4..9, whatever a layer says.
    if (answer.Outcome != OptionsChosen || answer.Level < LowestLevel ||
        answer.Level > HighestLevel || answer.Level == Game.Level) {
        return;
    }
    Game.Level = answer.Level;
    NewGameAndRepaint();
}

void RunSkinButton(int32_t index, Point p) {
    if (index < 1 || index > SkinButtonCount) {
        return;
    }
    if (!PtInRect(SkinButtons[index - 1].Rect, p)) {
        return;
    }
    ButtonActions[index - 1]();
}

void OpenMenusByKeyboard() {
    StepFrom(MenuButtonFile, OpenByKeyboard(MenuButtonFile));
    PaceCellTimer();
}

void ChooseNewGame() {
    OnCommand(CmdNewGame);
}
void ChooseHelp() {
    OnCommand(CmdHelp);
}
void ChooseExit() {
    OnCommand(CmdExit);
}

void OnCommand(uint32_t id) {
    switch (id) {
    case CmdTop10:
        ShowTop10();
        break;
    case CmdNewGame:
        AskNewGame();
        break;
    case CmdExit:
        CloseMainWindow();
        break;
    case CmdHelp:
        OpenHelp();
        break;
    case CmdWebSite:
        OpenWebSite(WebAddress);
        break;
    case CmdAbout:
        ShowAbout();
        break;
    default:
        break;
    }
    PaceCellTimer();
}
