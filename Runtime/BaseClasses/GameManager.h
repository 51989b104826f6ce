#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

// The base of the singleton managers that live in the manager table. The player loop calls these
// operations on the managers at its points in the frame; here they do nothing.
class GameManager : public Object
{
    REGISTER_DERIVED_CLASS(GameManager, Object, 9)

public:
    GameManager(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    // Empties every table slot that holds this manager.
    ~GameManager() override;

    virtual void BeginFixedSteps() {}
    virtual void PrepareRendering() {}
    virtual void FixedStep() {}
    virtual void EndFixedSteps() {}
    // Rebuilds the manager's world once the level that filled it is gone; non-zero (what still
    // uses it) when it refused.
    virtual int RecreateWorld() { return 0; }
    // Whether a ray (unit direction) hits any collider on a layer of the mask within the
    // distance; the physics manager answers, rendering asks without depending on physics.
    virtual bool RaycastAny(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 layerMask) const
    {
        return false;
    }
    virtual void PausedStep() {}
    virtual void NetworkReset() {}
    virtual void NetworkUpdate() {}
};

// Engine-wide managers (slots 0-16), loaded with the global settings.
class GlobalGameManager : public GameManager
{
    REGISTER_DERIVED_CLASS(GlobalGameManager, GameManager, 6)
    DECLARE_OBJECT_SERIALIZE()

public:
    GlobalGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}

    // The class name.
    const char* GetName() const override;
};

// Per-scene managers (slots 17-21), loaded with the scenes.
class LevelGameManager : public GameManager
{
    REGISTER_DERIVED_CLASS(LevelGameManager, GameManager, 3)
    DECLARE_OBJECT_SERIALIZE()

public:
    LevelGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}

    // The class name.
    const char* GetName() const override;
};

// No fields of their own: the concrete managers transfer theirs.
template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
