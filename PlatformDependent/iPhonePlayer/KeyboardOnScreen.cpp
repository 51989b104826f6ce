#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"

#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"

KeyboardOnScreen::KeyboardOnScreen(const std::string& text, int keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, const std::string& placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder), m_Autocorrection(autocorrection),
      m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    show(text.c_str());
}

void KeyboardOnScreen::show(const char* text) const
{
    KeyboardShow(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text, m_Placeholder.c_str());
}

bool KeyboardOnScreen::isActive() const
{
    return KeyboardIsActive();
}

void KeyboardOnScreen::setActive(bool active)
{
    if (active)
        show(nullptr);
    else
        KeyboardHide();
}

bool KeyboardOnScreen::isDone() const
{
    return KeyboardIsDone();
}

bool KeyboardOnScreen::wasCanceled() const
{
    return KeyboardWasCanceled();
}

std::string KeyboardOnScreen::getText() const
{
    const char* text = KeyboardGetText();
    return text ? text : "";
}

void KeyboardOnScreen::setText(const std::string& text)
{
    KeyboardSetText(text.c_str());
}

bool KeyboardOnScreen::isInputHidden()
{
    return KeyboardInputHiddenRequested();
}

void KeyboardOnScreen::setInputHidden(bool hidden)
{
    KeyboardSetInputHidden(hidden);
}

KeyboardArea KeyboardOnScreen::GetRect()
{
    KeyboardArea area{};
    KeyboardGetArea(&area.x, &area.y, &area.width, &area.height);
    return area;
}

void KeyboardOnScreen::HideKeyboard()
{
    KeyboardHide();
}
