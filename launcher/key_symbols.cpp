// Turning Qt's keys into the game's key symbols, and naming those symbols for the page that chooses them.
#include "key_symbols.h"

#include <QKeyEvent>

#include <SDL/SDL_keysym.h>

namespace {

struct Named {
    int gameKey;
    const char* name;
};

struct Translated {
    int qtKey;
    int gameKey;
};

// X key symbols of the keys that come in left and right pairs.
struct Sided {
    quint32 nativeKey;
    int gameKey;
};

const Sided sidedKeys[] = {
    {0xffe1, SDLK_LSHIFT}, {0xffe2, SDLK_RSHIFT}, {0xffe3, SDLK_LCTRL},
    {0xffe4, SDLK_RCTRL},  {0xffe9, SDLK_LALT},   {0xffea, SDLK_RALT},
};

const Translated otherKeys[] = {
    {Qt::Key_Backspace, SDLK_BACKSPACE},
    {Qt::Key_Tab, SDLK_TAB},
    // Shift+Tab: Qt names the pair, the game hears Tab with Shift held.
    {Qt::Key_Backtab, SDLK_TAB},
    {Qt::Key_Clear, SDLK_CLEAR},
    {Qt::Key_Return, SDLK_RETURN},
    {Qt::Key_Pause, SDLK_PAUSE},
    {Qt::Key_Escape, SDLK_ESCAPE},
    {Qt::Key_Delete, SDLK_DELETE},
    {Qt::Key_Up, SDLK_UP},
    {Qt::Key_Down, SDLK_DOWN},
    {Qt::Key_Right, SDLK_RIGHT},
    {Qt::Key_Left, SDLK_LEFT},
    {Qt::Key_Insert, SDLK_INSERT},
    {Qt::Key_Home, SDLK_HOME},
    {Qt::Key_End, SDLK_END},
    {Qt::Key_PageUp, SDLK_PAGEUP},
    {Qt::Key_PageDown, SDLK_PAGEDOWN},
    {Qt::Key_NumLock, SDLK_NUMLOCK},
    {Qt::Key_CapsLock, SDLK_CAPSLOCK},
    {Qt::Key_ScrollLock, SDLK_SCROLLOCK},
    {Qt::Key_AltGr, SDLK_RALT},
    {Qt::Key_Menu, SDLK_MENU},
    {Qt::Key_Print, SDLK_PRINT},
    {Qt::Key_SysReq, SDLK_SYSREQ},
    {Qt::Key_Help, SDLK_HELP},
    {Qt::Key_Enter, SDLK_KP_ENTER},
};

// The keypad, with Num Lock on (digits) and off (the arrows and the rest printed under them): the game
// hears the same key either way.
const Translated keypadKeys[] = {
    {Qt::Key_Insert, SDLK_KP0},      {Qt::Key_End, SDLK_KP1},          {Qt::Key_Down, SDLK_KP2},
    {Qt::Key_PageDown, SDLK_KP3},    {Qt::Key_Left, SDLK_KP4},         {Qt::Key_Clear, SDLK_KP5},
    {Qt::Key_Right, SDLK_KP6},       {Qt::Key_Home, SDLK_KP7},         {Qt::Key_Up, SDLK_KP8},
    {Qt::Key_PageUp, SDLK_KP9},      {Qt::Key_Delete, SDLK_KP_PERIOD}, {Qt::Key_Period, SDLK_KP_PERIOD},
    {Qt::Key_Comma, SDLK_KP_PERIOD}, {Qt::Key_Slash, SDLK_KP_DIVIDE},  {Qt::Key_Asterisk, SDLK_KP_MULTIPLY},
    {Qt::Key_Minus, SDLK_KP_MINUS},  {Qt::Key_Plus, SDLK_KP_PLUS},     {Qt::Key_Enter, SDLK_KP_ENTER},
    {Qt::Key_Equal, SDLK_KP_EQUALS},
};

// Keys whose names are printed on them in both languages.
const Named keyNames[] = {
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_TAB, "Tab"},
    {SDLK_CLEAR, "Clear"},
    {SDLK_RETURN, "Enter"},
    {SDLK_PAUSE, "Pause"},
    {SDLK_ESCAPE, "Esc"},
    {SDLK_DELETE, "Delete"},
    {SDLK_INSERT, "Insert"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "Page Up"},
    {SDLK_PAGEDOWN, "Page Down"},
    {SDLK_NUMLOCK, "Num Lock"},
    {SDLK_CAPSLOCK, "Caps Lock"},
    {SDLK_SCROLLOCK, "Scroll Lock"},
    {SDLK_HELP, "Help"},
    {SDLK_PRINT, "Print Screen"},
    {SDLK_SYSREQ, "SysRq"},
    {SDLK_MENU, "Menu"},
};

// What the keypad keys after the digits show, from SDLK_KP_PERIOD on.
const char* const keypadSigns[] = {".", "/", "*", "-", "+", "Enter", "="};

// The keys of a pair, from SDLK_RSHIFT on: right before left.
const char* const pairNames[] = {"Shift", "Shift", "Ctrl", "Ctrl", "Alt", "Alt"};

// ISO 8859-2 from 0xA0 on. Beyond ASCII the game numbers a key by the letter on it in this code where it
// has one (Czech, Slovak, Polish, Hungarian and German letters), and in Latin-1 otherwise.
const char16_t latin2High[] = u"\u00a0Ą˘Ł¤ĽŚ§¨ŠŞŤŹ\u00adŽŻ°ą˛ł´ľśˇ¸šşťź˝žż"
                              u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙";
constexpr int highFirst = 0xa0;
constexpr int highCount = 96;
static_assert(sizeof(latin2High) / sizeof(latin2High[0]) == highCount + 1);

// The game's number of a key Qt names by a character beyond ASCII (by its capital, as letters are).
int highKeyOf(int qtKey) {
    const char16_t small = QChar(static_cast<char16_t>(qtKey)).toLower().unicode();
    for (int i = 0; i < highCount; ++i)
        if (latin2High[i] == small)
            return highFirst + i;
    return small >= highFirst && small <= 0xff ? small : 0;
}

// X key codes of the number row, 1 to 9 and then 0.
constexpr quint32 rowOne = 10;
constexpr quint32 rowZero = 19;

// The printable keys the game knows by their character: SDL 1.2 has a symbol for these and no others
// below 128 (no '%', no capitals, nothing after the back quote).
bool isCharacterKey(int key) {
    return (key >= SDLK_SPACE && key <= SDLK_AT && key != '%') ||
           (key >= SDLK_LEFTBRACKET && key <= SDLK_BACKQUOTE) || (key >= SDLK_a && key <= SDLK_z);
}

template <size_t N> int translate(const Translated (&table)[N], int qtKey) {
    for (const Translated& row : table)
        if (row.qtKey == qtKey)
            return row.gameKey;
    return 0;
}

} // namespace

int gameKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKey, quint32 scanCode) {
    if (qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt) {
        for (const Sided& row : sidedKeys)
            if (row.nativeKey == nativeKey)
                return row.gameKey;
        return 0;
    }
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return SDLK_KP0 + (qtKey - Qt::Key_0);
        return translate(keypadKeys, qtKey);
    }
    if (scanCode >= rowOne && scanCode <= rowZero)
        return scanCode == rowZero ? SDLK_0 : SDLK_1 + static_cast<int>(scanCode - rowOne);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F15)
        return SDLK_F1 + (qtKey - Qt::Key_F1);
    // Qt names a letter by its capital; the game by the small letter on the key.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return SDLK_a + (qtKey - Qt::Key_A);
    if (qtKey < 128 && isCharacterKey(qtKey))
        return qtKey;
    if (qtKey >= highFirst && qtKey <= 0xffff)
        return highKeyOf(qtKey);
    return translate(otherKeys, qtKey);
}

int gameKeyOf(const QKeyEvent& event) {
    return gameKeyOf(event.key(), event.modifiers(), event.nativeVirtualKey(), event.nativeScanCode());
}

const KeyWords czechKeyWords = {
    "Mezerník", {"Nahoru", "Dolů", "Vpravo", "Vlevo"}, "Levý %1", "Pravý %1", "Num %1",
};

const KeyWords englishKeyWords = {
    "Space", {"Up", "Down", "Right", "Left"}, "Left %1", "Right %1", "KP %1",
};

QString keyName(int gameKey, const KeyWords& words) {
    if (gameKey >= SDLK_a && gameKey <= SDLK_z)
        return QString(QChar('A' + (gameKey - SDLK_a)));
    if (gameKey == SDLK_SPACE)
        return words.space;
    if (isCharacterKey(gameKey))
        return QString(QChar(gameKey));
    if (gameKey > highFirst && gameKey < highFirst + highCount && gameKey != 0xad)
        return QString(QChar(latin2High[gameKey - highFirst]).toUpper());
    if (gameKey >= SDLK_KP0 && gameKey <= SDLK_KP9)
        return QString(words.keypad).arg(gameKey - SDLK_KP0);
    if (gameKey >= SDLK_KP_PERIOD && gameKey <= SDLK_KP_EQUALS)
        return QString(words.keypad).arg(keypadSigns[gameKey - SDLK_KP_PERIOD]);
    if (gameKey >= SDLK_UP && gameKey <= SDLK_LEFT)
        return words.arrows[gameKey - SDLK_UP];
    if (gameKey >= SDLK_RSHIFT && gameKey <= SDLK_LALT)
        return QString((gameKey - SDLK_RSHIFT) % 2 == 0 ? words.rightOne : words.leftOne)
            .arg(pairNames[gameKey - SDLK_RSHIFT]);
    if (gameKey >= SDLK_F1 && gameKey <= SDLK_F15)
        return QString("F%1").arg(gameKey - SDLK_F1 + 1);
    for (const Named& row : keyNames)
        if (row.gameKey == gameKey)
            return row.name;
    return QString();
}
