/*
 * Turns the engine's GfxDevice requests into fixed-function GL calls, keeping two layers of memory
 * to avoid repeats: m_State holds single GL values, and the m_Current pointers hold whole state
 * objects and render targets. State descriptors become objects kept in maps, so later changes can
 * be recognised by pointer. Render targets are plain structs behind opaque handles, and those made
 * for rendering share one framebuffer object whose attachments are swapped. InitGLESCaps has to
 * run before surfaces are created or targets set, because those paths consult gGraphicsCaps before
 * they touch the framebuffer entry points.
 */
#pragma once
// The graphics device on OpenGL ES 1.1: fixed-function passes map one to one onto 1.1 calls;
// programs, cube maps, volume textures and the like are refused or ignored. Every GL state it
// sets is mirrored in DeviceStateGLES, so a request that would change nothing costs no GL call.
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLESStateSetters.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles11/GLES11Functions.h"
#include "Runtime/Math/Matrix4x4.h"

struct TextureStage;
class DynamicGLESVBO;

using TextureCombinersGLES = TextureCombinersGL;

struct DeviceBlendStateGLES : DeviceBlendState
{
    // GL_ALWAYS passes every fragment, so an object whose alpha function was not filled in
    // discards nothing.
    GLenum alphaFunc = GL_ALWAYS;
};

struct DeviceDepthStateGLES : DeviceDepthState
{
    // As with the alpha function, the starting value rejects nothing.
    GLenum depthFunc = GL_ALWAYS;
};

// OpenGL ES 1.1 has one-sided stencil: the back face's settings are kept, never sent.
using DeviceStencilStateGLES = DeviceStencilStateGL;

// One vertex of immediate mode as it is drawn (92 bytes).
struct ImmediateVertexGLES
{
    float vertex[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[8][2];
};
// 12 + 12 + 4 + 64 bytes with no padding. A new field or a different type stops the build here
// instead of silently shifting the layout that the draw relies on.
static_assert(sizeof(ImmediateVertexGLES) == 92);

// Render surfaces of the device; the texture behind one is an engine texture identifier.
struct RenderSurfaceGLES
{
    // Zero means no texture stands behind the surface; the attach code then turns to renderBuffer.
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    // Tells which derived struct this is. The structs have no virtual destructor, so
    // DestroyRenderSurface must read this flag to delete through the right type; a wrong value
    // would be undefined behaviour.
    bool isColor = true;
    // Zero means no renderbuffer. For a depth surface that value is still passed to GL, where it
    // clears the attachment point.
    GLuint renderBuffer = 0;
};

struct RenderColorSurfaceGLES : RenderSurfaceGLES
{
    int format = kRTFormatARGB32;
    TextureDimension dim = kTexDim2D;
    // Creation flags. With kSurfaceCreateMipmap set, the mip chain is rebuilt whenever
    // ApplyRenderTargets moves on from this surface.
    int flags = 0;
};

struct RenderDepthSurfaceGLES : RenderSurfaceGLES
{
    // Decides the storage of a renderbuffer only; a depth surface with a texture does not look at
    // it.
    int depthFormat = kDepthFormatNone;
};

class GfxDeviceGLES : public GfxDevice
{
public:
    // Sizes the mirror in DeviceStateGLES. InitGLESCaps clamps the reported unit count to 8 as
    // well, so the two numbers, and the 8 texture coordinate sets of ImmediateVertexGLES, have to
    // change together.
    static constexpr int kMaxTextureUnits = 8;
    // InitGLESCaps reports the same 8 as a separate literal; if that one grew alone, a light index
    // could run past the lights array.
    static constexpr int kMaxLights = 8;
    // An immediate batch holds at most this many vertices: a multiple of 3 and of 4.
    static constexpr int kImmediateBatchVertices = 252;
    // A full batch of 252 vertices is 63 quads, so a table for 256 quads covers it. The last quad
    // ends at vertex 1023, which fits a 16-bit index.
    static constexpr int kImmediateQuads = 256;

    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void Clear(int flags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override {}
    bool GetInvertProjectionMatrix() const override { return false; }

    DeviceBlendState* CreateBlendState(const BlendState& state) override;
    DeviceDepthState* CreateDepthState(const DepthState& state) override;
    DeviceStencilState* CreateStencilState(const StencilState& state) override;
    DeviceRasterState* CreateRasterState(const RasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool wire) override {}
    bool GetWireframe() const override { return false; }
    void SetNormalizationBackface(int mode, bool backface) override;

    void SetWorldMatrix(const float matrix[16]) override;
    // The pointer leads into the device's own matrix and is not a snapshot, so it must not outlive
    // the device.
    const float* GetWorldMatrix() const override { return m_WorldMatrix.GetPtr(); }
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetMatrix(float outMatrix[16]) override;
    const float* GetViewMatrix() const override { return m_ViewMatrix.GetPtr(); }
    // Returned by reference: a caller that means to restore the projection later has to copy the
    // matrix, not hold the reference.
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }

    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void SetAmbient(const float color[4]) override;
    void DisableLights(int firstLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    void SetShaders(SubProgram* const programs[kShaderSlotCount], const PropertySheet* sheet) override;
    bool IsShaderActive() const override { return false; }
    void SetMaterialProperties(const MaterialPropertyBlock& block) override {}
    bool BeforeDrawCall(bool immediateMode) override;

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    // The mirror has three values. The starting -1, meaning unknown, is answered as not enabled,
    // which a plain test for non-zero would get wrong.
    bool IsScissorEnabled() const override { return m_State.scissor == 1; }
    void GetScissorRect(int values[4]) const override;

    TextureCombiners* CreateTextureCombiners(int count, const TextureStage* stages, const PropertySheet* sheet,
                                             bool primaryColorVaries, bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const PropertySheet* sheet) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                    float bias) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, int filter, int wrap, int anisoLevel,
                          bool hasMipMap, int colorSpace) override;
    void SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                             const float matrix[16]) override;
    void DeleteTexture(TextureID texture) override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    // One mask answers for all units together, so the caller needs no loop over them.
    bool IsPositionRequiredForTexGenAny() const override { return m_State.texGenPositionMask != 0; }
    bool IsNormalRequiredForTexGenAny() const override { return m_State.texGenNormalMask != 0; }
    // The GL texture of the identifier, made when it has none yet.
    GLuint GetOrCreateGLTextureName(TextureID texture);
    // Forgets the combiners and sheet applied last, so the next SetTextureCombiners applies.
    void InvalidateCachedTextureState() override { m_AppliedCombiners = nullptr, m_AppliedSheet = nullptr; }

    VBO* CreateVBO() override;
    DynamicVBO* GetDynamicVBO() override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                                 TextureDimension dim, int format, int createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                 TextureDimension dim, int depthFormat, int createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargetsImpl(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                              int mipLevel) override;
    // There is nothing to resolve: InitGLESCaps reports no multisampling, and surface creation
    // ignores the sample count.
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override {}
    void DiscardContents(RenderSurfaceHandle surface) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) override;
    // Flags stay as they were given at creation, so whether a target rebuilds its mips is settled
    // then.
    void SetSurfaceFlags(RenderSurfaceHandle surface, int flags, int keepMask) override {}
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override { return GetDefaultRTFormat(); }

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* srcData, int srcSize,
                         int width, int height, int format, int mipCount, int uploadFlags, int skipMipLevels,
                         int lightmapFormat, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, int srcSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* srcData, int srcSize, int faceDataSize, int size,
                           int format, int mipCount, int uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* srcData, int srcSize, int width, int height, int depth,
                         int format, int mipCount, int uploadFlags) override;

    bool ResetsStatsAtFrameEnd() const override { return true; }
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override { gGLES.glFinish(); }

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;
    // Unbinds the vertex array object and disables every client array.
    void DisableAllVertexArrays();

    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* out, size_t outSize) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;

    void ReleaseAllResources() override;

    // The client arrays enabled outside any vertex array object, one bit per vertex input.
    uint32_t GetEnabledArrays() const { return m_State.enabledArrays; }
    // Changes the mirror alone and makes no GL call. Code that enables or disables client arrays
    // itself reports the result here, otherwise later comparisons work from a stale mask.
    void SetEnabledArrays(uint32_t mask) { m_State.enabledArrays = mask; }
    int GetTextureUnitCount() const;
    // The number of render-target changes counted.
    int GetRenderTargetChanges() const { return m_Stats.counters.renderTargetChanges; }

    // The destructor is virtual, so deleting through a GfxDevice pointer still reaches the
    // operator delete below, and memory goes back by the same route it came.
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // The main display's buffers as surfaces, for the platform layer; no GL objects are made.
    static RenderColorSurfaceGLES* WrapColorSurfaceGLES(RenderColorSurfaceGLES* existing, TextureID texture,
                                                        GLuint renderBuffer, int width, int height, bool is32Bit);
    static RenderDepthSurfaceGLES* WrapDepthSurfaceGLES(RenderDepthSurfaceGLES* existing, TextureID texture,
                                                        GLuint renderBuffer, int width, int height, bool is24Bit);
    // Frees the struct only. The renderbuffer and texture it names are left alone, unlike in
    // DestroyRenderSurface, which deletes both.
    static void FreeWrappedColorSurfaceGLES(RenderColorSurfaceGLES* surface) { delete surface; }
    static void FreeWrappedDepthSurfaceGLES(RenderDepthSurfaceGLES* surface) { delete surface; }

    // The format sent to GL for a texture format; the flags say whether it goes compressed and
    // whether it must be decompressed first.
    static int GetUploadFormat(int format, bool& uploadCompressed, bool& decompress);

private:
    // What one texture unit was last given. The odd starting values, such as an all-ones texture
    // name and a bias of a million, are ones no ordinary request uses, so the first real request
    // differs and is sent.
    struct TextureUnitState
    {
        GLuint texID = static_cast<GLuint>(-1);
        int colorCombiner = -1;
        int alphaCombiner = -1;
        int texGen = -1;
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float bias = 1000000.0f;
        bool identityMatrix = true;
        bool glIdentity = false;
        bool enabled = false;
        bool needsPositions = false;
        bool needsNormals = false;
    };

    // The light's enable flag is an int so that -1 can stand for unknown next to 0 and 1; the
    // other two start outside their valid ranges for the same reason.
    struct LightState
    {
        int enabled = -1;
        float quadAtten = -1.0f;
        float spotAngle = -1000.0f;
    };

    // The last values known to be in GL. Switches are ints so that they can start at -1: a first
    // request to turn culling off compares 0 with -1 and is sent. Had the field started at 0, a
    // context that came with culling on would keep it on. A new field needs a starting value that
    // no request can equal, unless GL's own initial value is certain.
    struct DeviceStateGLES
    {
        int depthFunc = -1;
        int depthWrite = -1;
        int blending = -1;
        int srcBlend = -1, destBlend = -1, srcBlendAlpha = -1, destBlendAlpha = -1;
        int alphaFunc = -1;
        float alphaValue = -1.0f;
        int culling = -1;
        bool normalizationBackface = false;
        bool userBackface = false;
        int normalization = -1;
        int scissor = -1;
        int lighting = -1;
        // Colour components normally lie in 0 to 1, so -1 in each of them matches no real colour.
        float matDiffuse[4] = {-1, -1, -1, -1};
        float matAmbient[4] = {-1, -1, -1, -1};
        float matSpecular[4] = {-1, -1, -1, -1};
        float matEmissive[4] = {-1, -1, -1, -1};
        float ambient[4] = {-1, -1, -1, -1};
        float matShininess = -1.0f;
        int colorMaterial = -1;
        float offsetFactor = -1000.0f;
        float offsetUnits = -1000.0f;
        int colorWriteMask = -1;
        float color[4] = {-1, -1, -1, -1};
        TextureUnitState textures[kMaxTextureUnits];
        int activeTextureUnit = -1;
        // Non-zero as soon as one unit's texture coordinate generation needs positions; the mask
        // after it does the same for normals.
        uint32_t texGenPositionMask = 0;
        uint32_t texGenNormalMask = 0;
        LightState lights[kMaxLights];
        int viewport[4] = {0, 0, 0, 0};
        int scissorRect[4] = {0, 0, 0, 0};
        // Zero is a true value here and not a marker for unknown: a new context starts with its
        // client arrays disabled.
        uint32_t enabledArrays = 0;
    };

    struct ImmediateModeGLES
    {
        std::vector<ImmediateVertexGLES> vertices;
        // Zero-filled at the start, so an attribute nobody sets is drawn as zero, colour bytes
        // included.
        ImmediateVertexGLES current = {};
        GfxPrimitiveType mode = kPrimitiveTriangles;
        // GL ES has no quad primitive, so each quad takes six indices for two triangles: 1536
        // entries in all. There is no initialiser here, so the table has to be filled before the
        // first quads are drawn.
        uint16_t quadIndices[kImmediateQuads * 6];
    };

    // Byte-wise ordering of descriptors: equal bytes make one object.
    template <typename T>
    struct BytewiseLess
    {
        // Bytes include padding, so descriptors with equal fields but different padding become two
        // keys. That costs a spare entry, not a wrong state. The order means nothing beyond being
        // consistent.
        bool operator()(const T& a, const T& b) const;
    };

    void ApplyFrontFace();
    // GL applies texture binds and texture environment calls to the active unit, so the unit has
    // to be selected before them.
    void ActivateTextureUnit(int unit);
    void UpdateTexGenMasks(int unit);
    void ApplyCombinerWords(int unit, uint32_t colorWord, uint32_t alphaWord);
    void DisableUnitsFrom(int first);
    bool ColorWritesAllowed() const;
    void DrawImmediateBatch();
    // Render surfaces.
    void EnsureDefaultFramebuffer();
    void BindDefaultFramebuffer();
    void ApplyRenderTargets(RenderColorSurfaceGLES* color, RenderDepthSurfaceGLES* depth, int mipLevel);
    int GetCurrentRenderFormat() const;

    DeviceStateGLES m_State;
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ViewMatrix;
    Matrix4x4f m_ProjectionMatrix;
    ImmediateModeGLES* m_Imm = nullptr;

    // Kept for comparison by address, not owned. They have to be cleared when the object goes
    // away, because a new one may be allocated at the same address and would pass for already
    // applied.
    const TextureCombiners* m_AppliedCombiners = nullptr;
    const PropertySheet* m_AppliedSheet = nullptr;
    // Textures bound by SetTexture so far, and how many were when the combiners above were
    // applied: a bind since (an upload binds to unit 0) leaves their textures no longer in place.
    uint64_t m_TextureBinds = 0;
    // If this is 12 and an upload has since raised m_TextureBinds to 13, the same combiners must
    // be applied again although their pointer has not changed.
    uint64_t m_TextureBindsWhenApplied = 0;

    // std::map does not move its entries on insertion, so a pointer to a state object in it stays
    // valid until that entry is erased or the map is cleared.
    std::map<BlendState, DeviceBlendStateGLES, BytewiseLess<BlendState>> m_CachedBlendStates;
    std::map<DepthState, DeviceDepthStateGLES, BytewiseLess<DepthState>> m_CachedDepthStates;
    std::map<StencilState, DeviceStencilStateGLES, BytewiseLess<StencilState>> m_CachedStencilStates;
    std::map<RasterState, DeviceRasterState, BytewiseLess<RasterState>> m_CachedRasterStates;
    // Null means that what GL holds is not known to match any object, so the next state has to be
    // applied in full. ApplyRenderTargets resets this one for that purpose.
    const DeviceBlendStateGLES* m_CurrentBlendState = nullptr;
    const DeviceDepthStateGLES* m_CurrentDepthState = nullptr;
    const DeviceStencilStateGLES* m_CurrentStencilState = nullptr;
    const DeviceRasterState* m_CurrentRasterState = nullptr;
    // Stencil references are not negative, so -1 matches none of them.
    int m_CurrentStencilRef = -1;

    GLuint m_Framebuffer = 0;            // the device's framebuffer object, made on first use
    // Zero is a possible answer from GL, so "not read yet" needs -1 and the type is signed.
    GLint m_DefaultFramebuffer = -1;     // read from GL the first time it is needed
    // Neither surface is owned here. Both null stands for the main display, and
    // DestroyRenderSurface resets them before it frees a surface that is current.
    RenderColorSurfaceGLES* m_CurrentColor = nullptr;
    RenderDepthSurfaceGLES* m_CurrentDepth = nullptr;
    // Part of the test for an unchanged target, so another level of the same surfaces counts as a
    // change.
    int m_CurrentMipLevel = 0;
};

// The capabilities of the 1.x device; the entry-point table must be loaded.
void InitGLESCaps();
// Video memory estimate: physical memory raised to a power of two, a quarter of it.
float EstimateVideoMemoryMB(int physicalMemoryMB);
