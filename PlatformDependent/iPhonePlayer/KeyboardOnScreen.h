#pragma once
// The engine's record of a script's on-screen keyboard request. One shell keyboard serves every
// record: the record keeps only how to show it again, and every query reads the shell's state.
#include <string>

struct KeyboardArea
{
    float x, y, width, height;
};

class KeyboardOnScreen
{
public:
    // Stores the settings and opens the shell's keyboard with the text.
    KeyboardOnScreen(const std::string& text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                     bool alert, const std::string& placeholder);

    // Visible and active answer the same: the shell's keyboard is on screen.
    bool isVisible() const { return isActive(); }
    bool isActive() const;
    // True opens the keyboard again with the stored settings and no new text; false hides it.
    void setActive(bool active);
    bool isDone() const;
    bool wasCanceled() const;
    std::string getText() const;
    void setText(const std::string& text);

    static bool isInputHidden();
    static void setInputHidden(bool hidden);
    static KeyboardArea GetRect();
    // Whether the platform keyboard is on screen, whichever record showed it.
    static bool IsKeyboardVisible();
    // Used by the player and before a movie starts.
    static void HideKeyboard();

    int keyboardType() const { return m_KeyboardType; }
    const std::string& placeholder() const { return m_Placeholder; }

private:
    void show(const char* text) const;

    int m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};
