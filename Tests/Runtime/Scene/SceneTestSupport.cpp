/*
 * Builds game objects, components and behaviours for the scene tests and records what the engine
 * calls on them. NewGameObject and the header's component templates first go through
 * EnsureSceneRuntime, which registers the test classes and runs their initializers once. From then
 * on, overrides and message callbacks append short texts to one shared trace, which a test
 * compares and empties with TakeTrace. The trace outlives a single test, so entries left in it
 * show up in the next comparison. The destroy helpers take objects out of the scene structure
 * before deleting them.
 */
#include "Tests/Runtime/Scene/SceneTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"

IMPLEMENT_CLASS(TestComponent, false)
IMPLEMENT_CLASS(DerivedTestComponent, false)
IMPLEMENT_CLASS(MismatchedComponent, false)
IMPLEMENT_CLASS(TestBehaviour, false)
IMPLEMENT_CLASS(DerivedTestBehaviour, false)
IMPLEMENT_CLASS(ReferenceComponent, false)
IMPLEMENT_OBJECT_SERIALIZE(ReferenceComponent)
IMPLEMENT_CLASS(TestAsset, false)
IMPLEMENT_OBJECT_SERIALIZE(TestAsset)

namespace
{
std::vector<std::string> gStartupLog;

void RecordStartupLog(const char* message, const char*, int)
{
    gStartupLog.emplace_back(message);
}

// Tries the labelled classes first and names anything else by its class. A null pointer fails both
// casts and gives "null".
std::string LabelOf(Object* object)
{
    if (TestComponent* component = dynamic_cast<TestComponent*>(object))
        return component->m_Label;
    if (TestBehaviour* behaviour = dynamic_cast<TestBehaviour*>(object))
        return behaviour->m_Label;
    return object != nullptr ? object->GetClassName() : "null";
}

// Turns one message into "Msg:label:name", plus ":parameter" for an integer or a component: label
// l, OnTransformChanged and 3 become "Msg:l:OnTransformChanged:3". Other parameter types add
// nothing.
void TraceMessage(Object* receiver, int messageIndex, MessageData& data)
{
    std::string text = "Msg:" + LabelOf(receiver) + ":" + GetMessageHandler().MessageIDToName(messageIndex);
    if (data.type == kIntMessageParameter)
        text.append(1, ':').append(std::to_string(data.GetInt()));
    else if (data.type == Component::kClassID)
        text.append(1, ':').append(LabelOf(data.GetPointer<Object>()));
    Trace().push_back(text);
    // MismatchedComponent and TestBehaviour use this callback too, so the class is checked before
    // the cast. The hook runs after the push, which puts whatever it causes later in the trace.
    if (receiver->IsDerivedFrom<TestComponent>())
    {
        TestComponent& component = *static_cast<TestComponent*>(receiver);
        if (component.m_OnMessage)
            component.m_OnMessage(component);
    }
}

// The callback covers the whole class, but this test decides per behaviour: a message counts as
// defined when its name is in m_ScriptMethods. The cast relies on this function being registered
// for TestBehaviour and the classes derived from it, and for no other.
bool DefinesScriptMethod(Object* receiver, int messageIndex, MessageData&)
{
    const TestBehaviour* behaviour = static_cast<TestBehaviour*>(receiver);
    return behaviour->m_ScriptMethods.count(GetMessageHandler().MessageIDToName(messageIndex)) != 0;
}
}

void EnsureSceneRuntime()
{
    static bool started = false;
    if (started)
        return;
    // Set before the work, so a call made from within the steps below returns at once instead of
    // registering everything twice.
    started = true;

    // Defined after the engine's own messages: the engine's definitions stay.
    static MessageIdentifier conflictingParameter("OnLayersChanged", 0, kIntMessageParameter);
    static MessageIdentifier conflictingOptions("OnBecameVisible", 5, 0);

    // Installed before registration and taken away after the initializers, so gStartupLog holds
    // what these steps log and nothing later.
    SetScriptingLogCallback(&RecordStartupLog, true);
    RegisterClassCallbacks(TestComponent::kClassID, &TestComponent::RegisterClass, &TestComponent::InitializeClass);
    // Derived classes pass no initializer: the inherited InitializeClass names the base's kClassID
    // and would register the base's callbacks a second time.
    RegisterClassCallbacks(DerivedTestComponent::kClassID, &DerivedTestComponent::RegisterClass);
    RegisterClassCallbacks(MismatchedComponent::kClassID, &MismatchedComponent::RegisterClass, &MismatchedComponent::InitializeClass);
    RegisterClassCallbacks(TestBehaviour::kClassID, &TestBehaviour::RegisterClass, &TestBehaviour::InitializeClass);
    RegisterClassCallbacks(DerivedTestBehaviour::kClassID, &DerivedTestBehaviour::RegisterClass);
    RegisterClassCallbacks(ReferenceComponent::kClassID, &ReferenceComponent::RegisterClass);
    RegisterClassCallbacks(TestAsset::kClassID, &TestAsset::RegisterClass);
    InitializeRegisteredClasses();
    SetScriptingLogCallback(nullptr, false);
}

const std::vector<std::string>& SceneStartupLog()
{
    return gStartupLog;
}

std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

// Entries "U:A" and "F:A" give "U:A F:A"; an empty trace gives an empty string, which tests use to
// show that nothing was called.
std::string TakeTrace()
{
    std::string joined;
    for (const std::string& entry : Trace())
        joined += (joined.empty() ? "" : " ") + entry;
    Trace().clear();
    return joined;
}

// --- TestComponent ---

void TestComponent::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLayersChanged, &TraceMessage, 0);
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &TraceMessage, Component::kClassID);
    RegisterMessageCallback(kClassID, kOnTransformChanged, &TraceMessage, kIntMessageParameter);
}

// Traces the new mask without storing it; GetHandledMessageMask goes on answering from m_Mask.
void TestComponent::HandledMessagesChanged(int newMask)
{
    Trace().push_back("Mask:" + m_Label + ":" + std::to_string(newMask));
}

void TestComponent::OnGameObjectDestroying()
{
    Trace().push_back("Destroying:" + m_Label);
}

// The entry is written before the hook runs, so anything the hook sets off is traced after it.
void TestComponent::Deactivate(int deactivateMode)
{
    Trace().push_back("Deactivate:" + m_Label + ":" + std::to_string(deactivateMode));
    if (m_OnDeactivate)
        m_OnDeactivate(*this);
}

void TestComponent::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Trace().push_back("Awake:" + m_Label + ":" + std::to_string(awakeMode));
}

void MismatchedComponent::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &TraceMessage, kBoolMessageParameter);
    // The same parameter as in TestComponent's registration, so the disagreement is confined to
    // OnTransformChanged.
    RegisterMessageCallback(kClassID, kOnLayersChanged, &TraceMessage, 0);
}

// Without a game object the position keeps its initial value. With one, its Transform must already
// be attached, because the position is read through it.
void ReferenceComponent::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_AwakeMode = awakeMode;
    if (GameObject* gameObject = GetGameObjectPtr())
        m_AwakePosition = gameObject->GetTransformPtr()->GetPosition();
}

// --- TestBehaviour ---

TestBehaviour::TestBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_UpdateNode(this)
    , m_FixedNode(this)
    , m_LateNode(this)
{
}

void TestBehaviour::InitializeClass()
{
    RegisterAllMessagesCallback(kClassID, &TraceMessage, &DefinesScriptMethod);
}

void TestBehaviour::Update()
{
    Trace().push_back("U:" + m_Label);
    // A copy: the action may destroy this behaviour.
    if (std::function<void(TestBehaviour&)> onUpdate = m_OnUpdate)
        onUpdate(*this);
}

void TestBehaviour::FixedUpdate()
{
    Trace().push_back("F:" + m_Label);
}

void TestBehaviour::LateUpdate()
{
    Trace().push_back("L:" + m_Label);
}

// Each manager gets its own node, so one behaviour can be in all three lists at once. Flags and
// execution order are read here; changing them later doesn't move a node that has joined.
void TestBehaviour::JoinManager()
{
    if (m_JoinsUpdate)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, m_ExecutionOrder);
    if (m_JoinsFixed)
        GetFixedBehaviourManager().AddBehaviour(m_FixedNode, m_ExecutionOrder);
    if (m_JoinsLate)
        GetLateBehaviourManager().AddBehaviour(m_LateNode, m_ExecutionOrder);
}

// Takes out all three nodes whatever the flags say now, so a flag changed after joining can't
// leave a node behind. RemoveBehaviour therefore also receives nodes that never joined.
void TestBehaviour::LeaveManager()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
}

// --- creation and destruction ---

GameObject* NewGameObject(const char* name, bool active)
{
    EnsureSceneRuntime();
    return NewGameObjectWithTransform(name, active);
}

// Each object is deactivated and told of its destruction on entry, but deleted only once its
// children are gone. For a root with children A and B the order is: enter root, enter B, delete B,
// enter A, delete A, delete root.
void DestroyGameObjectHierarchy(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    // Children first, the last child first; a loop, as tests build hierarchies deeper than the
    // stack would take.
    const auto begin = [](GameObject& entered) {
        entered.Deactivate(kWillDestroyGameObjectDeactivate);
        entered.WillDestroyGameObject();
    };
    begin(*gameObject);
    std::vector<GameObject*> stack{gameObject};
    while (!stack.empty())
    {
        GameObject* top = stack.back();
        Transform* transform = top->GetTransformPtr();
        if (transform != nullptr && transform->GetChildCount() > 0)
        {
            Transform& child = transform->GetChild(transform->GetChildCount() - 1);
            // Detaching shrinks the child count, which is what moves the loop on; a child
            // transform without a game object is detached and not visited.
            child.RemoveFromParent();
            if (GameObject* childObject = child.GetGameObjectPtr())
            {
                begin(*childObject);
                stack.push_back(childObject);
            }
            continue;
        }
        stack.pop_back();
        if (transform != nullptr)
            transform->RemoveFromParent();
        // The pointer is fetched before the removal, since index 0 then names the next component.
        // The Transform goes in this loop too, so it has to be detached from its parent beforehand
        // and not used afterwards.
        while (top->GetComponentCount() > 0)
        {
            Component* component = &top->GetComponentAtIndex(0);
            top->RemoveComponentAtIndex(0);
            DeleteObject(component);
        }
        DeleteObject(top);
    }
}

// A component without a game object is simply deleted. Otherwise it is deactivated while still
// attached, and removed before deletion so that the game object keeps no pointer to it.
void DestroyComponent(Component* component)
{
    GameObject* gameObject = component->GetGameObjectPtr();
    if (gameObject != nullptr)
    {
        if (gameObject->IsActive())
            component->Deactivate(kNormalDeactivate);
        gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(component));
    }
    DeleteObject(component);
}

// The order of the writes is the format: reference, ten floats (rotation 0, 0, 0, 1, position 0,
// scale 1), child count, children, father. A reference takes 8 bytes, so two children give 8 + 40
// + 4 + 16 + 8 = 76 bytes.
DynamicArray<UInt8> TransformStream(SInt32 gameObject, std::initializer_list<SInt32> children, SInt32 father)
{
    StreamBuilder stream;
    stream.Reference(gameObject);
    const float values[] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1};
    stream.Raw(values, sizeof(values));
    stream.Int(SInt32(children.size()));
    for (SInt32 child : children)
        stream.Reference(child);
    stream.Reference(father);
    return stream.Bytes();
}
