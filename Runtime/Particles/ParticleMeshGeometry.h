#pragma once
// Mesh particles: each particle drawn as a copy of one of up to four meshes, placed at its
// position, turned about its axis of rotation, scaled by its render size and tinted by its
// render colour, in batches of one dynamic buffer chunk each.
#include <cstdint>
#include <vector>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class ChannelAssigns;
class Matrix4x4f;
class Mesh;
class ParticleSystemParticles;
struct ParticleRenderArrays;

// A usable mesh's channels for one draw; absent channels read a constant with stride 0.
struct ParticleMeshSource
{
    int vertexCount = 0;
    StrideIterator<Vector3f> position, normal;
    StrideIterator<Vector4f> tangent;
    StrideIterator<ColorRGBA32> color;
    StrideIterator<Vector2f> uv;
    const std::vector<std::uint16_t>* indices = nullptr; // the renderer's cached triangles

    // False when the mesh has no vertices, the triangles are empty or name a vertex the mesh
    // lacks, or it has more vertices than 16-bit indices reach (it ends the run of usable meshes).
    bool Prepare(const Mesh& mesh, const std::vector<std::uint16_t>& triangles);

private:
    Vector3f m_ZeroNormal = Vector3f(0, 0, 0);
    Vector4f m_ZeroTangent = Vector4f(0, 0, 0, 0);
    ColorRGBA32 m_White = ColorRGBA32(255, 255, 255, 255);
    Vector2f m_ZeroUV = Vector2f(0, 0);
};

// The mesh a particle draws, of meshCount: the same for the particle's whole life.
int ChooseParticleMesh(std::uint32_t randomSeed, int meshCount);

// Where each batch ends (exclusive particle indices) for particles drawing meshes of the given
// vertex and index counts: a batch is closed before a particle's mesh would take it past 65536
// vertices (its 16-bit indices would wrap), and after the index total reaches 32000.
std::vector<int> ParticleMeshBatches(const std::vector<int>& vertexCounts, const std::vector<int>& indexCounts);

// The vertex size written for a pass reading these channels: 24, 36 or 52 bytes.
int ParticleMeshVertexSize(std::uint32_t channels);

// Writes particle i's copy of source at out (the format of ParticleMeshVertexSize); returns the
// end of what it wrote.
std::uint8_t* WriteMeshParticleVertices(const ParticleMeshSource& source, const ParticleSystemParticles& ps,
                                        const ParticleRenderArrays& arrays, int i, std::uint32_t channels, std::uint8_t* out);

// Draws the particles as copies of the leading run of usable meshes (nothing when there is
// none), each with its cached triangles, generated in simulation space and drawn with the world
// matrix localToWorld.
void DrawMeshParticles(Mesh* const meshes[4], const std::vector<std::uint16_t> (&triangles)[4], const ParticleSystemParticles& ps,
                       const ParticleRenderArrays& arrays, const Matrix4x4f& localToWorld, const ChannelAssigns& channels);
