#include "Runtime/Input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/LabelledNew.h"

IMPLEMENT_CLASS(InputManager, false)
IMPLEMENT_OBJECT_SERIALIZE(InputManager)

namespace
{
using KeyToNameMapType = std::map<int, std::string>;
using NameToKeyMapType = std::map<std::string, int>;

KeyToNameMapType* KeyToNameMap = nullptr;
NameToKeyMapType* NameToKeyMap = nullptr;

struct NamedKeyRange
{
    int firstCode;
    std::initializer_list<const char*> names;
};

const NamedKeyRange kNamedKeys[] = {
    {8, {"backspace", "tab"}},
    {12, {"clear", "return"}},
    {19, {"pause"}},
    {27, {"escape"}},
    {32, {"space"}},
    {127, {"delete"}},
    {266, {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down", "right", "left", "insert", "home",
           "end", "page up", "page down"}},
    {300, {"numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl",
           "right alt", "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose",
           "help", "print screen", "sys req", "break", "menu", "power", "euro", "undo"}},
};

void InsertKey(int code, const std::string& name)
{
    (*KeyToNameMap)[code] = name;
}

void FillKeyToNameMap()
{
    char name[32];
    for (int code = 1; code < 330; ++code)
    {
        // Printable ASCII keys are named by their character; 37 ('%') and the capitals have no key.
        if ((code >= 33 && code <= 64 && code != 37) || (code >= 91 && code <= 122))
            InsertKey(code, std::string(1, static_cast<char>(code)));
        else if (code >= 160 && code <= 255)
            std::snprintf(name, sizeof(name), "world %d", code - 160), InsertKey(code, name);
        else if (code >= 256 && code <= 265)
            std::snprintf(name, sizeof(name), "[%d]", code - 256), InsertKey(code, name);
        else if (code >= 282 && code <= 296)
            std::snprintf(name, sizeof(name), "f%d", code - 281), InsertKey(code, name);
        else if (code >= 323 && code <= 329)
            std::snprintf(name, sizeof(name), "mouse %d", code - 323), InsertKey(code, name);
    }
    for (const NamedKeyRange& range : kNamedKeys)
    {
        int code = range.firstCode;
        for (const char* keyName : range.names)
            InsertKey(code++, keyName);
    }
    for (int joystick = 0; joystick < kJoystickRowCount; ++joystick)
        for (int button = 0; button < 20; ++button)
        {
            if (joystick == 0)
                std::snprintf(name, sizeof(name), "joystick button %d", button);
            else
                std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
            InsertKey(330 + 20 * joystick + button, name);
        }
}


void ClearBits(DynamicBitset& bits)
{
    for (size_t i = 0; i < bits.Size(); ++i)
        bits.SetBit(i, false);
}

bool AnyBit(const DynamicBitset& bits)
{
    for (size_t i = 0; i < bits.Size(); ++i)
        if (bits.Test(i))
            return true;
    return false;
}
}

void BuildKeyNameTables()
{
    static bool built = false;
    if (built || KeyToNameMap == nullptr)
        return;
    built = true;
    FillKeyToNameMap();
    NameToKeyMap->clear();
    for (const auto& [code, name] : *KeyToNameMap)
        (*NameToKeyMap)[name] = code;
}

int KeyNameToCode(const std::string& name)
{
    if (NameToKeyMap == nullptr)
        return 0;
    auto found = NameToKeyMap->find(name);
    return found != NameToKeyMap->end() ? found->second : 0;
}

std::string KeyCodeToName(int code)
{
    if (KeyToNameMap == nullptr)
        return std::string();
    auto found = KeyToNameMap->find(code);
    return found != KeyToNameMap->end() ? found->second : std::string();
}

// --- InputAxis ---

void InputAxis::SetupKeyPair(int positive, int negative, int altPositive, int altNegative)
{
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrMouseButton;
    sensitivity = 3.0f;
    gravity = 3.0f;
    snap = true;
}

void InputAxis::SetupButton(int key, int altKey)
{
    positiveButton = key;
    altPositiveButton = altKey;
    negativeButton = 0;
    altNegativeButton = 0;
    type = kKeyOrMouseButton;
    sensitivity = 1000.0f;
    gravity = 1000.0f;
    snap = false;
}

void InputAxis::SetupMouseMotion(int index)
{
    type = kMouseMovement;
    axis = index;
    dead = 0.0f;
    sensitivity = 0.1f;
}

void InputAxis::SetupJoystickAxis(int index)
{
    type = kJoystickAxis;
    axis = index;
    gravity = 0.0f;
    dead = 0.19f;
    sensitivity = 1.0f;
    snap = false;
    invert = false;
}

void InputAxis::ApplyGravity(float dt)
{
    if (gravity == 0.0f)
        return;
    const float step = gravity * dt;
    if (value > 0.0f)
        value = std::max(value - step, 0.0f);
    else if (value < 0.0f)
        value = std::min(value + step, 0.0f);
}

bool InputAxis::UsesKey(const DynamicBitset& keys) const
{
    return keys.Test(positiveButton) || keys.Test(negativeButton) || keys.Test(altPositiveButton) ||
           keys.Test(altNegativeButton);
}

void InputAxis::Update(const InputManager& input, float dt)
{
    if (invert)
        value = -value;
    switch (type)
    {
    case kKeyOrMouseButton:
    {
        const bool positive = input.IsKeyHeldOrDown(positiveButton) || input.IsKeyHeldOrDown(altPositiveButton);
        const bool negative = input.IsKeyHeldOrDown(negativeButton) || input.IsKeyHeldOrDown(altNegativeButton);
        rawValue = 0.0f;
        if (positive && negative)
            break;
        if (positive)
        {
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += sensitivity * dt;
                if (value < 0.0f)
                    value += gravity * dt;
            }
            value = std::min(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= sensitivity * dt;
                if (value > 0.0f)
                    value -= gravity * dt;
            }
            value = std::max(value, -1.0f);
            rawValue = -1.0f;
        }
        else
            ApplyGravity(dt);
        break;
    }
    case kMouseMovement:
    {
        const float motion = input.mouseDelta[axis == 0 ? 0 : axis == 1 ? 1 : 2];
        rawValue = motion;
        value = motion * sensitivity;
        break;
    }
    case kJoystickAxis:
    {
        const float raw = input.GetJoystickAxisValue(joyNum, axis);
        rawValue = raw;
        const float scaled = raw * sensitivity;
        if (scaled > 1.0f)
            value = 1.0f;
        else if (scaled < -1.0f)
            value = -1.0f;
        else if (-dead < scaled && scaled < dead)
            value = 0.0f;
        else if (dead >= 1.0f)
            value = scaled > 0.0f ? 1.0f : -1.0f;  // the whole range is dead zone: only the ends remain
        else if (scaled > 0.0f)
            value = (scaled - dead) / (1.0f - dead);
        else
            value = -((-scaled - dead) / (1.0f - dead));
        break;
    }
    default:
        break;
    }
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

// --- InputManager ---

InputManager::InputManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), keysHeld(label), keysDown(label), keysUp(label)
{
    keysHeld.Resize(kKeyCodeCount, false);
    keysDown.Resize(kKeyCodeCount, false);
    keysUp.Resize(kKeyCodeCount, false);
    MakeDefaultAxes();
}

void RegisterInputClasses()
{
    RegisterClassCallbacks(InputManager::kClassID, &InputManager::RegisterClass, &InputManager::InitializeClass,
                           nullptr, &InputManager::CleanupClass);
}

void InputManager::InitializeClass()
{
    if (KeyToNameMap == nullptr)
    {
        KeyToNameMap = NewObjectWithLabel<KeyToNameMapType>(kMemManager);
        NameToKeyMap = NewObjectWithLabel<NameToKeyMapType>(kMemManager);
    }
    BuildKeyNameTables();
}

void InputManager::CleanupClass()
{
    DeleteObjectWithLabel(KeyToNameMap, kMemManager);
    DeleteObjectWithLabel(NameToKeyMap, kMemManager);
}

void InputManager::ResetToDefaults()
{
    m_Axes.clear();
    compositionString.clear();
    MakeDefaultAxes();
}

void InputManager::MakeDefaultAxes()
{
    auto keyPair = [this](const char* name, const char* p, const char* n, const char* ap, const char* an) {
        InputAxis& axis = m_Axes.emplace_back();
        axis.m_Name = name;
        axis.SetupKeyPair(KeyNameToCode(p), KeyNameToCode(n), KeyNameToCode(ap), KeyNameToCode(an));
    };
    auto button = [this](const char* name, const char* key, const char* altKey) {
        InputAxis& axis = m_Axes.emplace_back();
        axis.m_Name = name;
        axis.SetupButton(KeyNameToCode(key), altKey != nullptr ? KeyNameToCode(altKey) : 0);
    };
    auto motion = [this](const char* name, int index) {
        InputAxis& axis = m_Axes.emplace_back();
        axis.m_Name = name;
        axis.SetupMouseMotion(index);
    };
    auto joystick = [this](const char* name, int index) -> InputAxis& {
        InputAxis& axis = m_Axes.emplace_back();
        axis.m_Name = name;
        axis.SetupJoystickAxis(index);
        return axis;
    };
    keyPair("Horizontal", "right", "left", "d", "a");
    keyPair("Vertical", "up", "down", "w", "s");
    button("Fire1", "left ctrl", "mouse 0");
    button("Fire2", "left alt", "mouse 1");
    button("Fire3", "left cmd", "mouse 2");
    button("Jump", "space", nullptr);
    motion("Mouse X", 0);
    motion("Mouse Y", 1);
    motion("Mouse ScrollWheel", 2);
    joystick("Horizontal", 0);
    joystick("Vertical", 1).invert = true;
    button("Fire1", "joystick button 0", nullptr);
    button("Fire2", "joystick button 1", nullptr);
    button("Fire3", "joystick button 2", nullptr);
    button("Jump", "joystick button 3", nullptr);
}

void InputManager::SetKeyState(int key, bool down)
{
    // Code 0 and codes outside the table never enter the key sets.
    if (key <= 0 || key >= kKeyCodeCount)
        return;
    if (down && !keysHeld.Test(key))
        keysDown.SetBit(key, true);
    if (!down && keysHeld.Test(key))
        keysUp.SetBit(key, true);
    keysHeld.SetBit(key, down);
}

void InputManager::UpdateAxes(float deltaTime)
{
    float* folded = joystickAxes[0];
    for (int i = 0; i < kJoystickAxisCount; ++i)
        folded[i] = 0.0f;
    for (int row = 1; row < kJoystickRowCount; ++row)
        for (int i = 0; i < kJoystickAxisCount; ++i)
            if (std::fabs(joystickAxes[row][i]) > std::fabs(folded[i]))
                folded[i] = joystickAxes[row][i];
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::EndFrame()
{
    ClearBits(keysDown);
    ClearBits(keysUp);
    mouseDelta[0] = mouseDelta[1] = mouseDelta[2] = 0.0f;
    inputString.clear();
}

void InputManager::ClearInputState()
{
    for (InputAxis& axis : m_Axes)
        axis.value = axis.rawValue = 0.0f;
    ClearBits(keysHeld);
    ClearBits(keysDown);
    ClearBits(keysUp);
    for (auto& row : joystickAxes)
        for (float& value : row)
            value = 0.0f;
    mouseDelta[0] = mouseDelta[1] = mouseDelta[2] = 0.0f;
}

template <class Match>
bool InputManager::AnyMatchingAxis(const std::string& name, Match match) const
{
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name && match(axis))
            return true;
    return false;
}

template <class Read>
float InputManager::LargestMatchingValue(const std::string& name, Read read) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name != name)
            continue;
        const float candidate = read(axis);
        if (std::fabs(candidate) > std::fabs(result))
            result = candidate;
    }
    return result;
}

bool InputManager::GetButton(const std::string& name) const
{
    return AnyMatchingAxis(name, [this](const InputAxis& axis) { return axis.UsesKey(keysHeld) || axis.UsesKey(keysDown); });
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    return AnyMatchingAxis(name, [this](const InputAxis& axis) {
        return axis.type == InputAxis::kKeyOrMouseButton && axis.UsesKey(keysDown);
    });
}

bool InputManager::GetButtonUp(const std::string& name) const
{
    return AnyMatchingAxis(name, [this](const InputAxis& axis) {
        return axis.type == InputAxis::kKeyOrMouseButton && axis.UsesKey(keysUp);
    });
}

float InputManager::GetAxis(const std::string& name) const
{
    return LargestMatchingValue(name, [](const InputAxis& axis) { return axis.value; });
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    return LargestMatchingValue(name, [](const InputAxis& axis) { return axis.GetRawValue(); });
}

bool InputManager::IsAnyKeyHeld() const
{
    return AnyBit(keysHeld) || AnyBit(keysDown);
}

bool InputManager::IsAnyKeyDown() const
{
    return AnyBit(keysDown);
}

float InputManager::GetJoystickAxisValue(int row, int axisIndex) const
{
    if (row < 0 || row >= kJoystickRowCount || axisIndex < 0 || axisIndex >= kJoystickAxisCount)
        return 0.0f;
    return joystickAxes[row][axisIndex];
}

void InputManager::SetJoystickAxisValue(int row, int axisIndex, float value)
{
    if (row < 0 || row >= kJoystickRowCount || axisIndex < 0 || axisIndex >= kJoystickAxisCount)
        return;
    joystickAxes[row][axisIndex] = value;
}

InputManager* GetInputManagerIfExists()
{
    return static_cast<InputManager*>(GetManagerByIndexOrNull(kInputManagerSlot));
}

InputManager& GetInputManager()
{
    return *static_cast<InputManager*>(GetManagerByIndex(kInputManagerSlot));
}
