/*
 * Builds script behaviours on test game objects, passes arguments to static methods of the test
 * scripts, and checks the bytes a behaviour writes against bytes put together by hand. A test
 * creates a behaviour first, fills or reads it through the script calls, then takes the managed
 * part of its stream and compares it with an ExpectedBytes buffer, getting a readable text for the
 * first mismatch.
 */
#include "Tests/Runtime/Scripting/ManagedFieldTestSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

MonoBehaviour* CreateFieldBehaviour(const char* className, const char* gameObjectName)
{
    GameObject* gameObject = CreateTestGameObject(gameObjectName);
    return AddScript(*gameObject, CreateTestScript(className));
}

MonoObject* CallFieldScript(const char* className, const char* methodName, std::initializer_list<void*> arguments)
{
    // The elements of an initializer list are const, so they are copied into a vector to give the
    // call a writable void* array that lives until it returns.
    std::vector<void*> values(arguments);
    return CallTestScript(className, methodName, values.data());
}

std::string CallFieldScriptString(const char* className, const char* methodName, std::initializer_list<void*> arguments)
{
    return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallFieldScript(className, methodName, arguments)));
}

void FillFieldKinds(MonoBehaviour& behaviour, MonoBehaviour* partner)
{
    MonoObject* target = GetManagedWrapper(behaviour.GetGameObject().GetTransformPtr());
    CallFieldScript("FieldKinds", "Fill", {behaviour.GetInstance(), target, partner != nullptr ? partner->GetInstance() : nullptr});
}

std::string DescribeFieldKinds(MonoBehaviour& behaviour)
{
    return CallFieldScriptString("FieldKinds", "Describe", {behaviour.GetInstance()});
}

void ExpectedBytes::Style(const std::string& name, SInt32 fontSize, bool wordWrap, float fixedWidth)
{
    String(name);
    // Each state is 8 bytes of reference and 16 of colour, so the eight take 192 bytes.
    for (int state = 0; state < 8; ++state)
    {
        Reference(0);                       // background
        Floats({0.0f, 0.0f, 0.0f, 1.0f});   // text colour: opaque black
    }
    for (int offset = 0; offset < 4 * 4; ++offset)
        Int(0);                             // border, margin, padding, overflow
    Reference(0);                           // font
    Int(fontSize);
    Int(0);                                 // font style
    Int(0);                                 // alignment
    Byte(wordWrap ? 1 : 0);
    Byte(1);                                // rich text, on by default
    // The two bytes above need two bytes of padding here. With an empty name the whole style takes
    // 312 bytes.
    Align();
    Int(0);                                 // text clipping
    Int(0);                                 // image position
    Floats({0.0f, 0.0f});                   // content offset
    Float(fixedWidth);
    Float(0.0f);                            // fixed height
    Byte(1);                                // stretch width, on by default
    Byte(0);                                // stretch height
    Align();
}

std::vector<UInt8> ManagedFieldBytes(MonoBehaviour& behaviour)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(behaviour, bytes, 0);
    // Keeps begin() + 24 inside the buffer. The fixed offset holds only while the behaviour's name
    // is empty, since a longer name would push its characters into the result.
    if (bytes.size() < kBehaviourNativeBytes)
        return {};
    return std::vector<UInt8>(bytes.begin() + kBehaviourNativeBytes, bytes.end());
}

std::string DescribeByteDifference(const std::vector<UInt8>& actual, const std::vector<UInt8>& expected)
{
    // The common prefix is compared before the lengths, so a changed byte is reported ahead of a
    // size difference.
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i)
    {
        if (actual[i] != expected[i])
            return FormatString("first difference at byte %zu: %u, expected %u", i, actual[i], expected[i]);
    }
    if (actual.size() != expected.size())
        return FormatString("%zu bytes, expected %zu", actual.size(), expected.size());
    return std::string();
}
