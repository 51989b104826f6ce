/*
 * Keeps the mesh reference and pushes it to the components that use it. Loading and component
 * additions go through AssignMeshToRenderer, which updates only a receiver holding another mesh,
 * while SetSharedMesh pushes unconditionally.
 */
#include "Runtime/Filters/Renderer/MeshFilter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Particles/MeshParticleEmitter.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_CLASS(MeshFilter, false)
IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

namespace
{
MeshRenderer* RendererOf(const MeshFilter& filter)
{
    GameObject* gameObject = filter.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    // The lookup asks for the exact class, which is what makes the static cast valid; a component
    // of a derived class is not found.
    return static_cast<MeshRenderer*>(gameObject->QueryComponentExactClassID(MeshRenderer::kClassID));
}

MeshParticleEmitter* EmitterOf(const MeshFilter& filter)
{
    GameObject* gameObject = filter.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<MeshParticleEmitter>() : nullptr;
}
}

void MeshFilter::InitializeClass()
{
    // Older data named the mesh reference after the class it pointed to then.
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    // The stored type name of the reference differs as well as the field name, so both are
    // registered.
    RegisterAllowTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
    // Covers a renderer or emitter added after the filter, which would otherwise have no mesh
    // until the next assignment.
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &ForwardMessage<MeshFilter, &MeshFilter::AssignMeshToRenderer>, Component::kClassID);
}

void MeshFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = RendererOf(*this))
        renderer->SetSharedMesh(m_Mesh);
    if (MeshParticleEmitter* emitter = EmitterOf(*this))
        emitter->SetMesh(m_Mesh);
}

void MeshFilter::AssignMeshToRenderer()
{
    MeshRenderer* renderer = RendererOf(*this);
    // Comparing first spares the receiver a needless update when it already holds this mesh.
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
    MeshParticleEmitter* emitter = EmitterOf(*this);
    if (emitter != nullptr && emitter->GetMesh() != m_Mesh)
        emitter->SetMesh(m_Mesh);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = InstantiateMeshForOwner(m_Mesh, *this);
    // A different instance ID means a copy was made; it is pushed on so that the renderer and the
    // emitter use the copy the caller is about to change.
    if (mesh != nullptr && mesh->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(mesh));
    return mesh;
}
