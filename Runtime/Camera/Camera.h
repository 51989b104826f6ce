#pragma once
// The component that looks at the scene: its view settings, the matrices culling and drawing use
// (cached, recomputed on demand), point conversions, culling and rendering.
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/BitField.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class Light;
class CameraRenderLoop;
class Cubemap;
class IntermediateRenderer;
class Material;
class Shader;
struct Ray;

// Four integers x, y, width, height.
struct RectInt
{
    int x = 0, y = 0, width = 0, height = 0;
};

// x and y to the nearest integer, width and height by truncation of value + 0.5.
RectInt RectfToRectInt(const Rectf& rect);
// Screen point (pixels of rect, z the distance in front) of a world point; false when the point
// cannot be projected (the result is then zero).
bool ProjectPoint(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                  const RectInt& rect, Vector3f& out);
bool UnprojectPoint(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                    const RectInt& rect, Vector3f& out);
// The six normalised planes (left, right, bottom, top, near, far) of a view-projection matrix.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);

// The device state saved around a standalone render; objects are kept by instance ID, so that
// one destroyed meanwhile is not touched by the restore.
struct CameraRenderOldState
{
    void Save();
    void Restore() const;

    int viewport[4] = {};
    int cameraInstanceID = 0;
    int activeTextureInstanceID = 0;
    Matrix4x4f world, view, projection;
};

class Camera : public Behaviour
{
    REGISTER_DERIVED_CLASS(Camera, Behaviour, 20)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum ClearFlags
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4
    };
    enum RenderingPath
    {
        kRenderPathUsePlayerSettings = -1,
        kRenderPathVertex = 0,
        kRenderPathForward = 1,
        kRenderPathPrePass = 2,
    };
    enum RenderFlag
    {
        kRenderFlagStandalone = 1,
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagPrepareImageFilters = 4,
        kRenderFlagDontRestoreRenderState = 8,
        kRenderFlagSetRenderTargetFinal = 16,
    };
    enum DepthTextureModeBits
    {
        kDepthTextureDepth = 1,
        kDepthTextureDepthNormals = 2,
    };

    Camera(MemLabelId label, ObjectCreationMode mode);
    ~Camera() override;
    static void InitializeClass();

    void ResetToDefaults() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;
    void JoinManager() override;
    void LeaveManager() override;
    void TransformChanged();

    // Settings.
    UInt32 GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(UInt32 flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(UInt32 mask) { m_CullingMask.m_Bits = mask; }
    UInt32 GetEventMask() const { return m_EventMask; }
    void SetEventMask(UInt32 mask) { m_EventMask = mask; }
    float GetDepth() const { return m_Depth; }
    // Re-sorts the camera in the render manager when it is registered.
    void SetDepth(float depth);
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float fov);
    float GetNear() const { return m_NearClip; }
    void SetNear(float nearClip);
    float GetFar() const { return m_FarClip; }
    void SetFar(float farClip);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    bool HasImplicitAspect() const { return m_ImplicitAspect; }
    int GetRenderingPathSetting() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kNumLayers]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    bool GetUseOcclusionCulling() const { return m_UseOcclusionCulling; }
    void SetUseOcclusionCulling(bool use) { m_UseOcclusionCulling = use; }
    UInt32 GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(UInt32 mode) { m_DepthTextureMode = mode; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetCubemapFace() const { return m_CurrentTargetFace; }

    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    bool HasImplicitWorldToCamera() const { return m_ImplicitWorldToCameraMatrix; }
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool HasImplicitProjection() const { return m_ImplicitProjectionMatrix; }

    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    void SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* owner);
    // The same with the depth buffer's own render texture, which may be another than the colour's.
    void SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* owner,
                          RenderTexture* depthOwner);
    RenderTexture* GetCurrentTargetTexture() const;
    void SetCurrentTargetTexture(RenderTexture* texture);
    void SetReplacementShader(int shaderInstanceID, const std::string& tag);
    int GetReplacementShaderID() const { return m_ReplacementShader; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    void CopyFrom(const Camera& other);

    // Matrices.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    void CalculateProjectionMatrix(float nearClip, float farClip, Matrix4x4f& out) const;
    // The clip distances in effect (from an explicit matrix when it is a plain one).
    float GetProjectionNear() const;
    float GetProjectionFar() const;

    // Pixel rect on the target; withoutWindowOffset puts an on-screen camera at (0, 0).
    Rectf GetPixelRect(bool withoutWindowOffset = false) const;
    void SetPixelRect(const Rectf& rect);
    static Rectf GetScreenViewportRect(const Camera* camera);
    Vector3f GetCameraPosition() const;
    bool IsValidToRender() const;
    // The path this camera actually uses, and whether HDR is in effect.
    int GetRenderingPath() const;
    bool GetUsesHDR() const;

    // Point conversions (screen points in pixels of the pixel rect without window offset).
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector2f& point) const;
    Ray ViewportPointToRay(const Vector2f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    float GetFarPlaneWorldWidth() const;

    // Culling.
    // Terrains cull themselves in the scripting layer's terrain class, which fills these hooks:
    // the culling pass's layer mask, and the light whose shadow casters are culled (adding its
    // casters to this camera's intermediate renderers).
    using CullTerrainsHook = void (*)(int cullingMask);
    using CullTerrainShadowCastersHook = void (*)(const Light& light);
    static void SetTerrainCullingHooks(CullTerrainsHook cull, CullTerrainShadowCastersHook cullShadowCasters);
    static CullTerrainShadowCastersHook GetCullTerrainShadowCastersHook();
    void Cull();
    void CustomCull(const Camera& parameterSource, bool force, bool useOcclusion);
    void CalculateCullingParameters(CullingParameters& parameters, bool useOcclusion) const;
    void CalculateCullingPlanes(const Matrix4x4f& worldToClip, float farClip, Plane planes[6], float& baseFarDistance,
                                bool exactNearFar) const;
    VisibleNodes& GetVisibleNodes() { return m_VisibleNodes; }
    std::vector<IntermediateRenderer*>& GetIntermediateRenderers() { return m_IntermediateRenderers; }

    // Rendering.
    void Render(int flags, int replacementShaderID = 0, const std::string& replacementTag = std::string());
    // Whether a render of this camera would draw nothing but its clear: it sees no layer, draws
    // to the screen, and its object holds no component besides its transform and itself that a
    // render could call or draw.
    bool RendersOnlyItsClear();
    // Whether this camera's render starts by clearing every buffer of the screen over all of
    // other's pixel rect.
    bool ClearsScreenOver(const Camera& other) const;
    // The part of a render that a skipped one still does: the velocity follows the position.
    void TrackVelocity();
    void StandaloneRender(int flags, int replacementShaderID = 0, const std::string& replacementTag = std::string());
    // The six views around the camera's position (faces in faceMask), straight into a cube render
    // texture or face by face through a temporary texture into a cube texture; false when nothing
    // was rendered. The camera's settings are back as they were afterwards.
    bool RenderToCubemap(RenderTexture* target, int faceMask);
    bool RenderToCubemapTexture(Cubemap* target, int faceMask);
    void SetupRender(int flags);
    void SetupCurrent();
    void SetCameraShaderProps();
    Rectf GetRenderRectangle() const;
    bool IsCurrentlyRendering() const { return m_IsRendering; }
    CameraRenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    const CameraRenderLoop& GetRenderLoopConst() const { return *m_RenderLoop; }
    // Buffers whose render texture was released or destroyed since they were set count as none:
    // their surface records are freed.
    bool HasTargetBuffers() const { return m_TargetColorBuffer.IsValid() && TargetBuffersAreLive(); }
    RenderSurfaceHandle GetTargetColorBuffer() const { return m_TargetColorBuffer; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    // The depth textures the depth texture mode asks for, drawn before the scene with the
    // built-in depth shaders and set as "_CameraDepthTexture" and "_CameraDepthNormalsTexture";
    // they go back to the pool at the end of the render.
    void UpdateDepthTextures();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }
    void ReleaseDepthTextures();
    // "Hidden/Camera-DepthTexture" and "Hidden/Camera-DepthNormalTexture"; null when missing or
    // not supported by the device.
    static Shader* GetDepthTextureShader();
    static Shader* GetDepthNormalsTextureShader();
    // The image filters of scripts on the camera's game object (OnRenderImage).
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const Component* behaviour, ImageFilterCallback callback);

    // Clears.
    void Clear();
    void ClearNoSkybox(bool colorOnly);
    void RenderSkybox();
    void ClearWithSkybox(bool clearDepth);
    // The enabled Skybox component's material, else the render settings' (an instance ID; 0: none).
    int GetSkyboxMaterialID() const;

private:
    // The camera settings a cube-map render overrides.
    struct CubemapRenderSettings
    {
        PPtr<RenderTexture> targetTexture;
        float fieldOfView = 60.0f;
        float aspect = 1.0f;
        int renderingPath = kRenderPathUsePlayerSettings;
        bool implicitAspect = true;
        bool implicitWorldToCamera = true;
        Matrix4x4f worldToCamera;
    };
    CubemapRenderSettings ApplyCubemapSettings(RenderTexture* target);
    void RestoreCubemapSettings(const CubemapRenderSettings& saved, const CameraRenderOldState& oldState,
                                bool deviceWasValid);
    void SetCubemapFaceView(int face);
    void DoRender(bool skipMessages, int replacementShaderID, const std::string& replacementTag);
    void RenderDepthTexture(RenderTexture*& slot, int colorFormat, Shader* shader, const ColorRGBAf& clearColor,
                            const char* globalTextureName);
    void SetTargetBuffersImpl(RenderTexture* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                              RenderTexture* owner, RenderTexture* depthOwner);
    // Leaves and rejoins the render manager (when added to it), which files the camera by its
    // target texture and depth; a current camera that draws into a texture stays current.
    void RejoinManagerLists();
    // Whether the render textures the target buffers were taken from still own them; the
    // screen's buffers (no texture) are let go by the platform before it frees them.
    bool TargetBuffersAreLive() const;
    // Forgets target buffers that are no longer live, with an error: the camera draws to the screen.
    void DropStaleTargetBuffers();
    void SetDirtyProjection();
    void CheckHDRSupport() const;

    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    std::unique_ptr<CullResults> m_CullResults;
    std::unique_ptr<CameraRenderLoop> m_RenderLoop;
    PPtr<RenderTexture> m_TargetTexture;
    RenderSurfaceHandle m_TargetColorBuffer;
    RenderSurfaceHandle m_TargetDepthBuffer;
    int m_TargetBuffersOwner = 0;                // RenderTexture instance ID
    int m_TargetDepthBufferOwner = 0;            // the depth buffer's RenderTexture instance ID
    int m_CurrentTargetTexture = 0;              // RenderTexture instance ID
    int m_ReplacementShader = 0;                 // Shader instance ID
    std::string m_ReplacementTag;
    VisibleNodes m_VisibleNodes;
    std::vector<IntermediateRenderer*> m_IntermediateRenderers;
    RenderTexture* m_DepthTexture = nullptr;         // pool textures, for one render
    RenderTexture* m_DepthNormalsTexture = nullptr;

    UInt32 m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor{0.192157f, 0.301961f, 0.474510f, 0.019608f};
    Rectf m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    BitField m_CullingMask;
    UInt32 m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity = Vector3f(0, 0, 0);
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    float m_OrthographicSize = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int m_RenderingPath = kRenderPathUsePlayerSettings;
    float m_LayerCullDistances[kNumLayers] = {};
    float m_Aspect = 1.0f;
    int m_TransparencySortMode = 0;
    int m_CurrentTargetFace = -1;
    UInt32 m_DepthTextureMode = 0;
    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_UseOcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    mutable bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_ClearStencilAfterLightingPass = false;
};

// Sets the device's scissor to rect, clears with flags (1 colour, 2 depth, 4 stencil) and
// removes the scissor.
void ClearWithRect(int flags, const Rectf& rect, const ColorRGBAf& color);
// Flips an integer rectangle into the device's vertical orientation when drawing to the screen.
RectInt FlipRectForDevice(const RectInt& rect);
void SetGLViewport(const Rectf& rect);
void SetCameraClipPlanes();

// The player loop's rendering step: renderers brought up to date, off-screen and on-screen cameras
// rendered, this frame's immediate draws emptied.
void RenderCameras();

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 2048);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 2048);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 2048);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_HDR, "m_HDR");
}
