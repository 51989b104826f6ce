#pragma once
// The one graphics device of the process: every draw, state change, texture upload and
// render-target change goes through it. This base holds what the devices share and implements
// the operations that do not depend on the GL version.
#include <cstddef>
#include <cstdint>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "External/facetry/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Shaders/VBO.h"

class Matrix4x4f;
class MaterialPropertyBlock;
class PropertySheet;
class SubProgram;
class GpuProgram;
struct PropertyNamesSet;
struct TextureStage;
namespace Facetry
{
struct ParserValue;
struct ParserVector;
}

// The fixed-function texture combiner object of the device that made it.
struct TextureCombiners
{
    virtual ~TextureCombiners() = default;
};

// Renderer kinds a device reports.
enum GfxDeviceRenderer
{
    kGfxRendererOpenGLES = 7,
    kGfxRendererOpenGLES20 = 8,
};

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();

    // Forgets every cached GL state so that the next set operations reach GL.
    virtual void InvalidateState() = 0;
    virtual void SetMaxBufferedFrames(int frames) { m_MaxBufferedFrames = frames; }
    // flags: GfxClearFlags.
    virtual void Clear(int flags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool enable) = 0;
    virtual bool GetInvertProjectionMatrix() const = 0;

    // The same object comes back for equal descriptors; the device owns it.
    virtual DeviceBlendState* CreateBlendState(const BlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const DepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const StencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const RasterState& state) = 0;
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    // The alpha reference is a constant or read from the sheet.
    virtual void SetBlendStateFromProperties(const DeviceBlendState* state, const Facetry::ParserValue& alphaRef,
                                             const PropertySheet* sheet);
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;
    // type: bits 0-1 the normalization mode, bit 2 backface.
    virtual void SetWorldMatrixAndType(const float matrix[16], int type);
    virtual void SetWorldMatrix(const float matrix[16]) = 0;
    virtual const float* GetWorldMatrix() const = 0;
    // The world matrix becomes identity; lights are kept in the space of the view set last.
    virtual void SetViewMatrix(const float matrix[16]) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    // The world-view matrix.
    virtual void GetMatrix(float outMatrix[16]) = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const { return GetProjectionMatrix(); }

    // Fixed-function state, turned into shader input at each draw.
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;
    virtual void SetColor(const float color[4]) = 0;
    // The fixed-function values of a pass, each a constant or read from the sheet.
    virtual void SetMaterialFromProperties(const Facetry::ParserVector& ambient, const Facetry::ParserVector& diffuse,
                                           const Facetry::ParserVector& specular,
                                           const Facetry::ParserVector& emissive,
                                           const Facetry::ParserValue& shininess, const PropertySheet* sheet);
    virtual void SetColorFromProperty(const Facetry::ParserVector& color, const PropertySheet* sheet);
    virtual void SetFogFromProperties(int mode, const Facetry::ParserValue& start, const Facetry::ParserValue& end,
                                      const Facetry::ParserValue& density, const Facetry::ParserVector& color,
                                      const PropertySheet* sheet);
    virtual void SetAmbient(const float color[4]) = 0;
    // Lights from firstLight on are switched off.
    virtual void DisableLights(int firstLight) = 0;
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;
    const GfxFogParams& GetFogParams() const { return m_FogParams; }

    // Programs of a pass: the device program of a text (null when it has none for it).
    virtual GpuProgram* CreateGpuProgram(SubProgram& owner, const char* text, ShaderErrors& errors,
                                         PropertyNamesSet* names);
    // programs: the pass's variants by slot (1 vertex, 2 fragment ...), null for an empty slot.
    virtual void SetShaders(SubProgram* const programs[kShaderSlotCount], const PropertySheet* sheet) = 0;
    virtual bool IsShaderActive() const = 0;
    virtual void DestroySubProgram(SubProgram* subProgram);
    // Overrides for the next draw only.
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block) = 0;
    // Before each GL draw: built-in values, the program and its uniforms. False when no program
    // can draw (the draw is then skipped).
    virtual bool BeforeDrawCall(bool immediateMode) = 0;
    // mode: 0 none, 1 rescale, 2 normalize; backface flips the front face.
    virtual void SetNormalizationBackface(int mode, bool backface) = 0;

    // korva_Scale becomes (0, 0, 0, scale).
    virtual void SetInverseScale(float scale);

    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int* values) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int values[4]) const = 0;

    // The texture stages of a fixed-function pass as the device draws them; null when the device
    // cannot draw that many. The pass keeps the stages alive while the object lives.
    // primaryColorVaries: lighting, a vertex program, bound vertex colours or colour material.
    virtual TextureCombiners* CreateTextureCombiners(int count, const TextureStage* stages, const PropertySheet* sheet,
                                                     bool primaryColorVaries, bool separateSpecular) = 0;
    // Deletes the object and nulls the reference.
    virtual void DeleteTextureCombiners(TextureCombiners*& combiners) = 0;
    // The units of the stages get their textures, transforms and combiners; null sets none.
    virtual void SetTextureCombiners(TextureCombiners* combiners, const PropertySheet* sheet) = 0;

    // Binds the texture to a unit; shaderType and samplerUnit are the caller's.
    virtual void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                            float bias) = 0;

    // Sampler state of a texture: filter 0 point, 1 bilinear, 2 trilinear (bilinear without a
    // mip chain); wrap 0 repeat, 1 clamp; anisotropy limited by the device's maximum.
    virtual void SetTextureParams(TextureID texture, TextureDimension dim, int filter, int wrap, int anisoLevel,
                                  bool hasMipMap, int colorSpace) = 0;
    // The texture matrix and coordinate generation of a fixed-function unit (0 to 7).
    virtual void SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                                     const float matrix[16]) = 0;

    // Whether a texture unit (or some unit) generates its coordinates from positions or normals.
    virtual bool IsPositionRequiredForTexGen(int unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int unit) const = 0;
    virtual bool IsPositionRequiredForTexGenAny() const = 0;
    virtual bool IsNormalRequiredForTexGenAny() const = 0;

    // Vertex buffers. A device that has none answers null (CreateVBO logs it); DeleteVBO
    // ignores null. Every buffer a device makes is linked into the device's list (LinkVBO).
    virtual VBO* CreateVBO();
    virtual void DeleteVBO(VBO* vbo);
    virtual DynamicVBO* GetDynamicVBO();

    // CPU skinning: BeginSkinning(n), at most n SkinMesh, EndSkinning. Each SkinMesh runs on the
    // job scheduler into stream 0 of the buffer (locked until EndSkinning), or into the info's
    // own destination without a buffer. False (and the info's matrices freed) when the buffer
    // cannot take the vertices.
    virtual void BeginSkinning(int count);
    virtual bool SkinMesh(const SkinMeshInfo& info, VBO* vbo);
    virtual void EndSkinning();

    // Dynamic batching: index ranges of one vertex buffer joined and drawn with one world
    // matrix. DynamicBatchMesh answers the number of meshes in the batch; a mesh whose indices
    // do not fit the batch any more is left out (logged).
    virtual bool BeginDynamicBatching(const ChannelAssigns& channels, int topology);
    virtual int DynamicBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                 uint32_t firstIndexByte, int indexCount);
    virtual void EndDynamicBatching(VBO& vbo, const float matrix[16], int transformType);

    // Static batching: whole meshes transformed into world space, copied into a chunk of the
    // dynamic buffer and drawn with the identity matrix. A mesh that does not fit the chunk's
    // maxima, or any mesh when no chunk was granted, is left out.
    virtual bool BeginStaticBatching(const ChannelAssigns& channels, uint32_t channelMask, int maxVertices,
                                     int maxIndices, int topology);
    virtual int StaticBatchMesh(const Matrix4x4f& matrix, const VertexData& vertexData, int firstVertex,
                                int vertexCount, const uint16_t* indices, uint32_t firstIndexByte, int indexCount);
    virtual void EndStaticBatching(int transformType);
    virtual void AddBatchingStats(int triangles, int vertices, int batchedDrawCalls);

    // The most indices one dynamic batch holds, joins included.
    static constexpr int kDynamicBatchIndexLimit = 49152;
    static int GetDynamicBatchIndexLimit() { return kDynamicBatchIndexLimit; }

    // Triangles (or lines, points) drawn by an index count of a topology.
    static int PrimitiveCountFromIndices(int indexCount, int topology);

    // The list of live vertex buffers.
    void LinkVBO(VBO& vbo);
    void UnlinkVBO(VBO& vbo);
    // After a lost context: Recreate on every live buffer in list order, then on the dynamic one.
    void RecreateAllVBOs();
    // A vertex buffer of geometry that never changes, kept by the device for the skybox: made on
    // the first request and filled there by `fill` (false when it could not), then kept until
    // the device goes. Null where the device has no vertex buffers, or the fill failed.
    VBO* GetSkyboxCube(bool (*fill)(VBO& vbo));

    // Render surfaces of render textures; a handle that is not valid means none.
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                         int depth, TextureDimension dim, int format,
                                                         int createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                         TextureDimension dim, int depthFormat,
                                                         int createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargetsImpl(int count, const RenderSurfaceHandle* colorSurfaces,
                                      RenderSurfaceHandle depthSurface, int mipLevel) = 0;
    // targetFlags are packed by the render-texture code; neither device reads them.
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                          int mipLevel, int targetFlags)
    {
        SetRenderTargetsImpl(count, colorSurfaces, depthSurface, mipLevel);
    }
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle surface) = 0;
    virtual void MarkCurrentTargetRestoreExpected() {}
    virtual void MarkSurfaceRestoreExpected(RenderSurfaceHandle surface) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) = 0;
    // Both sizes at most the largest render texture.
    virtual bool IsRenderTargetConfigValid(int width, int height);
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, int flags, int keepMask) = 0;

    // Identifiers start at 1 and are never reused; safe on any thread.
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture) {}
    virtual intptr_t RegisterNativeTexture(intptr_t nativeTexture) const { return nativeTexture; }
    // Makes the texture identifier stand for an existing GL texture.
    virtual void UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture);

    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* srcData, int srcSize,
                                 int width, int height, int format, int mipCount, int uploadFlags,
                                 int skipMipLevels, int lightmapFormat, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, int srcSize, int mipLevel, int x,
                                        int y, int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* srcData, int srcSize, int faceDataSize,
                                   int size, int format, int mipCount, int uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* srcData, int srcSize, int width, int height,
                                 int depth, int format, int mipCount, int uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;

    // When false the player loop resets the statistics at the start of each frame.
    virtual bool ResetsStatsAtFrameEnd() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }
    virtual void FinishRendering() = 0;
    virtual int InsertCPUFence() { return 0; }
    virtual int GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(int fence) {}

    // Immediate mode: vertices given one at a time between ImmediateBegin and ImmediateEnd.
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;

    // Reads width x height RGBA32 pixels at (x, y) of the current target into out, which
    // holds outSize bytes; false (and nothing read) when it is too small.
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* out, size_t outSize) = 0;
    // Reads a region of the current target into the image at (destX, destY).
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                       int width, int height) = 0;

    // Frame statistics.
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveFrameStats();
    virtual void RestoreFrameStats();
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedFrameStats() const { return m_SavedStats; }
    // The screen figures of both records follow the real surface: the back buffer's full viewport
    // and the memory estimates read them.
    void SetScreenSize(int width, int height);

    // After the GL context was lost and made again: drops every GL object and reloads resources.
    virtual void ReleaseAllResources() = 0;
    virtual int GetDefaultRTFormat() const { return kRTFormatARGB32; }
    virtual int GetDefaultHDRRTFormat() const { return kRTFormatARGBHalf; }
    // The GL texture name of the identifier, or 0.
    virtual intptr_t GetNativeTexturePointer(TextureID texture) { return 0; }
    virtual void IssuePluginEvent(int eventID) {}

    // Compute buffers, random-write targets and compute programs. The OpenGL ES devices have
    // no compute: they accept and ignore these (a program handle of 0).
    virtual void CreateComputeBuffer(int handle, int count, int stride, int type) {}
    virtual void DestroyComputeBuffer(int handle) {}
    virtual void SetComputeBufferData(int handle, const void* data, size_t size) {}
    virtual void GetComputeBufferData(int handle, void* destination, size_t size) {}
    virtual void CopyComputeBufferCount(int sourceHandle, int destinationHandle, int destinationOffset) {}
    virtual int CreateComputeProgram(const uint8_t* code, size_t size) { return 0; }
    virtual void DestroyComputeProgram(int& program) { program = 0; }
    virtual void CreateComputeConstantBuffers(int count, const int* sizes, int* handles) {}
    virtual void DestroyComputeConstantBuffers(int count, int* handles) {}
    // The shader's constant buffers (the data block holds them back to back) and the kernel's
    // bind point of each, -1 for the ones it does not use.
    virtual void SetComputeConstantBuffers(int count, const int* handles, uint32_t dirtyMask, int totalSize,
                                           const uint8_t* data, const int* sizes, const int* offsets,
                                           const int* bindPoints) {}
    // Samplers: bind point in the low 16 bits, sampler in the high 16 bits. Outputs: bit 31 of
    // the bind point word marks a texture (its id in outputTextures) rather than a buffer.
    virtual void SetComputeResources(int textureCount, const int* textureBindPoints, const TextureID* textures,
                                     int samplerCount, const uint32_t* samplers, int inputCount,
                                     const int* inputBindPoints, const int* inputBuffers, int outputCount,
                                     const uint32_t* outputBindPoints, const int* outputBuffers,
                                     const TextureID* outputTextures) {}
    virtual void DispatchComputeProgram(int program, int threadGroupsX, int threadGroupsY, int threadGroupsZ) {}
    // Draws whose vertices the program computes from their index alone; likewise not on OpenGL ES.
    virtual void DrawNullGeometry(int topology, int vertexCount, int instanceCount) {}
    virtual void DrawNullGeometryIndirect(int topology, int bufferHandle, int argumentsOffset) {}
    // Forgets which texture combiners were applied last, so the next pass applies its own; only
    // the fixed-function device keeps them. Unlike InvalidateState it keeps the matrices.
    virtual void InvalidateCachedTextureState() {}

    // Reloads what lives in GL objects: bit 2 textures, bit 1 shaders, bit 0 render textures.
    void ReloadResources(int flags);

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }

    bool IsInsideFrame() const { return m_InsideFrame; }
    // Set while the vertex-lit render loop draws its own items, cleared around anything else:
    // the fixed-function device then skips re-applying texture combiners that have not changed.
    void SetTextureStateReusable() { m_TextureStateReusable = true; }
    void ClearTextureStateReusable() { m_TextureStateReusable = false; }
    bool IsTextureStateReusable() const { return m_TextureStateReusable; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    int GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    // 0 no depth buffer, 1 16-bit, 2 deeper.
    int GetFramebufferDepthFormat() const { return m_FramebufferDepthFormat; }

protected:
    // Run by the base constructor and again by each device constructor.
    void CommonReset();

    struct DynamicBatchState
    {
        ChannelAssigns channels;
        uint16_t* indices = nullptr; // kDynamicBatchIndexLimit, allocated on first use
        int indexCount = 0;
        int vertexCount = 0;
        int meshCount = 0;
        int topology = 0;
        uint32_t minVertex = 0xFFFFFFFF;
        uint32_t maxVertex = 0; // highest end vertex
        int64_t startTicks = 0;
        bool inBatch = false;
    };

    struct StaticBatchState
    {
        ChannelAssigns channels;
        uint32_t channelMask = 0;
        int maxVertices = 0;
        int maxIndices = 0;
        int indexCount = 0;
        int vertexCount = 0;
        int meshCount = 0;
        int topology = 0;
        int stride = 0;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
        int64_t startTicks = 0;
        bool chunkObtained = false;
    };

    // Counts a batch that was drawn, from its start time on.
    void CountBatch(int64_t startTicks, int meshCount, int indexCount, int topology, int vertexCount);

    struct SkinningJob
    {
        SkinMeshInfo info;
        VBO* vbo;
    };

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_TextureStateReusable = false;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    int m_Renderer = 0;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesHalfTexelOffset = false;
    int m_MaxBufferedFrames = 1;
    int m_FramebufferDepthFormat = 0;
    VBOListLink m_VBOList; // head of the circular list of live buffers
    DynamicVBO* m_DynamicVBO = nullptr; // made and owned by the device on first request
    // GetSkyboxCube's buffer; a device deletes it with its other buffers (ReleaseSkyboxCube).
    VBO* m_SkyboxCube = nullptr;
    bool m_SkyboxCubeRequested = false;
    void ReleaseSkyboxCube();

    DynamicBatchState m_DynamicBatch;
    StaticBatchState m_StaticBatch;
    // Reserved by BeginSkinning and never grown while jobs read their entries.
    DynamicArray<SkinningJob> m_SkinningJobs;
    int m_SkinningGroup = -1;
};

// The tick clock of the draw and batching times in the frame statistics (nanoseconds).
int64_t GetGfxDeviceTicks();

// The device; callers do not test it for null after start-up.
GfxDevice& GetGfxDevice();
bool IsGfxDeviceCreated();
// Makes the device the global one (engine start-up, tests); null forgets it without deleting.
void SetGfxDevice(GfxDevice* device);
// Destroys the device and forgets it (engine shutdown).
void DestroyGfxDevice();

// Called once by engine start-up: asks the shell about its context (GfxDevicePlatform), makes
// the device for it and stores it. False when no device was made.
bool InitializeGfxDevice();
// Fills the capabilities from the current OpenGL ES 1.1 context, then makes the 1.x device. Null
// (logged) when the 1.1 entry points cannot be had.
GfxDevice* CreateGfxDeviceGLES();
// Version 2 makes the OpenGL ES 2.0 device, version 1 the OpenGL ES 1.x device; any other
// version gives none.
GfxDevice* CreateGfxDeviceForContext(int apiVersion, int screenWidth, int screenHeight);

// How the subsystems whose GPU objects die with a lost context bring them back; filled by
// those subsystems, run by ReloadResources in this order. An empty hook is skipped.
struct GfxResourceReloadHooks
{
    void (*reloadTextures)() = nullptr;        // every texture unloaded and uploaded again
    void (*reloadShaders)() = nullptr;         // every shader reloaded
    void (*releaseRenderTextures)() = nullptr; // back buffer made active, render-texture surfaces released
};
GfxResourceReloadHooks& GetGfxResourceReloadHooks();

// Sets the frame flag for a camera that renders outside the frame, for the guard's lifetime.
class AutoGfxDeviceBeginEndFrame
{
public:
    AutoGfxDeviceBeginEndFrame();
    ~AutoGfxDeviceBeginEndFrame();
    bool GetSuccess() const { return m_Success; }

private:
    bool m_Success = true;
    bool m_Began = false;
};

enum ImmediateShape
{
    kImmediateShapeCube = 0,
    kImmediateShapeDodecahedron = 1,
};
// Draws a cube of half-size size or a dodecahedron around (x, y, z) in immediate mode.
void DrawImmediateShape(GfxDevice& device, float x, float y, float z, float size, int shape);

// Depth format for a depth-buffer bit count: 0 none, 1 16-bit, 2 deeper.
int DepthBufferFormatFromBits(int bits);
// The projection as the GPU needs it; unchanged on devices with OpenGL texture coordinates.
Matrix4x4f GetGPUProjectionMatrix(const GfxDevice& device, const Matrix4x4f& projection, bool renderIntoTexture);
