#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "Platform/Shell/TouchScript.h"
#include "Platform/Shell/X11Window.h"

namespace
{
// X11 names its keysyms independently of us (XStringToKeysym needs no display); each must give
// the code the touch script gives the KeyCode name.
struct Case
{
    const char* keysymName;
    const char* keyCodeName;  // null: the engine has no code for the key
};

const Case kCases[] = {
    {"Escape", "Escape"}, {"a", "A"}, {"A", "A"}, {"z", "Z"}, {"5", "Alpha5"}, {"0", "Alpha0"},
    {"KP_5", "Keypad5"}, {"KP_Left", "Keypad4"}, {"KP_Insert", "Keypad0"}, {"KP_Delete", "KeypadPeriod"},
    {"KP_Decimal", "KeypadPeriod"}, {"KP_Enter", "KeypadEnter"}, {"KP_Add", "KeypadPlus"},
    {"F1", "F1"}, {"F12", "F12"}, {"F15", "F15"}, {"Left", "LeftArrow"}, {"Up", "UpArrow"},
    {"Prior", "PageUp"}, {"Next", "PageDown"}, {"BackSpace", "Backspace"}, {"Return", "Return"},
    {"Tab", "Tab"}, {"space", "Space"}, {"bracketleft", "LeftBracket"}, {"grave", "BackQuote"},
    {"apostrophe", "Quote"}, {"slash", "Slash"}, {"Delete", "Delete"}, {"Shift_L", "LeftShift"},
    {"Control_R", "RightControl"}, {"Alt_L", "LeftAlt"}, {"Super_L", "LeftWindows"},
    {"ISO_Level3_Shift", "AltGr"}, {"Caps_Lock", "CapsLock"}, {"Menu", "Menu"}, {"Print", "Print"},
    {"F16", nullptr}, {"eacute", nullptr}, {"XF86AudioPlay", nullptr}, {"Hangul", nullptr},
};
}

TEST(X11Keys, KeysymsGiveTheirKeyCodes)
{
    for (const Case& c : kCases)
    {
        const KeySym keysym = XStringToKeysym(c.keysymName);
        ASSERT_NE(keysym, KeySym(NoSymbol)) << c.keysymName;
        const int expected = c.keyCodeName ? KeyCodeFromName(c.keyCodeName) : 0;
        ASSERT_TRUE(c.keyCodeName == nullptr || expected != 0) << c.keyCodeName;
        EXPECT_EQ(ShellX11Window::KeyCodeFromKeySym(keysym), expected) << c.keysymName;
    }
}
