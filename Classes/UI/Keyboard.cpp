#include "Classes/UI/Keyboard.h"

#include <memory>

#include "Platform/Shell/Application.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"

namespace
{
std::unique_ptr<KeyboardDelegate> gKeyboard;
bool gInputHiddenRequested = false;
std::string gTextForEngine;  // what KeyboardGetText hands out

bool HasReturnKey(int keyboardType)
{
    // Number pad, phone pad and name-phone pad (4, 5, 6) have none.
    return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 || keyboardType == 7;
}
}

KeyboardDelegate::KeyboardDelegate()
{
    ShellAssert(gKeyboard == nullptr, "You can have only one instance of KeyboardDelegate");
    textView.hidden = true;
    toolbar.hidden = true;
}

KeyboardDelegate& KeyboardDelegate::Initialize()
{
    ShellAssert(gKeyboard == nullptr, "[KeyboardDelegate Initialize] called after creating keyboard");
    gKeyboard.reset(new KeyboardDelegate());
    return *gKeyboard;
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (gKeyboard == nullptr)
        gKeyboard.reset(new KeyboardDelegate());
    return *gKeyboard;
}

KeyboardDelegate* KeyboardDelegate::InstanceIfExists()
{
    return gKeyboard.get();
}

void KeyboardDelegate::Shutdown()
{
    gKeyboard.reset();
    gInputHiddenRequested = false;
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = gKeyboard.get();
    if (keyboard == nullptr || !keyboard->active)
        return;
    if (keyboard->multiline)
        keyboard->textView.hidden = true;
    keyboard->toolbar.hidden = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = gKeyboard.get();
    if (keyboard == nullptr || !keyboard->active)
        return;
    if (keyboard->multiline)
        keyboard->textView.hidden = false;
    keyboard->toolbar.hidden = false;
    // Resigning and regaining focus lays the keyboard out for the new orientation, which puts
    // the toolbar back as the input-hidden flag wants it.
    keyboard->inputView->firstResponder = false;
    keyboard->inputView->firstResponder = true;
    keyboard->updateInputHidden();
}

void KeyboardDelegate::show(const KeyboardShowParam& param)
{
    if (active)
        hide();
    initialText = param.text ? param.text : "";
    multiline = param.multiline;
    keyboardType = param.keyboardType;

    if (!multiline)
        textField.placeholder = param.placeholder ? param.placeholder : "";
    InputView& input = multiline ? textView : textField;
    input.text = initialText;
    input.keyboardType = param.keyboardType;
    input.autocorrectionType = param.autocorrectionType;
    input.secure = param.secure;
    input.keyboardAppearance = param.keyboardAppearance;
    inputView = &input;

    setInputHidden(gInputHiddenRequested);
    textField.returnKeyDone = inputHidden;
    done = false;
    canceled = false;
    active = true;

    // The keyboard comes up after the current frame's work.
    if (ShellApplication* application = ShellApplication::shared())
        application->mainRunLoop().performAfterDelay(0.0, [] {
            if (gKeyboard)
                gKeyboard->showUI();
        });
    else
        showUI();
}

void KeyboardDelegate::showUI()
{
    // An input finished before the queued call came no longer brings the keyboard up.
    if (!active || inputView == nullptr)
        return;
    toolbar.onScreen = true;
    if (multiline)
    {
        textView.onScreen = true;
        textView.hidden = false;
    }
    inputView->firstResponder = true;
    updateInputHidden();
}

void KeyboardDelegate::keyboardWillHide()
{
    if (inputView == nullptr)
        return;
    toolbar.hidden = true;
    textView.hidden = true;
    active = false;
}

void KeyboardDelegate::hide()
{
    keyboardWillHide();
    if (inputView != nullptr)
        inputView->firstResponder = false;
    textView.onScreen = false;
    toolbar.onScreen = false;
    done = true;
}

std::string KeyboardDelegate::getText() const
{
    if (canceled)
        return initialText;
    return multiline ? textView.text : textField.text;
}

void KeyboardDelegate::setText(const std::string& text)
{
    (multiline ? textView : textField).text = text;
}

void KeyboardDelegate::setInputHidden(bool requested)
{
    inputHidden = !multiline && requested && HasReturnKey(keyboardType);
}

void KeyboardDelegate::updateInputHidden()
{
    textField.returnKeyDone = inputHidden;
    toolbar.hidden = inputHidden;
}

bool KeyboardDelegate::textFieldShouldReturn()
{
    hide();
    return true;
}

void KeyboardDelegate::textInputDone()
{
    hide();
}

void KeyboardDelegate::textInputCancel()
{
    canceled = true;
    hide();
}

// C entry points for the engine ------------------------------------------------------------------

void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder)
{
    const KeyboardShowParam param{text, placeholder, keyboardType, autocorrection ? 0 : 1, alert ? 1 : 0, multiline, secure};
    KeyboardDelegate::Instance().show(param);
}

void KeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->hide();
}

void KeyboardSetText(const char* text)
{
    KeyboardDelegate::Instance().setText(text ? text : "");
}

const char* KeyboardGetText()
{
    gTextForEngine = KeyboardDelegate::Instance().getText();
    return gTextForEngine.c_str();
}

bool KeyboardIsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard && keyboard->isActive();
}

bool KeyboardIsDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard && keyboard->isDone();
}

bool KeyboardWasCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard && keyboard->wasCanceled();
}

void KeyboardSetInputHidden(bool hidden)
{
    gInputHiddenRequested = hidden;
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
    {
        keyboard->setInputHidden(hidden);
        keyboard->updateInputHidden();
    }
}

bool KeyboardInputHiddenRequested()
{
    return gInputHiddenRequested;
}

void KeyboardGetArea(float* x, float* y, float* width, float* height)
{
    // No keyboard is drawn on this host: it covers nothing of the main view.
    *x = *y = *width = *height = 0.0f;
}
