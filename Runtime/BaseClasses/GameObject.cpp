#include "Runtime/BaseClasses/GameObject.h"

#include <cstring>
#include <unordered_set>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(GameObject, false)
IMPLEMENT_OBJECT_SERIALIZE(GameObject)

namespace
{
GameObjectList* gTaggedActiveGameObjects = nullptr;
GameObjectList* gUntaggedActiveGameObjects = nullptr;
// Stands in for the lists outside the class's initialize and cleanup callbacks.
GameObjectList gNoActiveGameObjects;
constexpr size_t kInitialComponentCapacity = 4;

std::string MisfiledComponentMessage(const GameObject& owner, const Component& component, int listedClassID,
                                     const char* outcome)
{
    return FormatString("The game object \"%s\" lists a %s as a %s: %s", owner.GetName(), component.GetClassName(),
                        Object::ClassIDToString(listedClassID).c_str(), outcome);
}
}

Component* GameObject::MisfiledComponent(const ComponentPair& pair, const Component& component) const
{
    ErrorStringObject(MisfiledComponentMessage(*this, component, pair.classID, "the entry is not used"), GetInstanceID());
    return nullptr;
}

void GameObject::DropLoadedEntry(size_t index, Component* component)
{
    m_Component.erase(m_Component.begin() + index);
    if (component == nullptr || component->m_GameObject.GetInstanceID() != GetInstanceID())
        return;
    for (const ComponentPair& pair : m_Component)
    {
        if (pair.component.GetInstanceID() == component->GetInstanceID())
            return;
    }
    // The list decides: a component it no longer names does not point here either. Left pointing
    // here, its own check would enter it again, or its owner's destruction would leave it holding
    // freed memory.
    component->m_GameObject = nullptr;
}

void GameObject::DropMisfiledComponents()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        if (component != nullptr && component->GetClassID() != m_Component[i].classID)
        {
            ErrorStringObject(MisfiledComponentMessage(*this, *component, m_Component[i].classID, "the entry is dropped"),
                              GetInstanceID());
            DropLoadedEntry(i, component);
        }
        else
            ++i;
    }
}

GameObject::GameObject(MemLabelId label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
    , m_Component(kMemBaseObject)
    , m_ActiveGONode(this)
{
}

GameObject::~GameObject()
{
    m_ActiveGONode.RemoveFromList();
}

void GameObject::InitializeClass()
{
    if (gTaggedActiveGameObjects == nullptr)
        gTaggedActiveGameObjects = NewObjectWithLabel<GameObjectList>(kMemBaseObject);
    if (gUntaggedActiveGameObjects == nullptr)
        gUntaggedActiveGameObjects = NewObjectWithLabel<GameObjectList>(kMemBaseObject);
}

void GameObject::CleanupClass()
{
    DeleteObjectWithLabel(gTaggedActiveGameObjects, kMemBaseObject);
    DeleteObjectWithLabel(gUntaggedActiveGameObjects, kMemBaseObject);
    MessageHandlerBuild::Destroy();
}

void GameObject::InitializeMessageIdentifiers()
{
    MessageHandlerBuild::CreateAndNumberMessages();
}

void GameObject::InitializeMessageHandler()
{
    MessageHandlerBuild::InheritAndBuild();
}

GameObjectList& GetTaggedActiveGameObjects()
{
    return gTaggedActiveGameObjects != nullptr ? *gTaggedActiveGameObjects : gNoActiveGameObjects;
}

GameObjectList& GetUntaggedActiveGameObjects()
{
    return gUntaggedActiveGameObjects != nullptr ? *gUntaggedActiveGameObjects : gNoActiveGameObjects;
}

GameObject* FindGameObjectWithTag(unsigned tag)
{
    GameObjectList& tagged = GetTaggedActiveGameObjects();
    for (GameObjectList::Node* node = tagged.first(); node != tagged.end(); node = node->GetNext())
    {
        if (node->GetData()->GetTag() == tag)
            return node->GetData();
    }
    return nullptr;
}

void FindGameObjectsWithTag(unsigned tag, std::vector<GameObject*>& gameObjects)
{
    GameObjectList& tagged = GetTaggedActiveGameObjects();
    for (GameObjectList::Node* node = tagged.first(); node != tagged.end(); node = node->GetNext())
    {
        if (node->GetData()->GetTag() == tag)
            gameObjects.push_back(node->GetData());
    }
}

// --- components ---

Component* GameObject::QueryComponentExactClassID(int classID) const
{
    for (const ComponentPair& pair : m_Component)
    {
        if (pair.classID == classID)
            return ComponentOf(pair);
    }
    return nullptr;
}

Component* GameObject::QueryComponentByClassID(int classID) const
{
    for (const ComponentPair& pair : m_Component)
    {
        if (Object::IsDerivedFromClassID(pair.classID, classID))
            return ComponentOf(pair);
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        count += Object::IsDerivedFromClassID(pair.classID, classID) ? 1 : 0;
    return count;
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component.Get() == component)
            return static_cast<int>(i);
    }
    return -1;
}

Transform* GameObject::GetTransformPtr() const
{
    return static_cast<Transform*>(QueryComponentExactClassID(Transform::kClassID));
}

static_assert(GameObject::kTransformClassID == Transform::kClassID);

std::vector<ComponentReference> GameObject::GetComponentReferences() const
{
    std::vector<ComponentReference> references;
    references.reserve(m_Component.size());
    for (const ComponentPair& pair : m_Component)
        references.push_back(ComponentReference{pair.classID, PPtr<Component>::FromInstanceID(pair.component.GetInstanceID())});
    return references;
}

void GameObject::AddComponentInternal(Component* component, bool awakeCountsMasks)
{
    AppendComponentNoAwake(component);
    component->SetHideFlags(GetHideFlags());
    component->AwakeFromLoad(IsActive() ? kActivateAwakeFromLoad : kAwakeFromLoadInactive);
    // A handler may destroy this game object at once: nothing of it is read after that.
    const ObjectDestructionWatch watch(this);
    MessageData data = MessageData::FromObject(Component::kClassID, component);
    const bool handled = SendMessageToComponents(kOnDidAddComponent, data);
    if (watch.Destroyed())
        return;
    // A handler may add, remove or change components; without one, an awake that counted the
    // masks with the component attached left nothing to recount.
    if (handled || !awakeCountsMasks)
        UpdateHandledMessageMask();
}

void GameObject::AppendComponentNoAwake(Component* component)
{
    // Most objects get a second component (a script, a renderer) soon after their transform:
    // room for a few from the first saves growing the list again at the second.
    if (m_Component.capacity() == 0)
        m_Component.reserve(kInitialComponentCapacity);
    m_Component.push_back(ComponentPair{component->GetCachedClassID(), component});
    component->m_GameObject = this;
}

void GameObject::RemoveComponentAtIndex(int index)
{
    Component* component = m_Component[index].component;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->m_GameObject = nullptr;
    UpdateHandledMessageMask();
}

// --- activation ---

bool GameObject::IsActiveUncached() const
{
    // A loop, not recursion: the depth of a hierarchy comes from loaded data. Up to the first
    // object whose answer is known (cached, or inactive itself); every object on the way gets
    // that answer, and the root's parents count as active. The walk goes from each object to
    // its first transform's parent's object, which broken data can lead back to an object
    // already passed (a second transform on an object, a transform whose object does not list
    // it) even when the transforms' parents form no cycle: past a depth real hierarchies rarely
    // reach, the objects passed are remembered, and an object in such a cycle is inactive.
    constexpr int kDepthWithoutCycleCheck = 64;
    const auto parentOf = [](const GameObject* object) -> const GameObject* {
        Transform* transform = object->GetTransformPtr();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    };
    bool active = true;
    bool cyclic = false;
    int passed = 0;
    std::unordered_set<const GameObject*> seen;
    for (const GameObject* stop = this; stop != nullptr; stop = parentOf(stop), ++passed)
    {
        if (passed >= kDepthWithoutCycleCheck && !seen.insert(stop).second)
        {
            cyclic = true;
            active = false;
            break;
        }
        if (stop->m_IsActiveCached != kActiveUnknown)
        {
            active = stop->m_IsActiveCached != 0;
            break;
        }
        if (!stop->m_IsActive || stop->IsPersistent())
        {
            active = false;
            stop->m_IsActiveCached = 0;
            break;
        }
    }
    if (cyclic)
        ErrorStringObject("The game object's parents lead back to it: it is taken as inactive", GetInstanceID());
    const GameObject* object = this;
    for (int i = 0; i < passed; ++i, object = parentOf(object))
        object->m_IsActiveCached = active ? 1 : 0;
    return active;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(int deactivateMode)
{
    if (!IsActive())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(deactivateMode);
}

void GameObject::SetActiveRecursivelyFlags(bool state)
{
    // The children first, this game object last.
    WalkGameObjectHierarchy(
        *this, [](GameObject&) { return true; }, [state](GameObject& gameObject) { gameObject.m_IsActive = state; });
}

void GameObject::SetActiveRecursively(bool state)
{
    SetActiveRecursivelyFlags(state);
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::TransformParentHasChanged()
{
    if (m_IsActiveCached != kActiveUnknown)
        ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::ActivateAwakeRecursively(int deactivateMode)
{
    AwakeFromLoadQueue queue(kMemBaseObjectTemp);
    ActivateAwakeRecursivelyInternal(deactivateMode, queue);
    queue.AwakeAllInCreationOrder(kActivateAwakeFromLoad);
}

void GameObject::ActivateAwakeRecursivelyInternal(int deactivateMode, AwakeFromLoadQueue& queue)
{
    // Whether each game object on the walk's path changed, and whether it is active now.
    struct Pending
    {
        bool changed;
        bool active;
    };
    std::vector<Pending> pending;
    WalkGameObjectHierarchy(
        *this,
        [&pending](GameObject& gameObject) {
            if (gameObject.m_ActivationInProgress)
            {
                ErrorStringObject("GameObject is already being activated or deactivated.", gameObject.GetInstanceID());
                return false;
            }
            gameObject.m_ActivationInProgress = true;
            Pending state{true, false};
            if (gameObject.m_IsActiveCached == kActiveUnknown)
                state.active = gameObject.IsActive();
            else
            {
                const bool wasActive = gameObject.m_IsActiveCached != 0;
                gameObject.m_IsActiveCached = kActiveUnknown;
                state.active = gameObject.IsActive();
                state.changed = wasActive != state.active;
            }
            pending.push_back(state);
            return true;
        },
        [&pending, &queue, deactivateMode](GameObject& gameObject) {
            const Pending state = pending.back();
            pending.pop_back();
            if (state.changed)
            {
                // By index: a component's Deactivate may change the list.
                for (size_t i = 0; i < gameObject.m_Component.size(); ++i)
                {
                    Component* component = gameObject.m_Component[i].component;
                    if (component == nullptr)
                        continue;
                    if (state.active)
                    {
                        component->m_GameObject = &gameObject;
                        queue.Add(*component);
                    }
                    else
                        component->Deactivate(deactivateMode);
                }
                if (state.active)
                    gameObject.UpdateActiveGONode();
                else
                    gameObject.m_ActiveGONode.RemoveFromList();
            }
            gameObject.m_ActivationInProgress = false;
        });
}

void GameObject::UpdateActiveGONode()
{
    m_ActiveGONode.RemoveFromList();
    if (!IsActive() || gTaggedActiveGameObjects == nullptr || gUntaggedActiveGameObjects == nullptr)
        return;
    if (m_Tag != 0)
        gTaggedActiveGameObjects->push_back(m_ActiveGONode);
    else
        gUntaggedActiveGameObjects->push_back(m_ActiveGONode);
}

// --- name, layer, tag, flags ---

void GameObject::SetName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return;
    m_Name.Assign(name, GetMemoryLabel());
}

void GameObject::SetLayer(unsigned layer)
{
    if (layer >= 32)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

void GameObject::SetTag(unsigned tag)
{
    m_Tag = static_cast<UInt16>(tag);
    UpdateActiveGONode();
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    for (const ComponentPair& pair : m_Component)
    {
        if (Component* component = pair.component)
            component->SetHideFlags(flags);
    }
}

// --- messages ---

bool GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data)
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr || message.messageID < 0)
        return false;
    const ptrdiff_t row = handler->MessageRow(message.messageID);
    if (row < 0)
        return false;
    bool handled = false;
    // By index: a handler may add or remove components. It may also destroy this game object
    // at once, which ends the message before any member of the freed object is read.
    const ObjectDestructionWatch watch(this);
    for (size_t i = 0;; ++i)
    {
        // Up to the next handling component, the list as it stands since the last handler:
        // nothing in this loop writes to it.
        const ComponentPair* pairs = m_Component.data();
        const size_t count = m_Component.size();
        while (i < count && !handler->HasMessageCallbackInRow(pairs[i].classID, row))
            ++i;
        if (i >= count)
            return handled;
        const ComponentPair& pair = pairs[i];
        // A component filed under another class is reported and skipped.
        if (Component* component = ComponentOf(pair))
        {
            handler->HandleMessage(component, message.messageID, pair.classID, data);
            handled = true;
            if (watch.Destroyed())
                return true;
        }
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr || message.messageID < 0)
        return false;
    for (const ComponentPair& pair : m_Component)
    {
        if (!handler->HasMessageCallback(pair.classID, message))
            continue;
        Component* component = ComponentOf(pair);
        if (component != nullptr && handler->WillHandleMessage(component, pair.classID, message.messageID))
            return true;
    }
    return false;
}

void GameObject::UpdateHandledMessageMask()
{
    const int oldMask = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    int newMask = 0;
    for (const ComponentPair& pair : m_Component)
    {
        if (Component* component = pair.component)
            newMask |= component->GetHandledMessageMask();
    }
    m_SupportedMessages = newMask;
    if (newMask == oldMask)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->HandledMessagesChanged(newMask);
    }
}

// --- life cycle ---

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->OnGameObjectDestroying();
    }
}

void GameObject::ResetToDefaults()
{
    m_Layer = GetDefaultLayer();
    m_Tag = 0;
}

void GameObject::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateHandledMessageMask();
    UpdateActiveGONode();
}

bool GameObject::EnterStoredTransform()
{
    // Only an object tied to its file has a stored Transform to find (a level's are not).
    ObjectPersistence* persistence = IsPersistent() ? GetObjectPersistence() : nullptr;
    const int stored = persistence != nullptr ? persistence->FindStoredComponent(GetInstanceID(), Transform::kClassID) : 0;
    // Read now when it was not, its own check enters it; one read before is entered here.
    if (Component* transform = dynamic_cast<Component*>(InstanceIDToObject(stored)))
        transform->EnterIntoItsGameObject();
    return QueryComponentExactClassID(Transform::kClassID) != nullptr;
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    for (size_t i = 0; i < m_Component.size();)
    {
        if (!Object::InstanceIDExists(m_Component[i].component.GetInstanceID()))
        {
            ErrorStringObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                           Object::ClassIDToString(m_Component[i].classID).c_str()),
                              GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
        }
        else
            ++i;
    }
    // Lookups trust the stored class ID, and destruction the list: an entry of the wrong class is
    // dropped, and a component listed twice is listed once.
    DropMisfiledComponents();
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        const std::string className = Object::ClassIDToString(m_Component[i].classID);
        bool repeated = false;
        for (size_t earlier = 0; earlier < i && !repeated; ++earlier)
            repeated = component != nullptr && m_Component[earlier].component.Get() == component;
        if (repeated)
            component = nullptr;
        else if (component != nullptr && component->m_GameObject.Get() == this)
        {
            ++i;
            continue;
        }
        if (component != nullptr && component->m_GameObject.IsNull())
        {
            ErrorStringObject("Component (" + className + ") has a broken GameObject reference. Fixing!", GetInstanceID());
            component->m_GameObject = this;
            ++i;
            continue;
        }
        ErrorStringObject("Failed to load component (" + className + ")! Removing it!", GetInstanceID());
        if (component != nullptr)
            component->SetHideFlags(13);
        DropLoadedEntry(i, component);
    }

    if (QueryComponentExactClassID(Transform::kClassID) == nullptr && !EnterStoredTransform())
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        const ObjectDestructionWatch watch(this);
        AddComponentUnchecked(*this, Transform::kClassID, nullptr);
        if (watch.Destroyed())
            return;
    }
    UpdateHandledMessageMask();
}
