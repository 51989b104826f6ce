/*
 * Delivers named messages to the scripts of game objects and answers component queries by managed
 * type or name. All three message functions end in SendScriptMessage; since a called script may
 * destroy or move objects, they hold instance IDs across calls and look the objects up again
 * afterwards. The queries first turn a type or name into a ComponentTypeMatch, then test
 * components by index against it and wrap the results for managed code.
 */
#include "Runtime/Scripting/ScriptMessages.h"

#include <cstdio>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kAnimationClassID = 111;
constexpr int kCameraClassID = 20;
}

bool SendScriptMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
    if (!gameObject.IsActive())
        return false;
    // Taken before any call, because the reference can dangle once a script has run.
    const int gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    // Called scripts may add or remove components: the count is read at every step.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
        // A behaviour without a managed instance has nothing to call the method on, and does not
        // count as a receiver.
        if (behaviour.GetInstance() == nullptr)
            continue;
        ScriptingMethod* method = behaviour.FindMethod(methodName.c_str());
        if (method == nullptr)
            continue;
        received = true;
        behaviour.CallMethodAndStartCoroutine(method, argument);
        // Must come before the loop touches the game object again, as its component count can no
        // longer be read after destruction.
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return true;
    }
    return received;
}

bool BroadcastScriptMessage(GameObject& root, const std::string& methodName, MonoObject* argument)
{
    // Depth first in a loop, as a file sets the depth. Receivers may reparent or destroy
    // children: each game object's children are taken after its message and looked up again.
    bool received = false;
    // One level of the walk: the child IDs listed when the parent was visited, and the position of
    // the next one to take.
    struct Frame
    {
        std::vector<int> children;
        size_t next;
    };
    std::vector<Frame> stack;
    const auto send = [&](GameObject& gameObject) {
        const int gameObjectID = gameObject.GetInstanceID();
        received |= SendScriptMessage(gameObject, methodName, argument);
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return;
        // Listing the children only now includes those the receiver has just created or attached.
        // With root R, children A and B, and C under A, the order is R, A, C, B.
        Frame frame{{}, 0};
        ForEachChildGameObject(gameObject, [&frame](GameObject& child) { frame.children.push_back(child.GetInstanceID()); });
        stack.push_back(std::move(frame));
    };
    send(root);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.next >= top.children.size())
        {
            stack.pop_back();
            continue;
        }
        // The position advances before the send, which may push a frame and move the stack's
        // storage, leaving top dangling; top is not used after it. A listed child that was
        // destroyed is skipped, while one moved elsewhere still gets its message.
        Object* child = Object::IDToPointer(top.children[top.next++]);
        if (child != nullptr && child->GetClassID() == GameObject::kClassID)
            send(static_cast<GameObject&>(*child));
    }
    return received;
}

bool SendScriptMessageUpwards(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
    bool received = false;
    for (int currentID = gameObject.GetInstanceID(); currentID != 0;)
    {
        Object* object = Object::IDToPointer(currentID);
        if (object == nullptr || object->GetClassID() != GameObject::kClassID)
            break;
        GameObject& current = static_cast<GameObject&>(*object);
        received |= SendScriptMessage(current, methodName, argument);
        // The game object may have been destroyed by its own message; its parent is then out of
        // reach and the climb ends with what was received so far.
        object = Object::IDToPointer(currentID);
        if (object == nullptr)
            break;
        // The parent is read after the message, so a receiver that reparents its game object
        // redirects the rest of the climb. ID 0, for no parent, ends the loop.
        Transform* transform = current.GetTransformPtr();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        currentID = parentObject != nullptr ? parentObject->GetInstanceID() : 0;
    }
    return received;
}

bool ComponentTypeMatch::Matches(const GameObject& gameObject, int componentIndex) const
{
    const int componentClassID = gameObject.GetComponentClassIDAtIndex(componentIndex);
    if (classID == Transform::kClassID || classID == kAnimationClassID || classID == kCameraClassID)
        return componentClassID == classID;
    // Zero and above mean a native class; -1 falls through to the comparison of managed classes
    // below.
    if (classID >= 0)
        return Object::IsDerivedFromClassID(componentClassID, classID);
    if (componentClassID != MonoBehaviour::kClassID)
        return false;
    MonoClass* componentClass = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(componentIndex)).GetClass();
    return componentClass != nullptr && IsManagedSubclassOf(componentClass, scriptClass);
}

bool ResolveManagedTypeToComponentMatch(MonoReflectionType* type, ComponentTypeMatch& match)
{
    if (type == nullptr)
        return false;
    MonoClass* klass = mono_class_from_mono_type(mono_reflection_type_get_type(type));
    if (klass == nullptr)
        return false;
    // The class is stored for native types too, because GetComponentsOfManagedType takes the
    // element type of a typed array from it.
    match.classID = GetScriptingManager().ClassIDForScriptingClass(klass);
    match.scriptClass = klass;
    return true;
}

Component* FindComponent(const GameObject& gameObject, const ComponentTypeMatch& match, bool includeInactive)
{
    if (!includeInactive && !gameObject.IsActive())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (match.Matches(gameObject, i))
            return &gameObject.GetComponentAtIndex(i);
    }
    return nullptr;
}

void FindComponents(const GameObject& gameObject, const ComponentTypeMatch& match, bool includeInactive, bool recursive,
                    std::vector<Component*>& found)
{
    // An inactive object's children are still visited; their own test fails through the parent.
    // The walk only reads the game objects.
    WalkGameObjectHierarchy(
        const_cast<GameObject&>(gameObject),
        [&](GameObject& visited) {
            if (includeInactive || visited.IsActive())
            {
                for (int i = 0; i < visited.GetComponentCount(); ++i)
                {
                    if (match.Matches(visited, i))
                        found.push_back(&visited.GetComponentAtIndex(i));
                }
            }
            // The returned value decides whether the walk goes down: without recursion it stops
            // after the starting game object, whether or not that one was active.
            return recursive;
        },
        [](GameObject&) {});
}

MonoObject* GetComponentOfManagedType(GameObject& gameObject, MonoReflectionType* type)
{
    ComponentTypeMatch match;
    if (!ResolveManagedTypeToComponentMatch(type, match))
        return nullptr;
    return GetManagedWrapper(FindComponent(gameObject, match, true));
}

MonoArray* GetComponentsOfManagedType(GameObject& gameObject, MonoReflectionType* type, bool typedResult, bool recursive,
                                      bool includeInactive)
{
    MonoClass* componentClass = GetScriptingManager().ClassForClassID(Component::kClassID);
    std::vector<Component*> found;
    ComponentTypeMatch match;
    if (!ResolveManagedTypeToComponentMatch(type, match))
        return CreateManagedWrapperArray(componentClass, found);
    FindComponents(gameObject, match, includeInactive, recursive, found);
    return CreateManagedWrapperArray(typedResult ? match.scriptClass : componentClass, found);
}

MonoObject* GetComponentByName(GameObject& gameObject, const std::string& name)
{
    const int classID = Object::StringToClassID(name);
    // A native class name that is not a component does not end the query; it goes on to the
    // scripts, so a script of the same name can still be found.
    if (classID >= 0 && Object::IsDerivedFromClassID(classID, Component::kClassID))
        return GetManagedWrapper(gameObject.QueryComponentByClassID(classID));
    MonoScript* script = FindScriptByClassName(name);
    MonoClass* scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    ComponentTypeMatch match;
    // classID keeps its default of -1, which makes Matches compare managed classes.
    match.scriptClass = scriptClass;
    return GetManagedWrapper(FindComponent(gameObject, match, true));
}

int ManagedTagToIndex(MonoString* tag)
{
    // Raising skips native destructors: the name's string is gone before the raise.
    char undefined[5120];
    int index;
    {
        const std::string name = ManagedStringToUtf8(tag);
        index = StringToTag(name);
        // The plain array carries the name out of the block without needing a destructor; a longer
        // name is cut to 5119 bytes and the terminator.
        if (index < 0)
            std::snprintf(undefined, sizeof(undefined), "%s", name.c_str());
    }
    if (index < 0)
        RaiseKorvaException("Tag: %s is not defined!", undefined);
    return index;
}
