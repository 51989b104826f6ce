/*
 * Destroys objects at once, choosing the path by class ID in DestroyObjectImmediate. Game objects
 * and components first pass refusal checks, which log an error and return false. A component is
 * then deactivated, notified, taken off its game object's list and deleted. A game object goes
 * through DestroyGameObjectHierarchy, which works in phases over the subtree: deactivate, mark,
 * detach the root, collect, empty the component lists, delete. Scripts run in the early phases and
 * may destroy the object being worked on, so an ObjectDestructionWatch is asked before it is
 * touched again.
 */
#include "Runtime/Misc/DestroyObject.h"

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kAssetBundleClassID = 142;
constexpr int kRemoveComponentDeactivate = 2;
const char kDestroyedTwice[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// Returns false in every case, so a caller can log and refuse in one return statement.
bool RefuseDestroy(const char* message, int instanceID = 0)
{
    ErrorStringObject(message, instanceID);
    return false;
}

// Null for a game object without a transform as well as for one at the top of the hierarchy.
GameObject* ParentGameObject(GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransformPtr();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// Tells the subtree it goes, parents first; returns the number of objects (components plus game
// objects). Loops here and below: a file sets the hierarchy's depth.
int MarkHierarchyDestroying(GameObject& root)
{
    int count = 0;
    WalkGameObjectHierarchy(
        root,
        [&count](GameObject& gameObject) {
            // False keeps the walk out of this game object's children, so neither it nor they are
            // told or counted.
            if (gameObject.IsActivating())
            {
                ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
                return false;
            }
            gameObject.WillDestroyGameObject();
            // The extra one is the game object itself: with three components it adds 4. The total
            // only sizes a reserve in DestroyGameObjectHierarchy, so a callback that changes the
            // hierarchy later costs at most some spare room or a reallocation.
            count += gameObject.GetComponentCount() + 1;
            return true;
        },
        [](GameObject&) {});
    return count;
}

// Children before their parent, each game object after its components.
void CollectHierarchy(GameObject& root, std::vector<Object*>& objects)
{
    // One level of the descent: the copied children and the index of the next one to enter. This
    // explicit stack takes the place of recursion.
    struct Frame
    {
        GameObject* gameObject;
        std::vector<GameObject*> children;
        size_t next;
    };
    std::vector<Frame> stack;
    const auto enter = [&stack](GameObject& gameObject) {
        if (gameObject.IsActivating())
        {
            // This game object outlives the parent about to be deleted, so it is cut loose from
            // it. It gets no frame, and so its own children stay out of the list too.
            if (Transform* transform = gameObject.GetTransformPtr())
                transform->RemoveFromParent();
            ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
            return;
        }
        // The children list changes below, so it is copied first.
        Frame frame{&gameObject, {}, 0};
        ForEachChildGameObject(gameObject, [&frame](GameObject& child) { frame.children.push_back(&child); });
        stack.push_back(std::move(frame));
    };
    enter(root);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.next < top.children.size())
        {
            // The index advances before enter pushes a frame. That push may reallocate the stack
            // and leave top dangling, so top is not used after the call.
            enter(*top.children[top.next++]);
            continue;
        }
        // Reached once all children are done. For a root A with one child B the list becomes B's
        // components, B, A's components, A. The reference is to the game object, not to the frame,
        // so it outlives the pop.
        GameObject& gameObject = *top.gameObject;
        stack.pop_back();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            objects.push_back(&gameObject.GetComponentAtIndex(i));
        objects.push_back(&gameObject);
    }
}

// The checks run before any callback, so a refused component has not been deactivated or told
// anything. The order matters: a component without a game object is dealt with before the checks
// that need one.
bool DestroyComponentImmediate(Component& component, bool skipRemoveCheck)
{
    const int instanceID = component.GetInstanceID();
    if (component.GetClassID() == MonoBehaviour::kClassID && static_cast<MonoBehaviour&>(component).IsDestroying())
        return RefuseDestroy(kDestroyedTwice, instanceID);
    // OnDisable and OnDestroy may destroy the component: a watch tells, where looking its ID up
    // again would read a slot of the ID map that is seldom in the cache.
    const ObjectDestructionWatch watch(&component);
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        // With no owner there is no list to leave and nobody to depend on the component, so the
        // remaining checks are passed over. If the callback already destroyed it, deleting again
        // would touch freed memory; the result is true either way.
        component.OnGameObjectDestroying();
        if (!watch.Destroyed())
            DeleteObject(&component);
        return true;
    }
    if (IsImmediateDestructionDisabled())
        return RefuseDestroy("Destroying components immediately is not permitted during physics trigger/contact, animation "
                             "event callbacks or OnValidate. You must use Destroy instead.",
                             instanceID);
    if (gameObject->IsDestroying())
        return RefuseDestroy(kDestroyedTwice, instanceID);
    if (gameObject->IsActivating())
        return RefuseDestroy("Cannot destroy Component while GameObject is being activated or deactivated.",
                             gameObject->GetInstanceID());
    std::string error;
    // skipRemoveCheck turns off the whole of CanRemoveComponent, its refusal of a Transform
    // included, not just the search for dependents.
    if (!skipRemoveCheck && !CanRemoveComponent(component, &error))
    {
        // The text is empty when the component is not in its game object's list; that case returns
        // false without a log entry.
        if (!error.empty())
            ErrorStringObject(error, instanceID);
        return false;
    }
    if (gameObject->IsActive())
    {
        component.Deactivate(kRemoveComponentDeactivate);
        if (watch.Destroyed())
            return false;
    }
    component.OnGameObjectDestroying();
    if (watch.Destroyed())
        return false;
    // Looked up only now, because the callbacks above may have added or removed components and
    // shifted the positions.
    const int index = gameObject->GetComponentIndex(&component);
    if (index >= 0)
        gameObject->RemoveComponentAtIndex(index);
    else
        ErrorString("Component Removing internal failure");
    DeleteObject(&component);
    return true;
}

bool DestroyGameObjectImmediate(GameObject& gameObject)
{
    if (IsImmediateDestructionDisabled())
        return RefuseDestroy("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                             "event callbacks or OnValidate. You must use Destroy instead.",
                             gameObject.GetInstanceID());
    if (gameObject.IsDestroying())
        return RefuseDestroy(kDestroyedTwice, gameObject.GetInstanceID());
    // The parent matters because the root is later detached from it, which changes the parent's
    // children; that must not happen in the middle of the parent's own activation.
    GameObject* parent = ParentGameObject(gameObject);
    if (gameObject.IsActivating() || (parent != nullptr && parent->IsActivating()))
        return RefuseDestroy(kGameObjectActivating, gameObject.GetInstanceID());
    DestroyGameObjectHierarchy(gameObject);
    return true;
}
}

bool DestroyObjectImmediate(Object* object, bool skipRemoveCheck)
{
    if (object == nullptr)
        return false;
    if (object->GetClassID() == GameObject::kClassID)
        return DestroyGameObjectImmediate(static_cast<GameObject&>(*object));
    // Tested by derivation, as each component type has its own class ID, while a game object is
    // matched by its exact ID above.
    if (Object::IsDerivedFromClassID(object->GetClassID(), Component::kClassID))
        return DestroyComponentImmediate(static_cast<Component&>(*object), skipRemoveCheck);
    if (object->GetClassID() == kAssetBundleClassID)
        return RefuseDestroy("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                             "asset bundle.",
                             object->GetInstanceID());
    DeleteObject(object);
    return true;
}

// Makes none of the checks in DestroyGameObjectImmediate: a direct caller has to know that
// immediate destruction is allowed and that the root is not already being destroyed.
void DestroyGameObjectHierarchy(GameObject& root)
{
    // Scripts get OnDisable before OnDestroy; either may destroy the root.
    const ObjectDestructionWatch watch(&root);
    root.Deactivate(kWillDestroyGameObjectDeactivate);
    if (watch.Destroyed())
        return;
    const int count = MarkHierarchyDestroying(root);
    if (watch.Destroyed())
        return;
    if (Transform* transform = root.GetTransformPtr())
        transform->RemoveFromParent();
    // Collected after the deactivation and marking callbacks, so whatever those destroyed never
    // enters this list of raw pointers.
    std::vector<Object*> objects;
    objects.reserve(size_t(count));
    CollectHierarchy(root, objects);
    // Components leave their game object's list before either is deleted.
    for (Object* object : objects)
    {
        if (object->GetClassID() != GameObject::kClassID)
        {
            // The cast holds because CollectHierarchy puts in only game objects and their
            // components.
            Component& component = static_cast<Component&>(*object);
            if (GameObject* owner = component.GetGameObjectPtr())
            {
                const int index = owner->GetComponentIndex(&component);
                if (index >= 0)
                    owner->RemoveComponentAtIndex(index);
            }
        }
    }
    // DeleteObject releases the file copy of a persistent object, then deletes under the object lock.
    for (Object* object : objects)
        DeleteObject(object);
}
