/*
 * Holds what the OpenGL ES devices share: the one current device, vertex buffer bookkeeping, mesh
 * batching, skinning, frame statistics and the setters that resolve shader properties.
 * Initialization asks the platform hooks for a context, creates the matching device and publishes
 * it through a global pointer that the free functions read. Batching and skinning run as begin,
 * add, end sequences: begin resets the state kept in the device, each added mesh appends to it,
 * and end draws the batch or finishes the jobs. Batches report their time and sizes into counters
 * that can be saved and restored.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderState.h"
#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TransformBatchVertices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/SystemInfo.h"

namespace
{
GfxDevice* gDevice = nullptr;
// Texture identifiers may be made on the loading thread.
std::atomic<int> gTextureIDCounter{0};
// Stays empty until a hook is filled in through the accessor below; ReloadResources skips the ones
// left unset.
GfxResourceReloadHooks gReloadHooks;
GfxDevicePlatform gPlatform;
}

int64_t GetGfxDeviceTicks()
{
    // A steady clock does not jump when the system time is changed, so the difference of two
    // readings is a valid duration in nanoseconds. A single reading means nothing by itself.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

GfxDevicePlatform& GetGfxDevicePlatform()
{
    return gPlatform;
}

GfxResourceReloadHooks& GetGfxResourceReloadHooks()
{
    return gReloadHooks;
}

GfxDevice::GfxDevice()
{
    CommonReset();
}

GfxDevice::~GfxDevice()
{
    // The buffers belong to their owners; only the links are dropped.
    while (m_VBOList.next != &m_VBOList)
        UnlinkVBO(static_cast<VBO&>(*m_VBOList.next));
    // Allocated by the first dynamic batch and kept between batches, so it is null if none was
    // ever begun.
    if (m_DynamicBatch.indices)
        FreeWithLabel(m_DynamicBatch.indices, kMemGfxDevice);
}

void GfxDevice::CommonReset()
{
    // The list is a ring through this head. An empty list is the head linked to itself, so linking
    // needs no null checks and walks end on reaching the head again.
    m_VBOList.prev = m_VBOList.next = &m_VBOList;
    // Only the counters are replaced; the screen sizes and interval times beside them in the
    // statistics survive a reset.
    m_Stats.counters = GfxDeviceStats::Counters();
    m_SavedStats.counters = GfxDeviceStats::Counters();
    m_ActiveRenderTexture = nullptr;
    m_InsideFrame = false;
    m_FramebufferDepthFormat = 0;
    TextureIDMap::Initialize();
}

void GfxDevice::SetWorldMatrixAndType(const float matrix[16], int type)
{
    SetWorldMatrix(matrix);
    // The low two bits of type are the normalization mode and bit 2 tells whether the transform
    // flips the faces: type 5 (binary 101) gives mode 1 with the flip on.
    SetNormalizationBackface(type & 3, ((type >> 2) & 1) != 0);
}

VBO* GfxDevice::CreateVBO()
{
    ErrorString("This graphics device has no vertex buffers");
    return nullptr;
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Unlinking comes first, while the object still exists; otherwise its neighbours in the ring
    // would keep pointing at freed memory.
    UnlinkVBO(*vbo);
    delete vbo;
}

DynamicVBO* GfxDevice::GetDynamicVBO()
{
    return nullptr;
}

// Inserts right after the head, so walks meet the newest buffer first. The buffer's old links are
// overwritten without being followed, so it must not be in a list already.
void GfxDevice::LinkVBO(VBO& vbo)
{
    vbo.prev = &m_VBOList;
    vbo.next = m_VBOList.next;
    m_VBOList.next->prev = &vbo;
    m_VBOList.next = &vbo;
}

void GfxDevice::UnlinkVBO(VBO& vbo)
{
    vbo.RemoveFromList();
}

// The cube is created and filled on the first call and shared afterwards. When creation or fill
// fails the result is null, and it stays null on later calls because the request flag remains set.
VBO* GfxDevice::GetSkyboxCube(bool (*fill)(VBO& vbo))
{
    if (m_SkyboxCubeRequested)
        return m_SkyboxCube;
    // Asked for once: a device without buffers reports that once, not every frame.
    m_SkyboxCubeRequested = true;
    m_SkyboxCube = CreateVBO();
    if (m_SkyboxCube != nullptr && !fill(*m_SkyboxCube))
        ReleaseSkyboxCube();
    return m_SkyboxCube;
}

void GfxDevice::ReleaseSkyboxCube()
{
    DeleteVBO(m_SkyboxCube);
    m_SkyboxCube = nullptr;
}

void GfxDevice::RecreateAllVBOs()
{
    // The next link is read after Recreate returns, so Recreate must leave the buffer in its place
    // in the list.
    for (VBOListLink* link = m_VBOList.next; link != &m_VBOList; link = link->next)
        static_cast<VBO*>(link)->Recreate();
    // The dynamic buffer is held by its own pointer, so it is recreated separately from the ring.
    if (m_DynamicVBO)
        m_DynamicVBO->Recreate();
}

// Integer division drops an incomplete last primitive, and a quad counts as two triangles: 10 quad
// indices give 10 / 4 * 2 = 4. In a strip each index after the first two adds a triangle, so 5
// indices give 3. An unknown topology counts as 0.
int GfxDevice::PrimitiveCountFromIndices(int indexCount, int topology)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return indexCount / 3;
        case kPrimitiveTriangleStrip: return indexCount - 2;
        case kPrimitiveQuads: return indexCount / 4 * 2;
        case kPrimitiveLines: return indexCount / 2;
        case kPrimitiveLineStrip: return indexCount - 1;
        case kPrimitivePoints: return indexCount;
        default: return 0;
    }
}

// Called once a batch has been drawn, with the tick reading taken at its begin, so the added time
// covers gathering the meshes as well as the draw call.
void GfxDevice::CountBatch(int64_t startTicks, int meshCount, int indexCount, int topology, int vertexCount)
{
    AddBatchingStats(PrimitiveCountFromIndices(indexCount, topology), vertexCount, meshCount);
    m_Stats.counters.batchingTicks += GetGfxDeviceTicks() - startTicks;
}

void GfxDevice::AddBatchingStats(int triangles, int vertices, int batchedDrawCalls)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters;
    counters.batches++;
    counters.batchedDrawCalls += batchedDrawCalls;
    counters.batchedTriangles += triangles;
    counters.batchedVertices += vertices;
}

bool GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, int topology)
{
    DynamicBatchState& batch = m_DynamicBatch;
    // The buffer has the fixed size kDynamicBatchIndexLimit and is reused by later batches, so
    // only the first one pays for the allocation.
    if (batch.indices == nullptr)
        batch.indices = static_cast<uint16_t*>(MallocWithLabel(kDynamicBatchIndexLimit * sizeof(uint16_t), 32,
                                                               kMemGfxDevice, 0, __FILE__, __LINE__));
    batch.startTicks = GetGfxDeviceTicks();
    batch.channels = channels;
    batch.indexCount = 0;
    batch.vertexCount = 0;
    batch.meshCount = 0;
    batch.topology = topology;
    // An inverted range, so the first mesh's min and max replace both ends.
    batch.minVertex = 0xFFFFFFFF;
    batch.maxVertex = 0;
    batch.inBatch = true;
    return true;
}

// Returns the number of meshes in the batch so far. A count that did not grow tells the caller
// this mesh was not taken and the batch is as it was before.
int GfxDevice::DynamicBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                uint32_t firstIndexByte, int indexCount)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.inBatch || indices == nullptr)
        return batch.meshCount;
    // The offset is in bytes, not indices, hence the detour through a byte pointer: firstIndexByte
    // 12 starts at the seventh 16-bit index.
    const uint16_t* source = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices) +
                                                               firstIndexByte);
    // The append comes before the counters are touched, so a refused mesh leaves the vertex range
    // and totals unchanged. Strips are flagged because separate strips cannot simply be put end to
    // end without forming triangles between them.
    if (!AppendBatchIndices(batch.indices, batch.indexCount, kDynamicBatchIndexLimit, source, indexCount,
                            batch.topology == kPrimitiveTriangleStrip))
        return batch.meshCount;
    batch.vertexCount += int(vertexCount);
    // The range spans all meshes, including gaps between them, and its upper end is exclusive.
    // Meshes at 10 with 4 vertices and at 30 with 6 give the range 10 to 36, while vertexCount is
    // only 10.
    batch.minVertex = std::min(batch.minVertex, firstVertex);
    batch.maxVertex = std::max(batch.maxVertex, firstVertex + vertexCount);
    return ++batch.meshCount;
}

// Draws everything gathered since the begin with one call. A single world matrix serves the whole
// batch, so its meshes must share that transform; it is set before the draw that uses it.
void GfxDevice::EndDynamicBatching(VBO& vbo, const float matrix[16], int transformType)
{
    DynamicBatchState& batch = m_DynamicBatch;
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawWithIndices(batch.channels, batch.indices, batch.indexCount, batch.topology, int(batch.minVertex),
                        int(batch.maxVertex), batch.vertexCount);
    CountBatch(batch.startTicks, batch.meshCount, batch.indexCount, batch.topology, batch.vertexCount);
    batch.inBatch = false;
}

bool GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, uint32_t channelMask, int maxVertices,
                                    int maxIndices, int topology)
{
    StaticBatchState& batch = m_StaticBatch;
    batch.startTicks = GetGfxDeviceTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.maxVertices = maxVertices;
    batch.maxIndices = maxIndices;
    batch.topology = topology;
    batch.indexCount = 0;
    batch.vertexCount = 0;
    batch.meshCount = 0;
    // The size in bytes of one output vertex holding just the channels of the mask; the vertex
    // cursor advances by it.
    batch.stride = GetDefaultVertexStride(channelMask);
    void* vertices = nullptr;
    void* indices = nullptr;
    DynamicVBO* dynamicVBO = GetDynamicVBO();
    const int renderMode = topology == kPrimitiveTriangleStrip ? kDrawIndexedTriangleStrip : kDrawIndexedTriangles;
    // One chunk is requested up front for the whole batch, sized by the caller's maxima. Without a
    // dynamic buffer, or when no chunk is given, the function returns false, the cursors are null
    // and StaticBatchMesh adds nothing.
    batch.chunkObtained =
        dynamicVBO && dynamicVBO->GetChunk(channelMask, maxVertices, maxIndices, renderMode, &vertices, &indices);
    batch.vertexWrite = batch.chunkObtained ? static_cast<uint8_t*>(vertices) : nullptr;
    batch.indexWrite = batch.chunkObtained ? static_cast<uint16_t*>(indices) : nullptr;
    return batch.chunkObtained;
}

// Copies one mesh into the chunk with its vertices already transformed by matrix, so meshes with
// different transforms can share one draw. As with dynamic batching, an unchanged count means the
// mesh was left out.
int GfxDevice::StaticBatchMesh(const Matrix4x4f& matrix, const VertexData& vertexData, int firstVertex,
                               int vertexCount, const uint16_t* indices, uint32_t firstIndexByte, int indexCount)
{
    StaticBatchState& batch = m_StaticBatch;
    if (!batch.chunkObtained)
        return batch.meshCount;
    uint32_t available = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        available |= vertexData.HasChannel(channel) ? 1u << channel : 0u;
    // Each channel the batch writes must exist in the mesh. With batch mask 1011 and available
    // channels 0011 the remainder is 1000, so the mesh is refused; extra channels in the mesh do
    // no harm.
    if ((batch.channelMask & ~available) != 0 || vertexData.GetDataPtr() == nullptr)
    {
        ErrorString("The mesh lacks channels of the static batch: it is not batched");
        return batch.meshCount;
    }
    if (firstVertex < 0 || vertexCount < 0 || firstVertex + vertexCount > vertexData.GetVertexCount() ||
        batch.vertexCount + vertexCount > batch.maxVertices)
    {
        ErrorString("Static batch chunk is full: the mesh is not batched");
        return batch.meshCount;
    }
    // Indices must be rebased because the vertices move: for firstVertex 100 and 40 vertices
    // already in the batch, index 103 has to become 43. This runs before the vertices are written,
    // and a negative result leaves cursors and counts as they were.
    const int written = AppendBatchIndicesWithOffset(batch.indexWrite, batch.maxIndices - batch.indexCount, indices,
                                                     int(firstIndexByte), indexCount, firstVertex, batch.vertexCount,
                                                     batch.topology == kPrimitiveTriangleStrip);
    if (written < 0)
        return batch.meshCount;
    TransformBatchVertices(batch.vertexWrite, matrix, vertexData, firstVertex, vertexCount, batch.channelMask);
    batch.indexWrite += written;
    batch.vertexWrite += size_t(vertexCount) * size_t(batch.stride);
    batch.indexCount += written;
    batch.vertexCount += vertexCount;
    return ++batch.meshCount;
}

void GfxDevice::EndStaticBatching(int transformType)
{
    StaticBatchState& batch = m_StaticBatch;
    DynamicVBO* dynamicVBO = GetDynamicVBO();
    if (dynamicVBO == nullptr)
        return;
    // Hands back the chunk with the counts really used, which may be below the maxima requested at
    // the begin; this must precede the draw.
    dynamicVBO->ReleaseChunk(batch.vertexCount, batch.indexCount);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices were transformed while being copied, so the world matrix has to be identity or
    // they would be transformed twice.
    SetWorldMatrixAndType(identity.GetPtr(), transformType);
    dynamicVBO->DrawChunk(batch.channels);
    CountBatch(batch.startTicks, batch.meshCount, batch.indexCount, batch.topology, batch.vertexCount);
    batch.chunkObtained = false;
}

void GfxDevice::BeginSkinning(int count)
{
    m_SkinningGroup = GetJobScheduler().BeginGroup(count);
    m_SkinningJobs.clear();
    // Reserving matters for correctness, not just speed: running jobs hold pointers into this
    // list, so it must not reallocate before EndSkinning.
    m_SkinningJobs.reserve(size_t(std::max(count, 0)));
}

// Takes over the bone matrices in info: they are freed here on failure or immediate skinning, and
// otherwise in EndSkinning. A buffer's stream stays locked while its job may write to it. Returns
// false only when the mesh is not skinned.
bool GfxDevice::SkinMesh(const SkinMeshInfo& info, VBO* vbo)
{
    SkinMeshInfo job = info;
    if (vbo)
    {
        VertexStreamData stream;
        if (!vbo->LockVertexStream(stream, 0))
        {
            FreeBoneMatrices(job);
            return false;
        }
        // The skinned vertices must fit the stream they are written into.
        if (stream.stride != job.destinationStride || stream.vertexCount < job.vertexCount)
        {
            ErrorString("Skinned vertices do not fit the vertex buffer: the mesh is not skinned");
            vbo->UnlockVertexStream(0);
            FreeBoneMatrices(job);
            return false;
        }
        // From here the job writes straight into the locked stream, replacing whatever destination
        // info named.
        job.destination = stream.buffer;
    }
    else if (job.destination == nullptr)
    {
        ErrorString("Skinning has no destination: the mesh is not skinned");
        FreeBoneMatrices(job);
        return false;
    }
    if (m_SkinningJobs.size() >= m_SkinningJobs.capacity())
    {
        // More meshes than BeginSkinning announced: growing the list would move the records the
        // running jobs read, so this one is skinned here and now.
        DeformSkinnedMesh(job);
        if (vbo)
            vbo->UnlockVertexStream(0);
        FreeBoneMatrices(job);
        return true;
    }
    m_SkinningJobs.push_back(SkinningJob{job, vbo});
    SkinningJob& entry = m_SkinningJobs.back();
    // Without a group, or when the scheduler refuses the job, the mesh is deformed on this thread.
    // Its entry stays in the list, so EndSkinning unlocks and frees it like the others.
    if (m_SkinningGroup < 0 ||
        !GetJobScheduler().SubmitJob(m_SkinningGroup, DeformSkinnedMeshJob, &entry.info, nullptr))
        DeformSkinnedMesh(entry.info);
    return true;
}

void GfxDevice::EndSkinning()
{
    // The wait must come first: until the group is done, jobs may still read the bone matrices and
    // write into the locked streams released below.
    if (m_SkinningGroup >= 0)
        GetJobScheduler().WaitForGroup(m_SkinningGroup);
    m_SkinningGroup = -1;
    for (SkinningJob& entry : m_SkinningJobs)
    {
        if (entry.vbo)
            entry.vbo->UnlockVertexStream(0);
        FreeBoneMatrices(entry.info);
    }
    m_SkinningJobs.clear();
}

bool GfxDevice::IsRenderTargetConfigValid(int width, int height)
{
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

TextureID GfxDevice::CreateTextureID()
{
    // fetch_add returns the old value, so the first identifier is 1 and 0 is not handed out at the
    // start. The atomic step keeps two threads from getting the same one.
    return gTextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture)
{
    TextureIDMap::Update(texture, static_cast<unsigned>(nativeTexture));
}

// Clears the counters but not the interval total, which keeps accumulating across resets.
void GfxDevice::ResetFrameStats()
{
    m_Stats.counters = GfxDeviceStats::Counters();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.intervalRunning = true;
    m_Stats.intervalStart = GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.intervalRunning = false;
    m_Stats.intervalTotal += GetTimeSinceStartup() - m_Stats.intervalStart;
}

// Together with RestoreFrameStats this lets work be drawn without showing up in the statistics:
// save, draw, restore. The saved copy holds one level, so a second save overwrites the first.
void GfxDevice::SaveFrameStats()
{
    m_SavedStats.counters = m_Stats.counters;
    m_SavedStats.intervalTotal = m_Stats.intervalTotal;
}

void GfxDevice::RestoreFrameStats()
{
    m_Stats.counters = m_SavedStats.counters;
    m_Stats.intervalTotal = m_SavedStats.intervalTotal;
}

// Each bit of flags selects one hook, and several may be combined: flags 5 reloads textures and
// then releases render textures, leaving shaders alone. Textures come first and render textures
// last.
void GfxDevice::ReloadResources(int flags)
{
    if ((flags & 4) && gReloadHooks.reloadTextures)
        gReloadHooks.reloadTextures();
    if ((flags & 2) && gReloadHooks.reloadShaders)
        gReloadHooks.reloadShaders();
    if ((flags & 1) && gReloadHooks.releaseRenderTextures)
        gReloadHooks.releaseRenderTextures();
}

// Needs a current device, since the pointer is dereferenced unchecked; IsGfxDeviceCreated tells
// whether there is one.
GfxDevice& GetGfxDevice()
{
    return *gDevice;
}

bool IsGfxDeviceCreated()
{
    return gDevice != nullptr;
}

// Replaces the pointer without deleting the former device. DestroyGfxDevice later deletes whatever
// is set here, so the device must have been allocated with new.
void SetGfxDevice(GfxDevice* device)
{
    gDevice = device;
}

void GfxDevice::SetInverseScale(float scale)
{
    // The scale travels in w of the built-in vector, with x, y and z zero.
    m_BuiltinParamValues.SetScale(Vector4f(0.0f, 0.0f, 0.0f, scale));
}

// This and the following setters look their parameters up in the sheet at the time of the call and
// pass plain numbers on, so a later change to the sheet takes effect only when they are called
// again.
void GfxDevice::SetBlendStateFromProperties(const DeviceBlendState* state, const Facetry::ParserValue& alphaRef,
                                            const PropertySheet* sheet)
{
    SetBlendState(state, ResolveFloatValue(alphaRef, sheet));
}

void GfxDevice::SetMaterialFromProperties(const Facetry::ParserVector& ambient, const Facetry::ParserVector& diffuse,
                                          const Facetry::ParserVector& specular, const Facetry::ParserVector& emissive,
                                          const Facetry::ParserValue& shininess, const PropertySheet* sheet)
{
    float values[4][4];
    ResolveVectorValue(ambient, sheet, values[0]);
    ResolveVectorValue(diffuse, sheet, values[1]);
    ResolveVectorValue(specular, sheet, values[2]);
    ResolveVectorValue(emissive, sheet, values[3]);
    SetMaterial(values[0], values[1], values[2], values[3], ResolveFloatValue(shininess, sheet));
}

void GfxDevice::SetColorFromProperty(const Facetry::ParserVector& color, const PropertySheet* sheet)
{
    float value[4];
    ResolveVectorValue(color, sheet, value);
    SetColor(value);
}

void GfxDevice::SetFogFromProperties(int mode, const Facetry::ParserValue& start, const Facetry::ParserValue& end,
                                     const Facetry::ParserValue& density, const Facetry::ParserVector& color,
                                     const PropertySheet* sheet)
{
    GfxFogParams fog;
    fog.mode = mode;
    ResolveVectorValue(color, sheet, fog.color);
    fog.start = ResolveFloatValue(start, sheet);
    fog.end = ResolveFloatValue(end, sheet);
    fog.density = ResolveFloatValue(density, sheet);
    EnableFog(fog);
}

GpuProgram* GfxDevice::CreateGpuProgram(SubProgram& owner, const char* text, ShaderErrors& errors,
                                        PropertyNamesSet* names)
{
    return CreateGpuProgramFromText(owner, text, errors, names);
}

void GfxDevice::DestroySubProgram(SubProgram* subProgram)
{
    delete subProgram;
}

// The order matters: pooled textures, grab textures and property links are dropped while the
// device still exists, then it is deleted and the pointer cleared so that IsGfxDeviceCreated
// answers false. Without a device this does nothing.
void DestroyGfxDevice()
{
    // The pooled render textures hold surfaces of this device.
    if (gDevice != nullptr)
    {
        GetRenderTexturePool().ReleaseAll();
        ForgetGrabTextures();
        // Global textures link their "_ST" and "_TexelSize" companions into the built-in values
        // where those are built-in; a later device must not find them pointing into this one.
        const BuiltinShaderParamValues& values = gDevice->GetBuiltinParamValues();
        // The two pointers bound the whole built-in value object, from its start to one past its
        // end, so links to any value inside it are dropped.
        if (PropertySheet* globals = GetGlobalProperties())
            globals->ForgetLinksInto(&values, &values + 1);
    }
    delete gDevice;
    gDevice = nullptr;
}

// Sizes of zero or less are ignored and the previous ones kept.
void GfxDevice::SetScreenSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Both records are updated because saving and restoring copy only counters and interval total,
    // not the screen fields.
    for (GfxDeviceStats* stats : {&m_Stats, &m_SavedStats})
    {
        stats->screenWidth = width;
        stats->screenHeight = height;
        // The front, back and depth sizes per pixel are summed: 480 x 320 with 4, 4 and 2 gives
        // 153600 * 10 = 1536000.
        stats->screenBytes = width * height * (stats->screenFrontBPP + stats->screenBackBPP + stats->screenDepthBPP);
    }
}

// Returns null for an API version other than 1 or 2. The new device is not made current; that is
// left to the caller, who also owns it.
GfxDevice* CreateGfxDeviceForContext(int apiVersion, int screenWidth, int screenHeight)
{
    GfxDevice* device = nullptr;
    if (apiVersion == 2)
        device = CreateGfxDeviceGLES20();
    else if (apiVersion == 1)
        device = CreateGfxDeviceGLES();
    if (device != nullptr)
        device->SetScreenSize(screenWidth, screenHeight);
    return device;
}

bool InitializeGfxDevice()
{
    int apiVersion = 0, screenWidth = 0, screenHeight = 0;
    // The describeContext hook is required and fills in all three values; without it, or when it
    // reports failure, no device is made.
    if (gPlatform.describeContext == nullptr || !gPlatform.describeContext(apiVersion, screenWidth, screenHeight))
        return false;
    GfxDevice* device = CreateGfxDeviceForContext(apiVersion, screenWidth, screenHeight);
    if (device == nullptr)
        return false;
    gDevice = device;
    // The memory hook is optional, and 0 is passed on when it is missing.
    gGraphicsCaps.ComputeDerivedFlags(gPlatform.getPhysicalMemoryMB ? gPlatform.getPhysicalMemoryMB() : 0);
    return true;
}

// Opens a frame only if none is open, so these guards can be nested: the outermost one begins and
// ends the frame and the inner ones do nothing. An inner guard leaves m_Success at its initial
// value.
AutoGfxDeviceBeginEndFrame::AutoGfxDeviceBeginEndFrame()
{
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
    {
        device.BeginFrame();
        m_Success = device.IsValidState();
        m_Began = true;
    }
}

AutoGfxDeviceBeginEndFrame::~AutoGfxDeviceBeginEndFrame()
{
    // The frame is ended even when the state was found invalid after BeginFrame, keeping the two
    // calls paired.
    if (m_Began)
        GetGfxDevice().EndFrame();
}

namespace
{
// Cube corners as signs of (x, y, z), four per face.
const signed char kCubeCorners[24][3] = {
    {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}, {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1},
    {-1, +1, -1}, {-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1},
    {-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, {+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1},
};

// Points at a distance of about 1 from the centre: for the first, 0.607² + 0.795² is about 1.0.
// The radius used for drawing is therefore the distance of the corners from the shape's centre.
const float kDodecahedronVertices[20][3] = {
    {0.607f, 0.0f, 0.795f},     {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f},  {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f},  {0.982f, 0.0f, 0.188f},     {0.795f, 0.577f, -0.188f},  {0.304f, 0.934f, 0.188f},
    {-0.304f, 0.934f, -0.188f}, {-0.795f, 0.577f, 0.188f},  {-0.982f, 0.0f, -0.188f},   {-0.795f, -0.577f, 0.188f},
    {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},   {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f},
};

// Every three rows form one pentagon as a fan around their shared first index: 0 1 2, 0 2 3 and 0
// 3 4 cover the face 0 1 2 3 4. Twelve faces give the 36 triangles.
const unsigned char kDodecahedronTriangles[36][3] = {
    {0, 1, 2},    {0, 2, 3},    {0, 3, 4},    {0, 5, 6},    {0, 6, 7},    {0, 7, 1},    {1, 7, 8},    {1, 8, 9},
    {1, 9, 2},    {2, 9, 10},   {2, 10, 11},  {2, 11, 3},   {3, 11, 12},  {3, 12, 13},  {3, 13, 4},   {4, 13, 14},
    {4, 14, 5},   {4, 5, 0},    {15, 16, 8},  {15, 8, 7},   {15, 7, 6},   {16, 17, 10}, {16, 10, 9},  {16, 9, 8},
    {17, 18, 12}, {17, 12, 11}, {17, 11, 10}, {18, 19, 14}, {18, 14, 13}, {18, 13, 12}, {19, 15, 6},  {19, 6, 5},
    {19, 5, 14},  {15, 19, 18}, {15, 18, 17}, {15, 17, 16},
};
}

// For the cube, size is half the edge length, as the corners lie at plus and minus size from (x,
// y, z): size 0.5 draws a cube with edge 1. An unknown shape reports an error and draws nothing.
void DrawImmediateShape(GfxDevice& device, float x, float y, float z, float size, int shape)
{
    if (shape == kImmediateShapeCube)
    {
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const signed char* corner : kCubeCorners)
            device.ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        device.ImmediateEnd();
    }
    else if (shape == kImmediateShapeDodecahedron)
    {
        const float radius = size * 1.258408f;
        device.ImmediateBegin(kPrimitiveTriangles);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const unsigned char* triangle : kDodecahedronTriangles)
        {
            for (int corner = 0; corner < 3; ++corner)
            {
                const float* v = kDodecahedronVertices[triangle[corner]];
                device.ImmediateVertex(x + radius * v[0], y + radius * v[1], z + radius * v[2]);
            }
        }
        device.ImmediateEnd();
    }
    else
    {
        ErrorString("Unknown ImmediateShape");
    }
}

// Rounds up to the next format: 1 to 16 bits give the 16-bit one, anything above, 32 included, the
// 24-bit one.
int DepthBufferFormatFromBits(int bits)
{
    if (bits <= 0)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// Expects a projection in OpenGL's conventions and returns it unchanged for a device that uses
// them. Otherwise it is adapted to a clip depth of 0 to 1 and, for rendering into a texture,
// turned upside down by negating the row that yields y.
Matrix4x4f GetGPUProjectionMatrix(const GfxDevice& device, const Matrix4x4f& projection, bool renderIntoTexture)
{
    Matrix4x4f result = projection;
    if (device.UsesOpenGLTextureCoords())
        return result;
    if (renderIntoTexture)
    {
        for (int column = 0; column < 4; ++column)
            result.Get(1, column) = -result.Get(1, column);
    }
    // Clip depth from -1..1 to 0..1.
    for (int column = 0; column < 4; ++column)
        result.Get(2, column) = (result.Get(2, column) + result.Get(3, column)) * 0.5f;
    // Each new z row is half the sum of the old z and w rows, so clip z becomes (z + w) / 2: the
    // near plane z = -w maps to 0 and the far plane z = w stays at w, which is 1 after the divide.
    return result;
}
