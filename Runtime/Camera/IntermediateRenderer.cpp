/*
 * Creates, draws and deletes short-lived mesh renderers whose memory comes from one shared pool. A
 * constructor links the renderer into its mesh's user list, and that link later decides whether
 * the mesh can still be drawn. AddIntermediateRenderer hands the renderer to a camera's or the
 * scene's list, and IntermediateRendererList::Clear deletes it, which gives its block back to the
 * pool.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/DrawUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
MemoryPool* gIntermediatePool = nullptr;
}

// Does nothing while a pool exists, so the start-up callback and operator new can both call it in
// either order.
void IntermediateRenderer::StaticInitialize()
{
    if (gIntermediatePool == nullptr)
        gIntermediatePool = new MemoryPool(true, "IntermediateRenderer", sizeof(IntermediateRenderer), 16 * 1024, kMemRenderer);
}

void IntermediateRenderer::StaticDestroy()
{
    delete gIntermediatePool;
    gIntermediatePool = nullptr;
}

bool IntermediateRenderer::HasPool()
{
    return gIntermediatePool != nullptr;
}

namespace
{
// The constant exists for its initialiser: the comma expression registers both callbacks during
// static initialisation, then yields true.
const bool gIntermediatePoolCallbacksRegistered =
    (RegisterInitializeAndCleanupCallbacks(&IntermediateRenderer::StaticInitialize, &IntermediateRenderer::StaticDestroy),
     true);
}

// Blocks have the fixed size sizeof(IntermediateRenderer) and size is not passed on, so a derived
// class with more data would not fit.
void* IntermediateRenderer::operator new(size_t size)
{
    StaticInitialize();
    return gIntermediatePool->Allocate();
}

void IntermediateRenderer::operator delete(void* block)
{
    // After shutdown the pool, and every block of it, is gone.
    if (block != nullptr && gIntermediatePool != nullptr)
        gIntermediatePool->Deallocate(block);
}

// A layer outside 0 to 31, such as 40 or -1, becomes 0.
IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localAABB,
                                           int materialInstanceID, int layer, bool castShadows, bool receiveShadows,
                                           int subMesh)
    : BaseRenderer(kRendererIntermediate), m_MaterialID(materialInstanceID), m_Mesh(mesh),
      m_Layer(layer >= 0 && layer <= 31 ? UInt32(layer) : 0), m_SubMesh(subMesh)
{
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    Initialize(matrix, localAABB);
}

IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialInstanceID, int layer,
                                           bool castShadows, bool receiveShadows, int subMesh)
    : IntermediateRenderer(matrix, mesh, mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
                           materialInstanceID, layer, castShadows, receiveShadows, subMesh)
{
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localAABB)
{
    if (m_Mesh != nullptr)
    {
        m_Mesh->GetIntermediateUsers().push_back(m_MeshNode);
        // An index the mesh does not have falls back to sub-mesh 0: with 3 sub-meshes, both 3 and
        // -1 become 0.
        if (m_SubMesh < 0 || m_SubMesh >= m_Mesh->GetSubMeshCount())
            m_SubMesh = 0;
    }
    m_TransformInfo.worldMatrix = matrix;
    float scale = 1.0f;
    m_TransformInfo.transformType = int(ClassifyMatrixScale(matrix, scale, 0.00001f));
    m_TransformInfo.invScale = 1.0f / scale;
    m_TransformInfo.localAABB = localAABB;
    m_TransformInfo.worldAABB = TransformAABBByMatrix(localAABB, matrix);
    // The node points back at this object, so the object must keep its address while the node is
    // in use.
    m_Node.renderer = this;
    m_Node.layer = int(m_Layer);
    m_Node.intermediate = 1;
    RendererBecameVisible();
    m_TransformDirty = m_BoundsDirty = false;
}

IntermediateRenderer::~IntermediateRenderer()
{
    // The mesh's list must not keep a node that lies inside a block returned to the pool.
    m_MeshNode.RemoveFromList();
    m_IsVisibleInScene = false;
}

void IntermediateRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    // GetMesh gives null once m_MeshNode is unlinked, so m_Mesh is not followed after the mesh is
    // destroyed. subsetIndex plays no part: the sub-mesh was fixed at construction.
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    DrawMeshSubset(channels, *mesh, m_SubMesh);
}

void IntermediateRenderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    // Each instance draws through its own renderer, so mesh and properties may differ within one
    // batch.
    for (int i = 0; i < count; ++i)
    {
        GetGfxDevice().SetWorldMatrixAndType(instances[i].xform.GetPtr(), instances[i].xformType);
        instances[i].renderer->Render(instances[i].subsetIndex, channels);
    }
}

void IntermediateRendererList::Clear(std::vector<IntermediateRenderer*>& list, size_t firstIndex)
{
    for (size_t i = firstIndex; i < list.size(); ++i)
        delete list[i];
    // The test keeps resize from growing the list: with 3 entries and firstIndex 5 it would append
    // two null pointers.
    if (firstIndex < list.size())
        list.resize(firstIndex);
}

void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera)
{
    if (camera != nullptr)
        camera->GetIntermediateRenderers().push_back(renderer);
    else
        GetScene().GetIntermediateRenderers().push_back(renderer);
}
