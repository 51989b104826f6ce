#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ImmediatePtr.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/SerializeUtility.h"

class GameObject;

// A part of a game object that does the work (renderers, colliders, behaviours, scripts). It
// knows the game object it belongs to.
class Component : public EditorExtension
{
    REGISTER_DERIVED_CLASS(Component, EditorExtension, 2)
    DECLARE_OBJECT_SERIALIZE()

public:
    Component(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    // The owner, resolved (and the address stored back); null when not attached.
    GameObject* GetGameObjectPtr() const;
    // The owner when its reference is resolved already, else null: never loads anything.
    GameObject* GetGameObjectIfResolved() const;
    // The owner's instance ID (0 when none): never loads anything.
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    GameObject& GetGameObject() const { return *GetGameObjectPtr(); }
    // Attached to a game object that is active in the hierarchy.
    bool IsActive() const;
    // The load refused to awake this component (no game object, or one without a Transform):
    // it stays in memory for the references to it, but scripts are never handed it.
    bool IsRefusedByLoad() const { return m_RefusedByLoad; }
    void MarkRefusedByLoad() { m_RefusedByLoad = true; }

    // The messages this component wants its game object to send (bits tested by the senders).
    virtual int GetHandledMessageMask() { return 0; }
    // The game object's combined mask changed.
    virtual void HandledMessagesChanged(int newMask) {}
    // The game object is about to be destroyed.
    virtual void OnGameObjectDestroying() {}
    // The game object became inactive in the hierarchy (deactivateMode 3: it is being destroyed).
    virtual void Deactivate(int deactivateMode) {}

    // The game object's name, or the class name when not attached.
    const char* GetName() const override;
    // Renames the game object; nothing when not attached.
    void SetName(const char* name) override;
    // Resolves the owner reference.
    void AwakeFromLoad(int awakeMode) override;
    // Re-enters itself into its game object's list when the game object does not list it.
    void CheckConsistency() override;
    // A game object that this component names but whose list does not name it takes it into its
    // list, reported, and is left for the load to awake. False when there was nothing to do.
    bool EnterIntoItsGameObject();

    // GameObject::SendMessageToComponents on the owner; nothing when not attached.
    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);

private:
    friend class GameObject;
    ImmediatePtr<GameObject> m_GameObject;
    bool m_RefusedByLoad = false;
};

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.GetFlags() & kPerformCloneCopy)
        return;
    // Read and remapped references stay instance IDs until first use.
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(m_GameObject.GetInstanceID());
    transfer.TransferWithTypeString(reference, "m_GameObject", "PPtr<GameObject>", 0x10041);
    if (TransferFunction::IsReading() || reference.GetInstanceID() != m_GameObject.GetInstanceID())
        m_GameObject.SetInstanceID(reference.GetInstanceID());
}
