#include "Runtime/Dynamics/InteractiveCloth.h"

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(InteractiveCloth, false)
IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

void InteractiveCloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Friction = 0.5f;
    m_Density = 1.0f;
}

void InteractiveCloth::AwakeFromLoad(int awakeMode)
{
    if (m_KitCloth != nullptr)
    {
        if (m_Mesh.GetInstanceID() != m_CreatedMesh)
            Create();
        SetFriction(m_Friction);
        SetDensity(m_Density);
    }
    Super::AwakeFromLoad(awakeMode);
}

void InteractiveCloth::PauseSimulation()
{
    Super::PauseSimulation();
    if (m_KitCloth != nullptr)
        m_KitCloth->setFlags(m_KitCloth->getFlags() | kit::kClothStatic | kit::kClothDisableCollision);
}

void InteractiveCloth::ResumeSimulation()
{
    // The kit keeps a static cloth asleep: clear the flags before waking it.
    if (m_KitCloth != nullptr)
        m_KitCloth->setFlags(m_KitCloth->getFlags() & ~unsigned(kit::kClothStatic | kit::kClothDisableCollision));
    Super::ResumeSimulation();
}

bool InteractiveCloth::Create()
{
    Cleanup();
    m_CreatedMesh = m_Mesh.GetInstanceID();
    Mesh* mesh = m_Mesh;
    kit::KitScene* scene = GetDynamicsScene();
    if (mesh == nullptr || scene == nullptr)
        return false;
    if (!SetupMeshData(*mesh, true, false, 1))
        return false;
    kit::KitClothDesc desc;
    SetupClothDesc(desc);
    desc.friction = m_Friction;
    desc.density = m_Density;
    m_KitCloth = scene->createCloth(desc);
    if (m_KitCloth == nullptr)
    {
        ErrorStringObject("Could not create cloth: the mesh has no triangles of any area", GetInstanceID());
        return false;
    }
    m_KitScene = scene;
    return true;
}

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
{
    if (mesh.GetInstanceID() == m_CreatedMesh)
        return;
    m_Mesh = mesh;
    Create();
}

void InteractiveCloth::SetFriction(float value)
{
    if (value < 0.0f)
    {
        ErrorStringObject("value must be greater than or equal to 0", GetInstanceID());
        value = 0.0f;
    }
    else if (value > 1.0f)
    {
        ErrorStringObject("value must be smaller than or equal to 1", GetInstanceID());
        value = 1.0f;
    }
    SetDirty(value != m_Friction);
    m_Friction = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    if (value <= 0.0f)
    {
        ErrorStringObject("value must be greater than 0", GetInstanceID());
        value = 0.0f;
    }
    SetDirty(value != m_Density);
    m_Density = value;
    if (m_KitCloth != nullptr && m_KitCloth->getDensity() != value)
        Create();
}
