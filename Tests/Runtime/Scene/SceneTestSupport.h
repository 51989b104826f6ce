#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

// Runs, once per test program, the engine's start-up steps that follow class registration (the
// class registry's test environment has registered the engine's classes): the test classes
// below, message numbering, manager class IDs, class initializers, the message tables.
void EnsureSceneRuntime();
// What the start-up steps logged.
const std::vector<std::string>& SceneStartupLog();

// The calls the test classes saw, in order, each as one short text.
std::vector<std::string>& Trace();
// The trace joined with single spaces, then emptied.
std::string TakeTrace();

// Builds a stream in the binary encoding, value by value.
class StreamBuilder
{
public:
    StreamBuilder& Int(SInt32 value) { return Raw(&value, 4); }
    StreamBuilder& Short(UInt16 value) { return Raw(&value, 2); }
    StreamBuilder& Byte(UInt8 value) { return Raw(&value, 1); }
    StreamBuilder& String(const char* text)
    {
        Int(static_cast<SInt32>(std::strlen(text)));
        Raw(text, std::strlen(text));
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    // A reference outside a serialized file: (instance ID, 0).
    StreamBuilder& Reference(SInt32 instanceID) { return Int(instanceID).Int(0); }
    StreamBuilder& Raw(const void* data, size_t size)
    {
        const UInt8* bytes = static_cast<const UInt8*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }
    const DynamicArray<UInt8>& Bytes() const { return m_Bytes; }

private:
    DynamicArray<UInt8> m_Bytes;
};

// A transform's stream: its game object's instance ID (0 for none), identity values, the
// children's instance IDs and the father's.
DynamicArray<UInt8> TransformStream(SInt32 gameObject, std::initializer_list<SInt32> children, SInt32 father);

// Test classes use IDs 212 to 218.

// Traces its awakening, deactivation, mask changes and the messages it handles
// ("OnLayersChanged", "OnDidAddComponent", "OnTransformChanged").
class TestComponent : public Component
{
    REGISTER_DERIVED_CLASS(TestComponent, Component, 212)

public:
    TestComponent(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();

    int GetHandledMessageMask() override { return m_Mask; }
    void HandledMessagesChanged(int newMask) override;
    void OnGameObjectDestroying() override;
    void Deactivate(int deactivateMode) override;
    void AwakeFromLoad(int awakeMode) override;

    std::string m_Label;
    int m_Mask = 0;
    std::function<void(TestComponent&)> m_OnDeactivate;
    // Called after each message it handles is traced.
    std::function<void(TestComponent&)> m_OnMessage;
};

// Registers no callbacks of its own: it inherits TestComponent's.
class DerivedTestComponent : public TestComponent
{
    REGISTER_DERIVED_CLASS(DerivedTestComponent, TestComponent, 213)

public:
    DerivedTestComponent(MemLabelId label, ObjectCreationMode mode) : TestComponent(label, mode) {}
};

// Registers "OnTransformChanged" with a boolean parameter where the message carries an integer.
class MismatchedComponent : public Component
{
    REGISTER_DERIVED_CLASS(MismatchedComponent, Component, 214)

public:
    MismatchedComponent(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
};

// A behaviour that joins the update, fixed and late lists it is told to, with its execution
// order, and traces its calls ("U:A", "F:A", "L:A"). Like a script behaviour it takes the
// messages sent to scripts through a class-wide callback, for the methods it "defines".
class TestBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(TestBehaviour, Behaviour, 216)

public:
    TestBehaviour(MemLabelId label, ObjectCreationMode mode);
    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void JoinManager() override;
    void LeaveManager() override;

    std::string m_Label;
    int m_ExecutionOrder = 0;
    bool m_JoinsUpdate = true;
    bool m_JoinsFixed = false;
    bool m_JoinsLate = false;
    std::set<std::string> m_ScriptMethods;
    // Run inside Update, after the trace entry; it may destroy the behaviour.
    std::function<void(TestBehaviour&)> m_OnUpdate;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedNode;
    BehaviourListNode m_LateNode;
};

// Registers no message callbacks: it takes its base's class-wide callback and test.
class DerivedTestBehaviour : public TestBehaviour
{
    REGISTER_DERIVED_CLASS(DerivedTestBehaviour, TestBehaviour, 219)

public:
    DerivedTestBehaviour(MemLabelId label, ObjectCreationMode mode) : TestBehaviour(label, mode) {}
};

// Two persistent references and a number, for cloning; records how and where it was awakened.
class ReferenceComponent : public Component
{
    REGISTER_DERIVED_CLASS(ReferenceComponent, Component, 217)
    DECLARE_OBJECT_SERIALIZE()

public:
    ReferenceComponent(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    void AwakeFromLoad(int awakeMode) override;

    PPtr<Object> m_Target;
    PPtr<Object> m_Other;
    SInt32 m_Number = 0;
    int m_AwakeMode = -1;
    Vector3f m_AwakePosition;  // the game object's world position when it awoke
};

// A named asset with a reference and a number.
class TestAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(TestAsset, NamedObject, 218)
    DECLARE_OBJECT_SERIALIZE()

public:
    TestAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    PPtr<Object> m_Reference;
    SInt32 m_Number = 0;
};

template <class TransferFunction>
void ReferenceComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Other, "m_Other");
    transfer.Transfer(m_Number, "m_Number");
}

template <class TransferFunction>
void TestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_Number, "m_Number");
}

// A game object named name with a Transform, created and awakened as code creates them
// (awake mode 4), then activated when active is true.
GameObject* NewGameObject(const char* name, bool active = true);
// A labelled component of T, reset and not yet attached.
template <class T>
T* NewTestComponent(const std::string& label);
// NewTestComponent, then GameObject::AddComponentInternal.
template <class T>
T* AddTestComponent(GameObject& gameObject, const std::string& label);
// Destroys the game object and everything below it, children first, as the engine's destroy
// rules do: deactivation with mode 3, WillDestroyGameObject, detaching from the parent.
void DestroyGameObjectHierarchy(GameObject* gameObject);
// Destroys one component: deactivated when its game object is active, removed, deleted.
void DestroyComponent(Component* component);

template <class T>
T* NewTestComponent(const std::string& label)
{
    EnsureSceneRuntime();
    T* component = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    component->ResetToDefaults();
    component->m_Label = label;
    return component;
}

template <class T>
T* AddTestComponent(GameObject& gameObject, const std::string& label)
{
    T* component = NewTestComponent<T>(label);
    gameObject.AddComponentInternal(component);
    return component;
}
