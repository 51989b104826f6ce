/*
 * Keeps the state of one text input and answers the engine's calls about it through a hook table.
 * Opening runs in stages: show fills the chosen input and marks it active, a queued showUI puts
 * the views on screen and takes the focus, and a second queued step delivers the platform
 * keyboard's frame, from which the toolbar and input are laid out. Return, Done and Cancel all end
 * in hide, which drops the focus and sets the done flag. The delegate, the input-hidden request
 * and the keyboard area are file-level state, and Shutdown resets all three.
 */
#include "Classes/UI/Keyboard.h"

#include <memory>

#include <cmath>

#include "Platform/Shell/Application.h"
#include "Platform/Shell/Orientation.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
std::unique_ptr<KeyboardDelegate> gKeyboard;
// The engine's last request, kept outside the delegate so that one made before the delegate exists
// still reaches the next show.
bool gInputHiddenRequested = false;
std::string gTextForEngine;  // what KeyboardGetText hands out
ShellRect gKeyboardArea{0, 0, 0, 0};

constexpr float kToolbarHeight = 48.0f;
// The shell has no property list, so the status bar is hidden: it takes no height.
constexpr float kStatusBarHeight = 0.0f;

// Runs on the main run loop's next turn, or at once without an application.
template <typename Handler>
void AfterThisFrame(Handler handler)
{
    // Without an application the handler runs inside the caller, so show has already run showUI
    // when it returns.
    if (ShellApplication* application = ShellApplication::shared())
        application->mainRunLoop().performAfterDelay(0.0, handler);
    else
        handler();
}

bool HasReturnKey(int keyboardType)
{
    // Number pad, phone pad and name-phone pad (4, 5, 6) have none.
    return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 || keyboardType == 7;
}
}

KeyboardDelegate::KeyboardDelegate()
{
    ShellAssert(gKeyboard == nullptr, "You can have only one instance of KeyboardDelegate");
    textView.frame = ShellRect{0, 480, 480, 30};
    textView.hidden = true;
    textField.frame = ShellRect{0, 0, 120, 30};
    toolbar.frame = ShellRect{0, 160, 320, 64};
    toolbar.hidden = true;
}

KeyboardDelegate& KeyboardDelegate::Initialize()
{
    ShellAssert(gKeyboard == nullptr, "[KeyboardDelegate Initialize] called after creating keyboard");
    // The constructor runs before reset stores the pointer, so its own assertion still sees null
    // here.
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
    gKeyboardArea = ShellRect{0, 0, 0, 0};
}

ShellRect KeyboardDelegate::Area()
{
    return gKeyboardArea;
}

void KeyboardDelegate::StartReorientation()
{
    // Only visibility changes here. The active flag and the focus stay, so FinishReorientation
    // finds the same input to restore.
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
    keyboard->bringUpPlatformKeyboard();
}

void KeyboardDelegate::show(const KeyboardShowParam& param)
{
    // Ending the old input takes the focus from its view, which matters when the new input uses
    // the other one. The done flag that hide sets is cleared again below.
    if (active)
        hide();
    initialText = param.text ? param.text : "";
    multiline = param.multiline;
    keyboardType = param.keyboardType;

    if (!multiline)
        textField.placeholder = param.placeholder ? param.placeholder : "";
    // The pointer kept in inputView refers to a member of this object, so it needs no ownership
    // and lasts as long as the delegate.
    InputView& input = multiline ? textView : textField;
    input.text = initialText;
    input.keyboardType = param.keyboardType;
    input.autocorrectionType = param.autocorrectionType;
    input.secure = param.secure;
    input.keyboardAppearance = param.keyboardAppearance;
    inputView = &input;

    // Must follow the assignments of multiline and keyboardType, because setInputHidden decides
    // from both.
    setInputHidden(gInputHiddenRequested);
    textField.returnKeyDone = inputHidden;
    done = false;
    canceled = false;
    // Set before anything is on screen: the engine's polling sees the input at once, and the
    // queued showUI returns early without it.
    active = true;
    // Nothing is drawn for the keyboard here, so each opening is logged with its settings (never
    // its text, which may be a password).
    LogString(FormatString("On-screen keyboard shown: type %d, %s, %s", keyboardType, multiline ? "multi-line" : "one line",
                           param.secure ? "secure" : "plain"));

    // The keyboard comes up after the current frame's work.
    AfterThisFrame([] {
        // Shutdown may have released the delegate between the queueing and this call.
        if (gKeyboard)
            gKeyboard->showUI();
    });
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
    bringUpPlatformKeyboard();
}

void KeyboardDelegate::bringUpPlatformKeyboard()
{
    // The platform keyboard needs the application's screen; without one it never comes up.
    if (ShellApplication::shared() == nullptr)
        return;
    AfterThisFrame([] {
        // Only for an input that still has the focus: a hide in between sent it away.
        if (gKeyboard && gKeyboard->isInputFirstResponder())
        {
            // The frame is read when the call runs, not when it is queued, so it fits the
            // orientation of that moment.
            const ShellRect frame = PlatformKeyboardFrame();
            gKeyboard->keyboardDidShow(&frame);
        }
    });
}

void KeyboardDelegate::positionInput(const ShellRect& keyboard, float x, float y)
{
    if (multiline)
    {
        toolbar.frame = ShellRect{0, y - kToolbarHeight, keyboard.width, kToolbarHeight};
        // With the keyboard's top at y 264 the toolbar covers 216 to 264; above 300 DPI the text
        // view then covers 141 to 216, otherwise 116 to 216.
        const float height = PlatformScreenDPI() > 300.0f ? 75.0f : 100.0f;
        textView.frame = ShellRect{0, y - kToolbarHeight - height, keyboard.width, height};
        textView.hidden = false;
    }
    else
    {
        toolbar.frame = ShellRect{0, y - kToolbarHeight - std::trunc(kStatusBarHeight), keyboard.width, kToolbarHeight};
        // The field's width follows the keyboard's: 320 gives 166.
        textField.frame.width = keyboard.width - 54 - 100;
    }
    gKeyboardArea = ShellRect{x, y, keyboard.width, keyboard.height};
    // Comes last so that the input-hidden flag decides the toolbar's visibility after each layout.
    // For a multi-line input the flag is false, so the toolbar shows.
    updateInputHidden();
}

void KeyboardDelegate::keyboardDidShow(const ShellRect* endFrame)
{
    // A notification without a frame, or one before any show, leaves the layout and the active
    // flag as they were.
    if (endFrame == nullptr || inputView == nullptr)
        return;
    positionInput(*endFrame, endFrame->x, endFrame->y);
    active = true;
}

void KeyboardDelegate::keyboardDidChangeFrame(const ShellRect& endFrame)
{
    active = true;
    // In a view 480 high, an end frame at y 480 counts as gone, while one at y 264 is laid out.
    if (endFrame.y >= BoundsForOrientation(GetCurrentOrientation()).height)
    {
        // The keyboard left the screen.
        active = false;
        toolbar.hidden = true;
        textView.hidden = true;
        return;
    }
    positionInput(endFrame, endFrame.x, endFrame.y);
}

void KeyboardDelegate::keyboardWillHide()
{
    // Cleared before the null check, so the area is zero even if no input was ever opened.
    gKeyboardArea = ShellRect{0, 0, 0, 0};
    if (inputView == nullptr)
        return;
    toolbar.hidden = true;
    textView.hidden = true;
    active = false;
}

void KeyboardDelegate::hide()
{
    // Clearing active makes a showUI still in the queue return early, and dropping the focus below
    // does the same for a queued platform keyboard. A second call changes nothing more.
    keyboardWillHide();
    if (inputView != nullptr)
        inputView->firstResponder = false;
    textView.onScreen = false;
    toolbar.onScreen = false;
    done = true;
}

std::string KeyboardDelegate::getText() const
{
    // Opened with "abc", changed to "abcd" and cancelled, the result is "abc". The view keeps
    // "abcd", but setText has no effect on this result until the next show clears the flag.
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
    // A request alone is not enough: with type 4, or with several lines, the toolbar stays because
    // no return key could finish the input.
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
    // A cancelled input also ends as done, so the engine needs this flag to tell the two endings
    // apart.
    canceled = true;
    hide();
}

// C entry points for the engine ------------------------------------------------------------------

void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder)
{
    // The initialiser follows the field order of KeyboardShowParam. Autocorrection is inverted on
    // the way: true becomes 0 (default) and false becomes 1 (no).
    const KeyboardShowParam param{text, placeholder, keyboardType, autocorrection ? 0 : 1, alert ? 1 : 0, multiline, secure};
    KeyboardDelegate::Instance().show(param);
}

void KeyboardHide()
{
    // Hiding and the state queries below do not create the delegate; without one, the queries
    // answer false.
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->hide();
}

void KeyboardSetText(const char* text)
{
    KeyboardDelegate::Instance().setText(text ? text : "");
}

const char* KeyboardGetText()
{
    // Copied into a file-level string because getText returns a temporary. The pointer handed out
    // holds until the next call replaces the text.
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
    // Stored first, so the request survives when there is no delegate yet; an existing one is
    // updated at once, even in the middle of an input.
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
    *x = gKeyboardArea.x;
    *y = gKeyboardArea.y;
    *width = gKeyboardArea.width;
    *height = gKeyboardArea.height;
}

ShellRect PlatformKeyboardFrame()
{
    const int orientation = GetCurrentOrientation();
    const ShellRect view = BoundsForOrientation(orientation);
    // Orientations 3 and 4 take the landscape height. A 320 by 480 view in portrait gives y 264,
    // and a 480 by 320 view in landscape gives y 158.
    const float height = orientation == 3 || orientation == 4 ? 162.0f : 216.0f;
    return ShellRect{0, view.height - height, view.width, height};
}

void InstallKeyboardHooks()
{
    // The order must match the members of KeyboardHooks. Several entries share a signature, so
    // swapping two of them would still compile.
    static const KeyboardHooks hooks = {
        &KeyboardShow,        &KeyboardHide,         &KeyboardSetText,
        &KeyboardGetText,     &KeyboardIsActive,     &KeyboardIsDone,
        &KeyboardWasCanceled, &KeyboardSetInputHidden, &KeyboardInputHiddenRequested,
        &KeyboardGetArea,
    };
    SetKeyboardHooks(&hooks);
}

void ApplyScriptedKeyboardEvent(const TouchScriptEvent& event)
{
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    // Also true after Done or Cancel, so later keyboard lines are dropped until the next show. The
    // delegate created just above, if there was none, starts inactive.
    if (!keyboard.isActive())
    {
        WarningString(FormatString("Touch script frame %d: keyboard input while no keyboard is shown", event.frame));
        return;
    }
    if (event.kind == TouchScriptEventKind::kKeyboardText)
        keyboard.setText(event.text);
    else if (event.kind == TouchScriptEventKind::kKeyboardDone)
        keyboard.textInputDone();
    else if (event.kind == TouchScriptEventKind::kKeyboardCancel)
        keyboard.textInputCancel();
}
