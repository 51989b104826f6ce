/*
 * Declares an emitter whose public fields choose between three ways of placing particles: random
 * vertices, vertices in turn, or random points on triangles. SetupParticles makes that choice and
 * passes each particle through the private setup methods, which share one checked view of the
 * mesh. The settings and the mesh are stored by Transfer, while the place reached in the vertex
 * order is not.
 */
#pragma once
// Starts legacy particles on the vertices or triangles of a mesh, pushed along its normals.
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Serialize/PPtr.h"

class MeshParticleEmitter : public ParticleEmitter
{
    REGISTER_DERIVED_CLASS(MeshParticleEmitter, ParticleEmitter, 87)
    DECLARE_OBJECT_SERIALIZE()

public:
    MeshParticleEmitter(MemLabelId label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

    void ResetToDefaults() override;
    void SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                        int first) override;
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    int GetSystematicVertex() const { return m_SystematicVertex; }

    bool m_InterpolateTriangles = false;  // random points on triangles instead of vertices
    bool m_Systematic = false;            // the vertices in order (wins over the triangles)
    // Speed along the normal is drawn between these two; a negative value pushes against the
    // normal.
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;

private:
    // Defined beside the methods that use it, so this header needs no vertex layout.
    struct Source;
    void SetupParticle(EmitterParticle& particle, const Vector3f& vertex, const Vector3f& normal,
                       const Vector3f& velocity, const Matrix3x3f& rotation, const Source& source, float deltaTime,
                       bool energyDrawn);
    void SetupFromVertex(EmitterParticle& particle, int vertex, const Vector3f& velocity, const Matrix3x3f& rotation,
                         const Source& source, float deltaTime);
    void SetupFromWeights(EmitterParticle& particle, const UInt16* corners, const Vector3f& velocity,
                          const Matrix3x3f& rotation, const Source& source, float deltaTime);

    // Next vertex for systematic mode; it wraps to 0 after the last one.
    int m_SystematicVertex = 0;
    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    // The order of these calls, this step included, is part of the stored layout.
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
