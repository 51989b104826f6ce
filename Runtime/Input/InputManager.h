#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/GameManager.h"

// Key codes 1 .. 569 of the managed KeyCode enumeration; 0 is no key.
enum
{
    kKeyCodeCount = 570,
    kMouseButton0Key = 323,  // mouse button n is 323 + n
    kJoystickRowCount = 12,  // row 0 folds all joysticks, rows 1 .. 11 one each
    kJoystickAxisCount = 20,
};

// The code of a lower-case key name ("space", "mouse 0"); 0 when the name is not in the table.
int KeyNameToCode(const std::string& name);
// The name of a code; empty when the code has none.
std::string KeyCodeToName(int code);
// Fills the code/name tables once per process (run by InputManager::InitializeClass).
void BuildKeyNameTables();

class InputManager;

// One configured axis. Several axes may share a name: the queries combine them.
struct InputAxis
{
    DECLARE_SERIALIZE_NO_PPTR(InputAxis)
public:
    virtual ~InputAxis() = default;

    // dt: the frame's Time.deltaTime.
    virtual void Update(const InputManager& input, float dt);

    void SetupKeyPair(int positive, int negative, int altPositive, int altNegative);
    void SetupButton(int key, int altKey);
    void SetupMouseMotion(int index);
    void SetupJoystickAxis(int index);
    // Moves a key axis toward 0 by gravity x dt, stopping at 0.
    void ApplyGravity(float dt);
    // rawValue for key axes, value otherwise.
    float GetRawValue() const { return type == kKeyOrMouseButton ? rawValue : value; }
    // Whether one of the four keys is in the set.
    bool UsesKey(const DynamicBitset& keys) const;

    enum Type { kKeyOrMouseButton = 0, kMouseMovement = 1, kJoystickAxis = 2 };

    std::string m_Name;
    std::string descriptiveName;          // display only
    std::string descriptiveNegativeName;  // display only
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0;          // 0 all joysticks, 1 .. 11 one
    int type = kKeyOrMouseButton;
    float value = 0.0f;      // stored negated while invert is set
    float rawValue = 0.0f;
    int axis = 0;            // mouse: 0 x, 1 y, else wheel; joystick: axis index
    float gravity = 0.0f;    // per second back to 0 with no key held
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;       // the opposite key jumps the value to 0
    bool invert = false;
};

// Manager slot 1: the configured axes and the frame's key, mouse and joystick state.
class InputManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(InputManager, GlobalGameManager, 13)
    DECLARE_OBJECT_SERIALIZE()

public:
    InputManager(MemLabelId label, ObjectCreationMode mode);

    // Class callbacks: the key-name tables live from InitializeClass to CleanupClass.
    static void InitializeClass();
    static void CleanupClass();

    void CheckConsistency() override { ClearInputState(); }
    void ResetToDefaults() override;

    void MakeDefaultAxes();
    // Records a transition: a key already held does not go down again.
    void SetKeyState(int key, bool down);
    // Once per frame before scripts: folds the joystick rows, then updates every axis.
    void UpdateAxes(float deltaTime);
    // After rendering: clears the frame's down/up keys, the mouse motion and the typed text.
    void EndFrame();
    void ClearInputState();

    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool IsAnyKeyHeld() const;
    bool IsAnyKeyDown() const;
    bool IsKeyHeldOrDown(int key) const { return keysHeld.Test(key) || keysDown.Test(key); }
    // 0 for a row or index out of range.
    float GetJoystickAxisValue(int row, int axisIndex) const;
    void SetJoystickAxisValue(int row, int axisIndex, float value);
    bool GetTextFieldInput() const { return textFieldInput; }
    // guiHasModalWindow: the immediate-mode GUI shows a modal window.
    bool GetEatKeyPressOnTextFieldFocus(bool guiHasModalWindow = false) const
    {
        return eatKeyPressOnTextFieldFocus || guiHasModalWindow;
    }

    // The application is asked to quit after the current frame.
    void QuitApplication() { quitRequested = true; }
    void CancelQuitApplication() { quitRequested = false; }
    bool ShouldQuit() const { return quitRequested; }

    std::vector<InputAxis> m_Axes;  // the only persistent field
    DynamicBitset keysHeld;
    DynamicBitset keysDown;
    DynamicBitset keysUp;
    float mouseDelta[3] = {0, 0, 0};   // x, y, wheel of this frame
    float mousePosition[2] = {0, 0};   // screen pixels
    float joystickAxes[kJoystickRowCount][kJoystickAxisCount] = {};
    std::string inputString;
    std::string compositionString;
    float compositionCursorPos[2] = {0, 0};
    bool textFieldInput = false;
    bool eatKeyPressOnTextFieldFocus = true;
    int imeCompositionMode = 0;
    bool imeIsSelected = false;
    bool quitRequested = false;
    bool simulateMouseWithTouches = true;

private:
    template <class Match>
    bool AnyMatchingAxis(const std::string& name, Match match) const;
    template <class Read>
    float LargestMatchingValue(const std::string& name, Read read) const;
};

// The manager in slot 1.
// Claims class 13 in the class table; the engine start-up calls it before RegisterAllClasses.
void RegisterInputClasses();

InputManager& GetInputManager();
InputManager* GetInputManagerIfExists();

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    // Keys are stored by name.
    std::string negative, positive, altNegative, altPositive;
    if constexpr (TransferFunction::IsWriting())
    {
        negative = KeyCodeToName(negativeButton);
        positive = KeyCodeToName(positiveButton);
        altNegative = KeyCodeToName(altNegativeButton);
        altPositive = KeyCodeToName(altPositiveButton);
    }
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Transfer(negative, "negativeButton", 2048);
    transfer.Transfer(positive, "positiveButton", 2048);
    transfer.Transfer(altNegative, "altNegativeButton");
    transfer.Transfer(altPositive, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 2048);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", 2048);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
    if constexpr (TransferFunction::IsReading())
    {
        negativeButton = KeyNameToCode(negative);
        positiveButton = KeyNameToCode(positive);
        altNegativeButton = KeyNameToCode(altNegative);
        altPositiveButton = KeyNameToCode(altPositive);
    }
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", 2048);
}
