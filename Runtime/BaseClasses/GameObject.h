#pragma once

#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NameString.h"
#include "Runtime/Memory/DynamicArray.h"

class Transform;
class AwakeFromLoadQueue;

// The deactivate modes passed to Component::Deactivate.
enum DeactivateOperation
{
    kNormalDeactivate = 0,
    kWillDestroyGameObjectDeactivate = 3
};

// The bits of the handled-message mask that senders test before sending.
enum
{
    kTransformChangedMask = 1 << 3,
    kDidVelocityChangeMask = 1 << 5
};

using GameObjectList = List<GameObject>;

// The persistent form of one component list entry: (class ID, reference).
struct ComponentReference
{
    DECLARE_SERIALIZE(pair)
    SInt32 classID = 0;
    PPtr<Component> component;
};

template <class TransferFunction>
void ComponentReference::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(classID, "first", "SInt32");
    transfer.Transfer(component, "second");
}

// A named container of components with a layer, a tag and an active flag. One component is
// always a Transform, through which game objects form a hierarchy.
class GameObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(GameObject, EditorExtension, 1)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The stored class ID lets lookups and message dispatch skip components without touching them.
    struct ComponentPair
    {
        int classID;
        ImmediatePtr<Component> component;
    };
    using Container = DynamicArray<ComponentPair>;
    // Transform's class ID, for GetTransformIfResolved inline (checked against the class's own).
    static constexpr int kTransformClassID = 4;

    GameObject(MemLabelId label, ObjectCreationMode mode);
    ~GameObject() override;

    // Class callbacks: the active lists and the message tables.
    static void InitializeClass();
    static void CleanupClass();
    // Numbers the messages and creates the message handler (right after Object::InitializeAllClasses).
    static void InitializeMessageIdentifiers();
    // Completes the message tables once every class registered its callbacks.
    static void InitializeMessageHandler();

    // --- components (every returned entry is resolved) ---
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component& GetComponentAtIndex(int index) const { return *m_Component[index].component; }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    // The first component of exactly that class, or null.
    Component* QueryComponentExactClassID(int classID) const;
    // The first component of that class or a derived one, or null.
    Component* QueryComponentByClassID(int classID) const;
    template <class T>
    T* QueryComponent() const { return static_cast<T*>(QueryComponentByClassID(T::GetClassIDStatic())); }
    int CountDerivedComponents(int classID) const;
    // -1 when the component is not in the list.
    int GetComponentIndex(const Component* component) const;
    // The list as it is stored: (class ID, reference) pairs, none resolved.
    std::vector<ComponentReference> GetComponentReferences() const;
    Transform* GetTransformPtr() const;
    // For prefetching, neither loads anything: the component list's storage, and the transform's
    // storage when its reference is resolved already (else null). Not to be used as objects: an
    // entry is checked against its class only when it is used.
    const void* GetComponentStorage() const { return m_Component.data(); }
    const void* GetTransformIfResolved() const
    {
        for (const ComponentPair& pair : m_Component)
            if (pair.classID == kTransformClassID)
                return pair.component.GetIfResolved();
        return nullptr;
    }
    // Component::GetGameObjectIfResolved inline, for the update passes, which ask for every
    // behaviour's owner at every call.
    static GameObject* OwnerIfResolved(const Component& component) { return component.m_GameObject.GetIfResolved(); }
    // Drops, with an error naming this game object, each entry of a loaded list whose object is
    // not of the class the list gives it (a damaged file): lookups cast by that class. Run before
    // anything of a loaded level is awoken.
    // A dropped component no longer listed keeps no reference to this game object.
    void DropMisfiledComponents();

    // Appends, gives it the hide flags and the owner, awakes it (mode 8 when active, else 0),
    // sends "OnDidAddComponent" and updates the message mask. awakeCountsMasks: the component's
    // awake counted the masks with it attached (a script behaviour's does), so they are counted
    // again only when a handler of the message ran. A handler may destroy the game object or the
    // component: the caller watches them.
    void AddComponentInternal(Component* component, bool awakeCountsMasks = false);
    // Appends and sets the owner only: for engine-internal game objects.
    void AppendComponentNoAwake(Component* component);
    void RemoveComponentAtIndex(int index);

    // --- activation ---
    // Own flag set, not persistent and the parent (if any) active in the hierarchy.
    // Checked before every script call: the cached answer inline, the walk up the parents only
    // when it is unknown.
    bool IsActive() const { return m_IsActiveCached != kActiveUnknown ? m_IsActiveCached != 0 : IsActiveUncached(); }
    bool IsSelfActive() const { return m_IsActive; }
    void Activate();
    void Deactivate(int deactivateMode);
    // Sets the own flag here and on every descendant, then runs the activation pass.
    void SetActiveRecursively(bool state);
    // The Transform's parent changed.
    void TransformParentHasChanged();
    // Recomputes the state through the hierarchy: newly active components are awakened (mode 8)
    // after the whole pass, newly inactive ones deactivated.
    void ActivateAwakeRecursively(int deactivateMode);
    bool IsActivating() const { return m_ActivationInProgress; }

    // --- name, layer, tag, flags ---
    const char* GetName() const override { return m_Name.c_str(); }
    // An empty name leaves the name unchanged.
    void SetName(const char* name) override;
    unsigned GetLayer() const { return m_Layer; }
    // 0-31; others are reported and change nothing.
    void SetLayer(unsigned layer);
    unsigned GetTag() const { return m_Tag; }
    void SetTag(unsigned tag);
    // The game object and every component take the flags.
    void SetHideFlags(int flags) override;
    bool get_isStatic() const { return false; }
    bool get_isStaticBatchable() const { return false; }
    void set_isStatic(bool) {}

    // --- messages ---
    // To each component whose class handles the message, in list order; true when a handler ran.
    bool SendMessageToComponents(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);
    int GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateHandledMessageMask();

    // --- life cycle ---
    // Sets the being-destroyed flag and tells every component.
    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    // Repairs the component list after loading.
    void CheckConsistency() override;
    // Re-links the object at the end of the list for its tag when active, else unlinks it.
    void UpdateActiveGONode();

private:
    // The entry's component; null when it does not resolve, or (reported) when it is not of the
    // entry's class. Inline: every message and every body's pose write-back asks, each step.
    Component* ComponentOf(const ComponentPair& pair) const
    {
        Component* component = pair.component;
        if (component == nullptr || component->GetCachedClassID() == pair.classID)
            return component;
        return MisfiledComponent(pair, *component);
    }
    // Reports an entry whose component is of another class; null.
    Component* MisfiledComponent(const ComponentPair& pair, const Component& component) const;
    // Removes a loaded list's entry; its component (may be null), when no entry names it any
    // more and it points here, is detached.
    void DropLoadedEntry(size_t index, Component* component);
    // A damaged list may leave out the Transform that this game object's file stores for it,
    // read or not yet read: that one is entered, not a second one made. True when the list has
    // a Transform now.
    bool EnterStoredTransform();
    bool IsActiveUncached() const;
    void ActivateAwakeRecursivelyInternal(int deactivateMode, AwakeFromLoadQueue& queue);
    void SetActiveRecursivelyFlags(bool state);

    Container m_Component;
    UInt32 m_Layer = 0;
    UInt16 m_Tag = 0;
    bool m_IsActive = false;
    mutable UInt8 m_IsActiveCached = kActiveUnknown;
    bool m_IsDestroying = false;
    bool m_ActivationInProgress = false;
    int m_SupportedMessages = 0;  // OR of the components' handled-message masks
    NameString m_Name;
    ListNode<GameObject> m_ActiveGONode;

    static constexpr UInt8 kActiveUnknown = 255;
};

// Active game objects with a tag other than 0, and those with tag 0, each from the earliest
// linked to the latest. Empty outside the class's initialize and cleanup callbacks.
GameObjectList& GetTaggedActiveGameObjects();
GameObjectList& GetUntaggedActiveGameObjects();

// The first game object of the tagged active list whose tag is the number, or null.
GameObject* FindGameObjectWithTag(unsigned tag);
// Appends every such game object in list order.
void FindGameObjectsWithTag(unsigned tag, std::vector<GameObject*>& gameObjects);

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if (!(transfer.GetFlags() & kPerformCloneCopy))
    {
        std::vector<ComponentReference> references;
        if (!TransferFunction::IsReading())
            references = GetComponentReferences();
        transfer.Transfer(references, "m_Component", 0x10041);
        if (TransferFunction::IsReading())
        {
            m_Component.clear();
            m_Component.reserve(references.size());
        }
        for (size_t i = 0; i < references.size(); ++i)
        {
            const int instanceID = references[i].component.GetInstanceID();
            if (TransferFunction::IsReading())
            {
                ComponentPair pair{references[i].classID, {}};
                pair.component.SetInstanceID(instanceID);
                m_Component.push_back(pair);
            }
            else if (i < m_Component.size() && instanceID != m_Component[i].component.GetInstanceID())
                m_Component[i].component.SetInstanceID(instanceID);
        }
    }
    transfer.TransferWithTypeString(m_Layer, "m_Layer", "UInt32");
    std::string name;
    if (TransferFunction::IsWriting())
        name = m_Name.c_str();
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    if (TransferFunction::IsReading())
    {
        m_Name.Assign(name.c_str(), GetMemoryLabel());
        m_IsActiveCached = kActiveUnknown;
    }
}
