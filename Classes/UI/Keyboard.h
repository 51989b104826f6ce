#pragma once
// The on-screen keyboard for scripts: a one-line text field in a toolbar, or a multi-line text
// view above it, with Done and Cancel, and the state the engine polls every frame. The host
// draws no keyboard: the input views are kept as state, the platform's keyboard is a stand-in
// that comes up one run-loop turn after the input takes the focus, with the device's frame, and
// what the user types comes from the touch script (README, "Touch scripts") through setText,
// textInputDone and textInputCancel. One instance per process.
#include <string>

#include "Platform/Shell/View.h"

struct TouchScriptEvent;

struct KeyboardShowParam
{
    const char* text;         // may be null
    const char* placeholder;
    int keyboardType;         // 0 .. 7
    int autocorrectionType;   // 0 default, 1 no
    int keyboardAppearance;   // 0 default, 1 alert
    bool multiline;
    bool secure;
};

class KeyboardDelegate
{
public:
    // Creates the instance; an assertion failure when it exists.
    static KeyboardDelegate& Initialize();
    // The instance, created on first use.
    static KeyboardDelegate& Instance();
    static KeyboardDelegate* InstanceIfExists();
    // Releases the instance (the application's end).
    static void Shutdown();
    // Around a forced orientation change: the input views are taken off and put back.
    static void StartReorientation();
    static void FinishReorientation();
    // The keyboard's area in the main view; zero while none is shown.
    static ShellRect Area();

    // Finishes an active input first.
    void show(const KeyboardShowParam& param);
    // Puts the toolbar (and the text view) on the main view and focuses the input; queued by show.
    void showUI();
    // Done set; the input views are taken off the main view.
    void hide();
    // The text given to show after a cancel, else the input's text.
    std::string getText() const;
    void setText(const std::string& text);
    bool isActive() const { return active; }
    bool isDone() const { return done; }
    bool wasCanceled() const { return canceled; }
    // Hidden only for a one-line input whose keyboard has a return key (types 0, 1, 2, 3, 7).
    void setInputHidden(bool requested);
    // The return key and the toolbar follow inputHidden.
    void updateInputHidden();

    // The platform's keyboard notifications, with its end frame in the main view's coordinates
    // (none: the notification carried no information).
    void keyboardDidShow(const ShellRect* endFrame);
    void keyboardDidChangeFrame(const ShellRect& endFrame);
    void keyboardWillHide();
    // Lays the toolbar and the input out above the keyboard's rectangle, whose origin is x, y.
    void positionInput(const ShellRect& keyboard, float x, float y);

    // The field's return key: hides; true.
    bool textFieldShouldReturn();
    void textInputDone();
    void textInputCancel();

    // What the platform would show.
    bool isToolbarShown() const { return toolbar.onScreen && !toolbar.hidden; }
    bool isTextViewShown() const { return textView.onScreen && !textView.hidden; }
    bool returnKeyIsDone() const { return textField.returnKeyDone; }
    bool isInputFirstResponder() const { return inputView != nullptr && inputView->firstResponder; }
    std::string placeholder() const { return textField.placeholder; }
    ShellRect toolbarFrame() const { return toolbar.frame; }
    ShellRect textViewFrame() const { return textView.frame; }
    ShellRect textFieldFrame() const { return textField.frame; }

private:
    KeyboardDelegate();

    // A text view, text field or toolbar, as far as the keyboard uses it.
    struct InputView
    {
        std::string text;
        std::string placeholder;
        int keyboardType = 0;
        int autocorrectionType = 0;
        int keyboardAppearance = 0;
        bool secure = false;
        bool returnKeyDone = false;
        bool hidden = false;
        bool onScreen = false;       // a subview of the main view
        bool firstResponder = false;
        ShellRect frame{0, 0, 0, 0};
    };

    // The platform brings its keyboard up for the focused input (after the current frame).
    void bringUpPlatformKeyboard();

    InputView textView;
    InputView textField;
    InputView toolbar;
    InputView* inputView = nullptr;  // the text view or the text field
    std::string initialText;
    int keyboardType = 0;
    bool inputHidden = false;
    bool multiline = false;
    bool active = false;
    bool done = false;
    bool canceled = false;
};

// The platform keyboard's end frame in the main view's coordinates for the current orientation:
// the device's phone keyboard, 216 points high in portrait and 162 in landscape, along the
// bottom of the view.
ShellRect PlatformKeyboardFrame();
// Gives the engine the keyboard's entry points (before PlatformInitEngine).
void InstallKeyboardHooks();
// The user's typing from a touch script's keyboard line: text, Done or Cancel; dropped (and
// reported) while no keyboard is shown.
void ApplyScriptedKeyboardEvent(const TouchScriptEvent& event);
