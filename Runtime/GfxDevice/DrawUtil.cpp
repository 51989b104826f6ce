/*
 * Draws meshes and procedural geometry immediately through the current device. The DrawMeshNow
 * variants end in DrawMeshNowMatrixAndType, which swaps in the view and world matrices, draws one
 * or all submeshes through DrawMeshSubset and the mesh's shared buffer, and puts the matrices
 * back. The procedural draws use no mesh, check the device's capabilities first and update the
 * frame counters themselves.
 */
#include "Runtime/GfxDevice/DrawUtil.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"

void DrawVBOSubset(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex)
{
    const SubMesh* subMesh = GetSubMeshForSubset(mesh, subMeshIndex);
    if (subMesh == nullptr)
        return;
    vbo.Draw(channels, subMesh->firstByte, int(subMesh->indexCount), subMesh->topology, int(subMesh->firstVertex),
             int(subMesh->vertexCount));
}

void DrawMeshSubset(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex)
{
    // The buffer is requested for the channels in the source mask, one bit per channel.
    if (VBO* vbo = mesh.GetSharedVBO(channels.GetSourceMap()))
        DrawVBOSubset(*vbo, mesh, channels, subMeshIndex);
}

void DrawMeshNowTR(const ChannelAssigns& channels, Mesh& mesh, const float position[3], const float rotation[4],
                   int subMeshIndex)
{
    Matrix4x4f matrix;
    matrix.SetTR(Vector3f(position[0], position[1], position[2]),
                 Quaternionf(rotation[0], rotation[1], rotation[2], rotation[3]));
    // Type 0: a rotation and a translation leave the length of normals unchanged, whereas
    // DrawMeshNowMatrix passes 1 because its matrix may scale.
    DrawMeshNowMatrixAndType(channels, mesh, matrix, subMeshIndex, 0);
}

void DrawMeshNowMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    DrawMeshNowMatrixAndType(channels, mesh, matrix, subMeshIndex, 1);
}

void DrawMeshNowMatrixAndType(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix,
                              int subMeshIndex, int transformType)
{
    GfxDevice& device = GetGfxDevice();
    float savedView[16], savedWorld[16];
    // Copies are kept, not the returned pointers, which could show the new values once the
    // matrices are set below.
    std::memcpy(savedView, device.GetViewMatrix(), sizeof(savedView));
    std::memcpy(savedWorld, device.GetWorldMatrix(), sizeof(savedWorld));
    // Without a current camera the device's own view matrix stays in force.
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    device.SetWorldMatrixAndType(matrix.GetPtr(), transformType);
    // -1 has to be expanded here, since the submesh lookup further down would take a negative
    // index for the last submesh.
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubset(channels, mesh, i);
    }
    else
        DrawMeshSubset(channels, mesh, subMeshIndex);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    // Counts of 0 and 1 pass this test even on a device without instancing.
    if (instanceCount >= 2 && !gGraphicsCaps.hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    const int drawn = vertexCount * instanceCount;
    counters.drawCalls++;
    counters.triangles += drawn;
    counters.vertices += drawn;
    counters.primitives += drawn;
}

void DrawProceduralIndirect(int topology, const ComputeBuffer* buffer, int argumentsOffset)
{
    if (!gGraphicsCaps.hasInstancing || !gGraphicsCaps.hasComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (buffer == nullptr || buffer->GetHandle() == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometryIndirect(topology, buffer->GetHandle(), argumentsOffset);
    GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    // The real counts are in the device buffer and not known here, so each counter just goes up by
    // one.
    counters.drawCalls++;
    counters.triangles++;
    counters.vertices++;
    counters.primitives++;
}
