/*
 * Starts particles on a mesh's first sub-mesh, at vertices or at random points of its triangles.
 * SetupParticles has Source check the mesh and adds the transform's scale, then picks a vertex or
 * triangle for each new particle. SetupFromVertex and SetupFromWeights turn that choice into a
 * position and normal, and SetupParticle does the rest. Systematic mode keeps its place in
 * m_SystematicVertex between calls. Random numbers are drawn in a fixed order, with the energy
 * before the triangle but after the vertex.
 */
#include "Runtime/Particles/MeshParticleEmitter.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(MeshParticleEmitter, false)
IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)

namespace
{
constexpr float kTwoPi = 6.2831855f;
}

// The mesh as the shape reads it; usable only when every index names one of its vertices.
struct MeshParticleEmitter::Source
{
    StrideIterator<Vector3f> position;
    StrideIterator<Vector3f> normal;
    const UInt16* indices = nullptr;
    int indexCount = 0;
    int vertexCount = 0;
    int topology = kPrimitiveTriangles;
    Matrix3x3f scale;         // the transform's scale and shear
    Matrix3x3f normalMatrix;  // inverse transpose of rotation × scale

    // Fills the fields step by step, so after false some may be set and the mesh data must not be
    // read. The matrices are left to the caller.
    bool Prepare(const Mesh* mesh)
    {
        if (mesh == nullptr || mesh->GetSubMeshCount() < 1 || mesh->GetSubMesh(0).indexCount == 0 ||
            !mesh->HasVertexData())
            return false;
        const VertexData& data = mesh->GetVertexData();
        position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        if (position.IsNull())
            return false;
        normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        indices = mesh->GetSubMeshIndices(0);
        indexCount = int(mesh->GetSubMesh(0).indexCount);
        topology = mesh->GetSubMesh(0).topology;
        vertexCount = mesh->GetVertexCount();
        // Indices take two bytes each: 6 indices from byte 12 need a buffer of at least 24 bytes.
        if (indices == nullptr ||
            size_t(mesh->GetSubMesh(0).firstByte) + size_t(indexCount) * 2 > mesh->GetIndexBuffer().size())
            return false;
        // Checked once here, because the setup methods use the indices without testing them again.
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount)
                return false;
        return true;
    }
    // k is the triangle's last corner and must be at least 2. Strips may repeat an index, which
    // gives a triangle without area: in 0 1 2 2 3 only k = 2 is proper, as k = 3 reads 1 2 2 and k
    // = 4 reads 2 2 3.
    bool ProperTriangle(int k) const
    {
        const UInt16 a = indices[k - 2], b = indices[k - 1], c = indices[k];
        return a != b && b != c && a != c;
    }
    // False for fewer than three indices. A true result is what lets the search in SetupParticles
    // end.
    bool HasProperStripTriangle() const
    {
        for (int k = 2; k < indexCount; ++k)
            if (ProperTriangle(k))
                return true;
        return false;
    }
    // A mesh without normals yields zero, which SetupParticle turns into no push along the normal.
    Vector3f Normal(int vertex) const { return normal.IsNull() ? Vector3f(0, 0, 0) : normal[size_t(vertex)]; }
};

void MeshParticleEmitter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_InterpolateTriangles = m_Systematic = false;
    m_MinNormalVelocity = m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& velocity,
                                         const Matrix3x3f& rotation, int first)
{
    const float deltaTime = GetTimeManager().GetDeltaTime();
    ParticleRandom& random = GetLegacyParticleRandom(kMeshEmitterRandomSeed);
    Source source;
    const bool usable = source.Prepare(m_Mesh.Get());
    // Set even for an unusable mesh, since SetupParticle applies both matrices in every case.
    source.scale.SetIdentity();
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr)
        source.scale = transform->GetWorldScale();
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly. With scale
    // (2,1,1), normal (1,1,0) becomes (0.5,1,0) while the edge (1,-1,0) becomes (2,-1,0); their
    // dot product is still 0.
    source.normalMatrix = rotation;
    source.normalMatrix.MultiplyInPlace(source.scale);
    source.normalMatrix.InvertTranspose();

    const size_t end = particles.size();
    // Without a usable mesh the particles start at the emitter itself, with no normal.
    if (!usable)
    {
        for (size_t i = size_t(first); i < end; ++i)
        {
            SetupParticle(particles[i], Vector3f(0, 0, 0), Vector3f(0, 0, 0), velocity, rotation, source, deltaTime,
                          false);
            m_State.aabb.Encapsulate(particles[i].position);
        }
        return;
    }
    // Triangles need at least one whole (and, in a strip, one proper) triangle; meshes without
    // one emit from their vertices instead of reading past the sub-mesh or searching forever.
    const bool triangles = m_InterpolateTriangles && !m_Systematic &&
                           ((source.topology == kPrimitiveTriangles && source.indexCount >= 3) ||
                            (source.topology == kPrimitiveTriangleStrip && source.HasProperStripTriangle()));
    // Applies to topologies that hold no triangles at all; a triangle mesh or strip merely lacking
    // a usable one falls back to its vertices.
    const bool otherTopology = m_InterpolateTriangles && !m_Systematic && !triangles &&
                               source.topology != kPrimitiveTriangles && source.topology != kPrimitiveTriangleStrip;
    if (otherTopology || source.vertexCount == 0)
        return;  // the new particles stay zero-filled and die in the animator's next step
    // The place is kept between calls, and the mesh may since have been exchanged for a smaller
    // one.
    if (m_Systematic && m_SystematicVertex >= source.vertexCount)
        m_SystematicVertex = 0;
    for (size_t i = size_t(first); i < end; ++i)
    {
        EmitterParticle& p = particles[i];
        if (m_Systematic)
        {
            SetupFromVertex(p, m_SystematicVertex, velocity, rotation, source, deltaTime);
            m_SystematicVertex = m_SystematicVertex + 1 >= source.vertexCount ? 0 : m_SystematicVertex + 1;
        }
        else if (triangles && source.topology == kPrimitiveTriangles)
        {
            InitParticleEnergy(random, p, deltaTime);
            // Whole triangles only: 8 indices give triangles 0 and 1, the second starting at index
            // 3, and the last two indices are ignored.
            const unsigned triangle = random.Get() % unsigned(source.indexCount / 3);
            SetupFromWeights(p, source.indices + 3 * triangle, velocity, rotation, source, deltaTime);
        }
        else if (triangles)
        {
            InitParticleEnergy(random, p, deltaTime);
            int k = 0;
            do
            {
                // Draws a last corner from 2 to indexCount - 1, moves on to the next proper
                // triangle and draws again when it runs off the end. For 0 1 2 2 3, a draw of 3 or
                // 4 is repeated and 2 is taken. Proper triangles that follow improper ones are
                // therefore chosen more often.
                k = 2 + int(random.Get() % unsigned(source.indexCount - 2));
                while (k < source.indexCount && !source.ProperTriangle(k))
                    ++k;
            } while (k >= source.indexCount);
            SetupFromWeights(p, source.indices + (k - 2), velocity, rotation, source, deltaTime);
        }
        else
        {
            // Counts all vertices of the mesh, including those the first sub-mesh does not use.
            const int vertex = int(random.Get() % unsigned(source.vertexCount));
            SetupFromVertex(p, vertex, velocity, rotation, source, deltaTime);
        }
        m_State.aabb.Encapsulate(p.position);
    }
}

void MeshParticleEmitter::SetupFromVertex(EmitterParticle& p, int vertex, const Vector3f& velocity,
                                          const Matrix3x3f& rotation, const Source& source, float deltaTime)
{
    SetupParticle(p, source.position[size_t(vertex)], source.Normal(vertex), velocity, rotation, source, deltaTime,
                  false);
}

void MeshParticleEmitter::SetupFromWeights(EmitterParticle& p, const UInt16* corners, const Vector3f& velocity,
                                           const Matrix3x3f& rotation, const Source& source, float deltaTime)
{
    ParticleRandom& random = GetLegacyParticleRandom(kMeshEmitterRandomSeed);
    float u = random.GetFloat();
    float w = random.GetFloat();
    // Folds the far half of the unit square back onto the triangle, so points spread evenly and no
    // weight turns negative: 0.8 and 0.6 become 0.2 and 0.4, leaving 0.4 for the third corner.
    if (u + w > 1.0f)
    {
        u = 1.0f - u;
        w = 1.0f - w;
    }
    const float rest = 1.0f - u - w;
    const Vector3f q = source.position[corners[0]] * u + source.position[corners[1]] * w + source.position[corners[2]] * rest;
    const Vector3f n = source.Normal(corners[0]) * u + source.Normal(corners[1]) * w + source.Normal(corners[2]) * rest;
    // The energy was drawn before the triangle was picked; true keeps it from being drawn twice.
    SetupParticle(p, q, n, velocity, rotation, source, deltaTime, true);
}

void MeshParticleEmitter::SetupParticle(EmitterParticle& p, const Vector3f& vertex, const Vector3f& normal,
                                        const Vector3f& velocity, const Matrix3x3f& rotation, const Source& source,
                                        float deltaTime, bool energyDrawn)
{
    ParticleRandom& random = GetLegacyParticleRandom(kMeshEmitterRandomSeed);
    if (!energyDrawn)
        InitParticleEnergy(random, p, deltaTime);
    // Two separate draws: one for the time already travelled at velocity, one for the place on the
    // emitter's path. A draw of 0.25 in a 0.04 second frame gives 0.03 seconds of travel.
    p.position = m_PreviousEmitterPosition + velocity * ((1.0f - random.GetFloat()) * deltaTime);
    p.position += (m_EmitterPosition - m_PreviousEmitterPosition) * random.GetFloat();
    // Scale comes before rotation; the emitter's place is already in p.position.
    p.position += rotation.MultiplyVector3(source.scale.MultiplyVector3(vertex));
    Vector3f n = source.normalMatrix.MultiplyVector3(normal);
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Blended or scaled normals are not of unit length, and a zero one must stay zero rather than
    // be divided.
    if (length != 0.0f)
        n = n / length;
    p.velocity = velocity + n * DrawBetween(random, m_MinNormalVelocity, m_MaxNormalVelocity);
    const Vector3f spread = RandomPointInUnitBall(random);
    p.velocity += rotation.MultiplyVector3(
        Vector3f(spread.x * rndVelocity.x, spread.y * rndVelocity.y, spread.z * rndVelocity.z));
    p.rotation = rndRotation ? DrawBetween(random, 0.0f, kTwoPi) : 0.0f;
    const float r = random.GetFloat();
    // With angularVelocity 0, a spread of 180 and r = 0.75 this is 45 - 135 = -90 degrees, about
    // -1.57 radians.
    const float degrees = angularVelocity + rndAngularVelocity * (1.0f - r) - r * rndAngularVelocity;
    p.angularVelocity = (degrees / 360.0f * 2.0f) * 3.1415927f;
    p.color = ColorRGBA32(255, 255, 255, 255);
    p.size = DrawBetween(random, minSize, maxSize);
}
