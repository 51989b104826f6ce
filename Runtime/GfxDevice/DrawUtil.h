#pragma once
// Geometry put on the current render target at once, outside the renderers' queues: one submesh
// of a mesh, a whole mesh at a given placement, and procedural draws without vertex data.
class ChannelAssigns;
class ComputeBuffer;
class Matrix4x4f;
class Mesh;
class VBO;

// The submesh index is limited to the last submesh (a negative one picks it too); a mesh
// without submeshes draws nothing.
void DrawVBOSubset(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex);
// Through the mesh's shared buffer for the channels the pass reads; nothing when it has none.
void DrawMeshSubset(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex);

// Draws the mesh (all submeshes for -1) with the world matrix built from a position and a unit
// quaternion (x, y, z, w), under the current camera's view; the device's view and world
// matrices are restored afterwards.
void DrawMeshNowTR(const ChannelAssigns& channels, Mesh& mesh, const float position[3], const float rotation[4],
                   int subMeshIndex);
void DrawMeshNowMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex);
// transformType 0: no normal rescaling, 1: rescaling.
void DrawMeshNowMatrixAndType(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix,
                              int subMeshIndex, int transformType);

// More than one instance needs instancing support, else the draw is refused with an error.
void DrawProcedural(int topology, int vertexCount, int instanceCount);
// The counts live in the buffer; needs instancing and compute support and a device buffer.
void DrawProceduralIndirect(int topology, const ComputeBuffer* buffer, int argumentsOffset);
