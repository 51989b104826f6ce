#pragma once
// The shell's on-screen keyboard (Classes/UI/Keyboard) as the engine's keyboard backing reaches
// it. Implemented by the shell, called by the engine; main thread only.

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

#ifdef __cplusplus
}
#endif
