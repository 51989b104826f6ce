#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"

#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"

namespace
{
KeyboardHooks gHooks{};
}

void SetKeyboardHooks(const KeyboardHooks* hooks)
{
    gHooks = hooks != nullptr ? *hooks : KeyboardHooks{};
}

KeyboardOnScreen::KeyboardOnScreen(const std::string& text, int keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, const std::string& placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder), m_Autocorrection(autocorrection),
      m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    show(text.c_str());
}

void KeyboardOnScreen::show(const char* text) const
{
    if (gHooks.show != nullptr)
        gHooks.show(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text, m_Placeholder.c_str());
}

bool KeyboardOnScreen::isActive() const
{
    return IsKeyboardVisible();
}

bool KeyboardOnScreen::IsKeyboardVisible()
{
    return gHooks.isActive != nullptr && gHooks.isActive();
}

void KeyboardOnScreen::setActive(bool active)
{
    if (active)
        show(nullptr);
    else
        HideKeyboard();
}

bool KeyboardOnScreen::isDone() const
{
    return gHooks.isDone != nullptr && gHooks.isDone();
}

bool KeyboardOnScreen::wasCanceled() const
{
    return gHooks.wasCanceled != nullptr && gHooks.wasCanceled();
}

std::string KeyboardOnScreen::getText() const
{
    const char* text = gHooks.getText != nullptr ? gHooks.getText() : nullptr;
    return text ? text : "";
}

void KeyboardOnScreen::setText(const std::string& text)
{
    if (gHooks.setText != nullptr)
        gHooks.setText(text.c_str());
}

bool KeyboardOnScreen::isInputHidden()
{
    return gHooks.inputHiddenRequested != nullptr && gHooks.inputHiddenRequested();
}

void KeyboardOnScreen::setInputHidden(bool hidden)
{
    if (gHooks.setInputHidden != nullptr)
        gHooks.setInputHidden(hidden);
}

KeyboardArea KeyboardOnScreen::GetRect()
{
    KeyboardArea area{};
    if (gHooks.getArea != nullptr)
        gHooks.getArea(&area.x, &area.y, &area.width, &area.height);
    return area;
}

void KeyboardOnScreen::HideKeyboard()
{
    if (gHooks.hide != nullptr)
        gHooks.hide();
}
