#pragma once
// Behaviours with the managed-field test scripts, and the expected stream bytes written by hand
// from the stored forms of the managed field types.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

// A behaviour of the script class on a new, inactive game object with a transform.
MonoBehaviour* CreateFieldBehaviour(const char* className, const char* gameObjectName = "Holder");
// A static method of a test script with the given arguments (managed objects or value addresses).
MonoObject* CallFieldScript(const char* className, const char* methodName, std::initializer_list<void*> arguments);
std::string CallFieldScriptString(const char* className, const char* methodName, std::initializer_list<void*> arguments);
// FieldKinds.Fill with the behaviour's own transform as target and partner as partner.
void FillFieldKinds(MonoBehaviour& behaviour, MonoBehaviour* partner);
std::string DescribeFieldKinds(MonoBehaviour& behaviour);

// The bytes a behaviour writes before its managed fields: the game object reference (8), the
// enabled byte and its padding (4), the script reference (8) and an empty name (4).
inline constexpr size_t kBehaviourNativeBytes = 24;

// Little-endian values appended as the binary transfers write them; Align pads to 4 bytes
// counted from the first byte.
class ExpectedBytes
{
public:
    template <class T>
    void Append(T value)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }
    void Int(SInt32 value) { Append(value); }
    void Float(float value) { Append(value); }
    void Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            Float(value);
    }
    void Byte(UInt8 value) { Append(value); }
    void Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }
    void String(const std::string& text)
    {
        Int(SInt32(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        Align();
    }
    // A reference outside a serialized file: the instance ID, then 0.
    void Reference(SInt32 instanceID)
    {
        Int(instanceID);
        Int(0);
    }
    // A GUIStyle with default values but for the ones given.
    void Style(const std::string& name, SInt32 fontSize = 0, bool wordWrap = false, float fixedWidth = 0.0f);

    size_t Size() const { return m_Bytes.size(); }
    const std::vector<UInt8>& Bytes() const { return m_Bytes; }

private:
    std::vector<UInt8> m_Bytes;
};

// The managed part of a behaviour's data written outside a serialized file.
std::vector<UInt8> ManagedFieldBytes(MonoBehaviour& behaviour);
// Empty when equal, else where and how the two differ.
std::string DescribeByteDifference(const std::vector<UInt8>& actual, const std::vector<UInt8>& expected);
