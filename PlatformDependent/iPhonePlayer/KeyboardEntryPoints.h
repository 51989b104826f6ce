#pragma once
// The shell's on-screen keyboard (Classes/UI/Keyboard): its C entry points, implemented by the
// shell, and the table of them the shell gives the engine (SetKeyboardHooks), through which the
// engine's keyboard backing reaches them. Main thread only.

#ifdef __cplusplus
extern "C" {
#endif

// keyboardType 0 .. 7; text and placeholder are UTF-8, text may be null (an empty field).
void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder);
void KeyboardHide(void);
void KeyboardSetText(const char* text);
// UTF-8, valid until the next keyboard call.
const char* KeyboardGetText(void);
// False while no keyboard was ever shown.
bool KeyboardIsActive(void);
bool KeyboardIsDone(void);
bool KeyboardWasCanceled(void);
void KeyboardSetInputHidden(bool hidden);
bool KeyboardInputHiddenRequested(void);
// The keyboard's rectangle in the main view; all zero while none is shown.
void KeyboardGetArea(float* x, float* y, float* width, float* height);

// Installed by the shell before PlatformInitEngine; implemented by the engine. Without them
// there is no keyboard: nothing shows, the queries answer false, "" and a zero area.
struct KeyboardHooks
{
    void (*show)(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                 const char* placeholder);
    void (*hide)(void);
    void (*setText)(const char* text);
    const char* (*getText)(void);
    bool (*isActive)(void);
    bool (*isDone)(void);
    bool (*wasCanceled)(void);
    void (*setInputHidden)(bool hidden);
    bool (*inputHiddenRequested)(void);
    void (*getArea)(float* x, float* y, float* width, float* height);
};
void SetKeyboardHooks(const struct KeyboardHooks* hooks);

#ifdef __cplusplus
}
#endif
