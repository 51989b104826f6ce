#pragma once
// The graphics device on OpenGL ES 2.0. Every GL state it sets is mirrored here, so a request
// that would change nothing costs no GL call; InvalidateState forgets the mirror whenever GL
// may have changed behind the device.
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLESStateSetters.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class FixedFunctionProgramGLES20;
class GlslGpuProgramGLES20;
struct TextureStage;

using TextureCombinersGLES20 = TextureCombinersGL;
class UniformCacheGLES20;

struct DeviceDepthStateGLES20 : DeviceDepthState
{
    GLenum depthFunc = GL_NEVER;
};

using DeviceStencilStateGLES20 = DeviceStencilStateGL;

// One vertex of immediate mode as it is streamed to GL (124 bytes).
struct ImmediateVertexGLES20
{
    float vertex[3];
    float normal[3];
    uint32_t color; // r in the lowest byte, then g, b, a
    float texCoords[8][3];
};

class GfxDeviceGLES20 : public GfxDevice
{
public:
    static constexpr int kMaxTextureUnits = 8;
    static constexpr int kMaxLights = 4;
    // Immediate mode flushes its batch once it holds this many vertices and a whole number of
    // primitives.
    static constexpr int kImmediateFlushVertexCount = 2044;
    static constexpr int kQuadIndexQuads = 2048;

    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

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
    const float* GetWorldMatrix() const override { return m_WorldMatrix.GetPtr(); }
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetMatrix(float outMatrix[16]) override;
    const float* GetViewMatrix() const override;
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
    bool IsShaderActive() const override { return m_BoundGLSL != nullptr; }
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    bool BeforeDrawCall(bool immediateMode) override;
    // A deleted program is no longer the one in use.
    void ForgetGLProgram(GLuint program);
    // A GLSL program going away is no longer the bound pass's program.
    void ForgetGLSLProgram(const GlslGpuProgramGLES20* program);
    // The key of the current fixed-function state, as the next draw without a GLSL program sees it.
    FixedFunctionStateGLES20 BuildFixedFunctionState() const;
    // Deletes the generated shaders and programs and empties their caches.
    // After a lost context the names are only forgotten: the new context may have given them out again.
    void ReleaseFixedFunctionPrograms(bool contextLost = false);
    // Counts the GL contexts the device has drawn with (one more at each ReleaseAllResources).
    unsigned GetContextGeneration() const { return m_ContextGeneration; }
    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    bool IsPositionRequiredForTexGenAny() const override;
    bool IsNormalRequiredForTexGenAny() const override;

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissor == 1; }
    void GetScissorRect(int values[4]) const override;

    // Null when the stages with position, colour and normal need more attributes than GL has.
    TextureCombiners* CreateTextureCombiners(int count, const TextureStage* stages, const PropertySheet* sheet,
                                             bool primaryColorVaries, bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const PropertySheet* sheet) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                    float bias) override;
    // The handle itself when it names a GL texture, else 0.
    intptr_t RegisterNativeTexture(intptr_t nativeTexture) const override;
    void SetTextureParams(TextureID texture, TextureDimension dim, int filter, int wrap, int anisoLevel,
                          bool hasMipMap, int colorSpace) override;
    void SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                             const float matrix[16]) override;
    void DeleteTexture(TextureID texture) override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    // The GL texture of the identifier, made when it has none yet.
    GLuint GetOrCreateGLTexture(TextureID texture);
    // Binds the texture on unit 0 and makes unit 0 the active one, for the uploads, parameters,
    // copies and mipmaps that GL applies to the active unit's texture.
    void BindTextureForEditing(TextureID texture, TextureDimension dim);

    RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                                 TextureDimension dim, int format, int createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                 TextureDimension dim, int depthFormat, int createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargetsImpl(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                              int mipLevel) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height) override;
    void SetSurfaceFlags(RenderSurfaceHandle surface, int flags, int keepMask) override {}
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;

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
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;

    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* out, size_t outSize) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;

    void ReleaseAllResources() override;

    // Set by the vertex buffers before each draw.
    void SetHasVertexColor(bool hasColor) { m_State.vertexColorPresent = hasColor; }
    // The attribute arrays enabled in the bound vertex array, one bit per location; GL is
    // called only for a change. A new or rebound vertex array object brings its own record.
    uint32_t GetEnabledVertexAttribs() const { return m_State.enabledVertexAttribs; }
    void SetEnabledVertexAttribsRecord(uint32_t mask) { m_State.enabledVertexAttribs = mask; }
    void SetVertexAttribEnabled(int location, bool enabled);
    VBO* CreateVBO() override;
    DynamicVBO* GetDynamicVBO() override;
    // glUseProgram only when the program differs from the one in use.
    void UseGLProgram(GLuint program);
    // For the shell, before it draws its own content.
    void DisableDepthTest();
    // Reads the depth bits of the bound framebuffer into the framebuffer depth format.
    void QueryFramebufferDepthFormat();
    // The auxiliary framebuffers (0 or 1), made on first use.
    GLuint GetAuxFramebuffer(int index);
    // Forgets the current blend object, so the next SetBlendState applies fully.
    void ForgetBlendState() { m_CurrentBlendState = nullptr; }

    RenderSurfacesGLES20& GetRenderSurfaces() { return m_Surfaces; }

    // Keys of GPU memory in the memory manager's record of outside allocations.
    static void* ExternalTextureKey(TextureID texture);
    static void* ExternalBufferKey(GLuint buffer);

    static void* operator new(size_t size);
    static void operator delete(void* p);

private:
    struct TextureUnitState
    {
        GLuint texID = static_cast<GLuint>(-1);
        TextureDimension dimension = kTexDimNone;
        int colorCombiner = -1;
        int alphaCombiner = -1;
        float envColor[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        int texGen = -1;
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float bias = 1000000.0f;
        bool identityMatrix = true;
        bool projected = false;
        bool needsPositions = false;
        bool needsNormals = false;
    };

    // The GL state mirror; the values InvalidateState gives make the next request reach GL.
    struct DeviceState
    {
        int depthFunc = -1;
        int depthWrite = -1;
        int blending = -1;
        int srcBlend = -1, destBlend = -1, srcBlendAlpha = -1, destBlendAlpha = -1;
        int blendOp = -1, blendOpAlpha = -1;
        int alphaFunc = -1;
        float alphaValue = -1.0f;
        int culling = -1;
        bool normalizationBackface = false;
        bool userBackface = false;
        int normalization = -1;
        int scissor = -1;
        float offsetFactor = -1000.0f;
        float offsetUnits = -1000.0f;
        int colorWriteMask = -1;
        TextureUnitState textures[kMaxTextureUnits];
        // Units whose coordinate generation reads vertex positions / normals.
        uint32_t texGenPositionMask = 0;
        uint32_t texGenNormalMask = 0;
        int textureUnitsInUse = 0;
        int activeTextureUnit = -1;
        bool vertexColorPresent = true;
        int viewport[4] = {0, 0, 0, 0};
        int scissorRect[4] = {0, 0, 0, 0};
        int glProgram = -1;
        uint32_t enabledVertexAttribs = 0;
    };

    struct ImmediateMode
    {
        std::vector<ImmediateVertexGLES20> vertices;
        ImmediateVertexGLES20 current = {};
        GfxPrimitiveType mode = kPrimitiveTriangles;
        alignas(16) uint16_t quadIndices[kQuadIndexQuads * 6];
        GLuint quadIndexBuffer = 0;
        GLuint vertexBuffer = 0; // the stream the vertices are copied into
    };

    void ApplyFrontFace();
    // The unit's bits in the coordinate-generation masks follow its needs flags.
    void UpdateTexGenMasks(int unit);
    // Draws then run a GLSL program rather than a generated fixed-function one.
    bool IsGLSLProgramBound() const { return m_BoundGLSL != nullptr; }
    void UpdateWorldViewMatrix();
    void UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices, UniformCacheGLES20& cache);
    // glstate_matrix_textureN of a draw, from the unit's matrix and coordinate generation.
    Matrix4x4f TextureMatrixForDraw(int unit) const;
    // The generated program of a key, made (with its shaders, when their caches lack them) on
    // first use.
    FixedFunctionProgramGLES20& GetFixedFunctionProgram(const FixedFunctionStateGLES20& key);

    // Fixed-function settings, shader input at each draw.
    struct FixedFunctionSettings
    {
        Matrix4x4f worldView;
        uint32_t matrixDirty = 3; // bit 0 world, bit 1 view, bit 2 projection changed
        bool lighting = false;
        bool separateSpecular = false;
        int colorMaterial = 0;
        float ambient[4] = {0, 0, 0, 1};
        float diffuse[4] = {0, 0, 0, 1};
        float specular[4] = {0, 0, 0, 1};
        float emissive[4] = {0, 0, 0, 1};
        float shininess = 0.0f;
        float lightModelAmbient[4] = {0, 0, 0, 0};
        float color[4] = {1, 1, 1, 1};
        int lightTypes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        int lightCount = 0;
    };
    void ResetImmediateMode();
    // Drops the immediate-mode buffers of a lost context without deleting them.
    void ForgetImmediateBuffers();
    void DisableVertexAttribArrays();
    void EnableVertexAttribArray(int index);
    bool CurrentTargetHasColor() const { return m_Surfaces.CurrentTargetHasColor(); }

    DeviceState m_State;
    FixedFunctionSettings m_FF;
    Matrix4x4f m_ProjectionMatrix;
    GlslGpuProgramGLES20* m_BoundGLSL = nullptr;
    const PropertySheet* m_BoundSheet = nullptr;
    MaterialPropertyBlock m_MaterialProperties;
    Matrix4x4f m_WorldMatrix;
    ImmediateMode m_Imm;
    RenderSurfacesGLES20 m_Surfaces;
    GLuint m_AuxFramebuffers[2] = {0, 0};
    unsigned m_ContextGeneration = 0;
    bool m_ForgetTextureNames = false;  // while reloading after a lost context

    // Generated shaders and programs; a key that failed keeps its 0 shader or program.
    std::map<FixedFunctionStateGLES20, GLuint, VertexShaderKeyLess> m_FFVertexShaders;
    std::map<FixedFunctionStateGLES20, GLuint, FragmentShaderKeyLess> m_FFFragmentShaders;
    std::map<FixedFunctionStateGLES20, FixedFunctionProgramGLES20*, ProgramKeyLess> m_FFPrograms;

    std::map<BlendState, DeviceBlendState> m_CachedBlendStates;
    std::map<DepthState, DeviceDepthStateGLES20> m_CachedDepthStates;
    std::map<StencilState, DeviceStencilStateGLES20> m_CachedStencilStates;
    std::map<RasterState, DeviceRasterState> m_CachedRasterStates;
    const DeviceBlendState* m_CurrentBlendState = nullptr;
    const DeviceDepthStateGLES20* m_CurrentDepthState = nullptr;
    const DeviceStencilStateGLES20* m_CurrentStencilState = nullptr;
    const DeviceRasterState* m_CurrentRasterState = nullptr;
    int m_CurrentStencilRef = -1;
    // The depth surface whose depth was last cleared to the far plane, wholly or in the scissor
    // rectangle kept (x, y, width, height), while no draw since may have written depth (null
    // otherwise; the display's is the null surface, so the flag). A draw that tests less-or-equal
    // or always, without writing, and whose fragments all lie in the cleared part then passes
    // everywhere: the test is left out, which lets a software rasterizer skip the depth reads.
    bool m_DepthHoldsClear = false;
    bool m_DepthHoldsWholeClear = false;
    int m_DepthClearRect[4] = {0, 0, 0, 0};
    const RenderDepthSurfaceGLES20* m_ClearedDepthSurface = nullptr;
    // A clear of depth or stencil alone, held back until something may read or write them (a draw,
    // or leaving the target): a camera over the scene clears the depth for draws that all leave the
    // test out, and on a software rasterizer that clear costs as much as a large draw. It is made
    // with the scissor and stencil write mask of its own moment.
    struct HeldClear
    {
        bool held = false;
        int flags = 0;
        float depth = 1.0f;
        int stencil = 0;
        int stencilWriteMask = 0;
        int scissor = 0;
        int scissorRect[4] = {0, 0, 0, 0};
    };
    HeldClear m_HeldClear;
    // Whether a clear asked with these flags may be held: depth or stencil alone.
    static bool MayHoldClear(int flags);
    // Makes the held clear, if any, with its own scissor and mask, and puts the current ones back.
    void MakeHeldClear();
    // The stencil write mask a clear would use: the state's, or GL's own without one.
    int CurrentStencilWriteMask() const;
    // Whether the draw about to be made may read or write what the held clear clears.
    bool DrawMayUseHeldClear() const;
    // Whether every fragment of the draw about to be made passes the state's test without writing.
    bool PassesEverywhere(const DeviceDepthStateGLES20& depth) const;
    // Leaves the depth test out, or puts the current state's back, for the draw about to be made.
    void ApplyDepthTestForDraw();
    // Whether every fragment of the draw about to be made lies where the depth holds its clear.
    bool DrawLiesInClearedDepth() const;
};

// Fills the capabilities from the current GL context, then makes the device.
GfxDevice* CreateGfxDeviceGLES20();
