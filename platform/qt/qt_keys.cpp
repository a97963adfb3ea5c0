// The keys of the main window on Qt, translated into the game's keys.
#include <QKeyEvent>

#include "platform/qt/qt_layer.h"
#include "shell/keyboard.h"

namespace {

// Looks up a key event of the main window in one fixed table by key and modifiers together; an
// event with no row goes on to QWidget's own handling.
struct KeyOfQt {
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    GameKey Key;
};

// Keypad keys carry their own modifier, which changes nothing here.
constexpr KeyOfQt GameKeys[] = {
    {Qt::Key_Left, Qt::NoModifier, KeyLeft},     {Qt::Key_Right, Qt::NoModifier, KeyRight},
    {Qt::Key_Up, Qt::NoModifier, KeyUp},         {Qt::Key_Down, Qt::NoModifier, KeyDown},
    {Qt::Key_Home, Qt::NoModifier, KeyHome},     {Qt::Key_End, Qt::NoModifier, KeyEnd},
    {Qt::Key_PageUp, Qt::NoModifier, KeyPageUp}, {Qt::Key_PageDown, Qt::NoModifier, KeyPageDown},
    {Qt::Key_Space, Qt::NoModifier, KeyProbe},   {Qt::Key_Return, Qt::NoModifier, KeyProbe},
    {Qt::Key_Enter, Qt::NoModifier, KeyProbe},   {Qt::Key_F10, Qt::NoModifier, KeyMenu},
    {Qt::Key_F1, Qt::NoModifier, KeyHelp},       {Qt::Key_N, Qt::ControlModifier, KeyNewGame},
    {Qt::Key_Q, Qt::ControlModifier, KeyQuit},
};

} // namespace

bool GameKeyOf(const QKeyEvent* event, GameKey* key) {
    // Without this mask the keypad's Enter, Key_Enter with KeypadModifier set, would equal no row.
    Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    for (const KeyOfQt& k : GameKeys) {
        // Modifiers must match exactly: Ctrl+N is found, Ctrl+Shift+N and Shift+Left are not.
        if (k.QtKey == event->key() && k.Modifiers == modifiers) {
            *key = k.Key;
            return true;
        }
    }
    // The caller's key is still unwritten here, so it may be read only after true.
    return false;
}
