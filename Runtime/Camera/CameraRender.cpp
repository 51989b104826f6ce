// A culled camera turned into pixels: target, viewport, matrices and built-in parameters, the
// messages around its render loop, the clears and the frame's camera walk.
#include <algorithm>
#include <cmath>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ReplacementShaderRendering.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Camera-to-world from the transform's position and rotation only, so scale never enters it.
// Without a GameObject or transform it is the identity.
Matrix4x4f GetCameraTransformTR(const Camera& camera)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    if (camera.GetGameObjectPtr() == nullptr || camera.GetGameObject().GetTransformPtr() == nullptr)
        return matrix;
    Vector3f position;
    Quaternionf rotation;
    camera.GetGameObject().GetTransformPtr()->GetPositionAndRotation(position, rotation);
    matrix.SetTR(position, rotation);
    return matrix;
}

float ClampDeltaTime(float dt)
{
    return std::clamp(dt, 0.005f, 0.2f);
}

// Gives null for a missing mapper, an unknown name or an unsupported shader alike.
// RenderDepthTexture treats null as nothing to draw.
Shader* FindSupportedShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}
}

Shader* Camera::GetDepthTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthTexture");
}

Shader* Camera::GetDepthNormalsTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthNormalTexture");
}

// Renders the depth textures this camera asks for and decides the soft particle keyword. It draws
// the visible nodes, so the cull has to come first.
void Camera::UpdateDepthTextures()
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // Switched off before anything else, so each early return below leaves it off unless a branch
    // has turned it on for this camera.
    keywords.Disable(kKeywordSoftParticlesOn);
    const bool softParticles = GetQualitySoftParticles();
    const int path = GetRenderingPath();
    if (softParticles && path == kRenderPathPrePass)
        keywords.Enable(kKeywordSoftParticlesOn);
    UInt32 mode = m_DepthTextureMode;
    if (path == kRenderPathPrePass)
    {
        // Deferred lighting has the depth buffer as a texture when the device can sample depth,
        // and always its own normals.
        if (gGraphicsCaps.hasNativeDepthTexture)
            mode &= ~UInt32(kDepthTextureDepth);
        else
            mode |= kDepthTextureDepth;
        // From here on, mode holds only the textures that still have to be drawn by an extra pass,
        // which may be none.
        mode &= ~UInt32(kDepthTextureDepthNormals);
    }
    if (mode == 0)
        return;
    if (!RenderTexture::IsEnabled() || gGraphicsCaps.shaderCaps < 20 ||
        !gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    // Outside the pre-pass path, soft particles need the depth texture, so the keyword waits until
    // the device checks above have passed.
    if (softParticles && (mode & kDepthTextureDepth))
        keywords.Enable(kKeywordSoftParticlesOn);
    if (!IsValidToRender())
        return;
    if (mode & kDepthTextureDepth)
        RenderDepthTexture(m_DepthTexture, kRTFormatDepth, GetDepthTextureShader(), ColorRGBAf(1, 1, 1, 1),
                           "_CameraDepthTexture");
    if (mode & kDepthTextureDepthNormals)
        RenderDepthTexture(m_DepthNormalsTexture, kRTFormatARGB32, GetDepthNormalsTextureShader(),
                           ColorRGBAf(0.5f, 0.5f, 1, 1), "_CameraDepthNormalsTexture");
    // Both OpenGL ES devices need the camera's own target bound again before the scene.
    if (mode & (kDepthTextureDepth | kDepthTextureDepthNormals))
        RenderTexture::SetActive(GetCurrentTargetTexture());
}

// Draws the visible nodes with a replacement shader into a pooled texture and publishes it under a
// global name. The slot owns the texture until ReleaseDepthTextures or the next call for the same
// slot gives it back.
void Camera::RenderDepthTexture(RenderTexture*& slot, int colorFormat, Shader* shader, const ColorRGBAf& clearColor,
                                const char* globalTextureName)
{
    if (shader == nullptr)
        return;
    RenderTexturePool& pool = GetRenderTexturePool();
    if (slot != nullptr)
        pool.ReleaseTempBuffer(slot);
    slot = pool.GetTempBuffer(-1, -1, kDepthFormat16, colorFormat, 0, 1, 1);
    // The former buffer is already back in the pool and the slot is null, so a failed request
    // leaves nothing to release later.
    if (slot == nullptr)
        return;
    RenderTexture::SetActive(slot);
    const float clear[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, clear, 1.0f, 0);
    // Zero flags load the matrices and shader parameters but neither bind a target nor set the
    // viewport, so the slot stays the active texture.
    SetupRender(0);
    RenderNodesWithReplacement(m_VisibleNodes, *shader, "RenderType");
    device.SetNormalizationBackface(0, false);
    if (PropertySheet* globals = GetGlobalProperties())
        globals->SetTexture(FastPropertyName(globalTextureName), slot);
}

// Nulling each slot keeps a texture from going back to the pool twice, and lets this run when no
// depth texture was made.
void Camera::ReleaseDepthTextures()
{
    RenderTexturePool& pool = GetRenderTexturePool();
    for (RenderTexture** slot : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*slot != nullptr)
            pool.ReleaseTempBuffer(*slot);
        *slot = nullptr;
    }
}

// Converts a rectangle measured from the bottom of the window for devices that count from the top.
// The answer depends on the active render texture, so bind the target before calling.
RectInt FlipRectForDevice(const RectInt& rect)
{
    if (!IsGfxDeviceCreated() || RenderTexture::GetActive() != nullptr)
        return rect;
    GfxDevice& device = GetGfxDevice();
    if (device.UsesOpenGLTextureCoords() && !device.GetInvertProjectionMatrix())
        return rect;
    const int screenHeight = int(GetRenderManager().GetWindowRect().height);
    const int a = screenHeight - rect.y - rect.height;
    const int b = screenHeight - rect.y;
    RectInt flipped = rect;
    // In a window 600 high, y = 100 with height 200 gives a = 300 and b = 500, so the result
    // starts at 300 with height 200. With y = 500, a is -100 and b is 100; the start is clamped to
    // 0 and the height shrinks to 100.
    flipped.y = std::max(0, std::min(a, b));
    flipped.height = std::max(a, b) - flipped.y;
    return flipped;
}

void SetGLViewport(const Rectf& rect)
{
    const RectInt viewport = FlipRectForDevice(RectfToRectInt(rect));
    GetGfxDevice().SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

// The scissor confines the clear to the rectangle, as a device clear takes none itself. It is
// switched off again so that later draws are not cut. The time spent is added to the frame's clear
// counter.
void ClearWithRect(int flags, const Rectf& rect, const ColorRGBAf& color)
{
    GfxDevice& device = GetGfxDevice();
    const RectInt scissor = FlipRectForDevice(RectfToRectInt(rect));
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
    const float values[4] = {color.r, color.g, color.b, color.a};
    const int64_t start = GetGfxDeviceTicks();
    device.Clear(flags, values, 1.0f, 0);
    device.GetFrameStats().counters.clearTicks += GetGfxDeviceTicks() - start;
    device.DisableScissor();
}

// Works from the matrices now set on the device, not from a camera. Call it again after changing
// either one, or shaders keep the old planes.
void SetCameraClipPlanes()
{
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f viewProjection = device.GetProjectionMatrix();
    Matrix4x4f view;
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, view.GetPtr());
    // Projection times view gives world to clip, so the extracted planes are in world space.
    viewProjection.MultiplyInPlace(view);
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    static const char* const kNames[6] = {"korva_CameraWorldClipPlanes0", "korva_CameraWorldClipPlanes1",
                                          "korva_CameraWorldClipPlanes2", "korva_CameraWorldClipPlanes3",
                                          "korva_CameraWorldClipPlanes4", "korva_CameraWorldClipPlanes5"};
    for (int i = 0; i < 6; ++i)
        SetBuiltinVector(kNames[i], Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance));
}

// Publishes the per-camera shader values. The device's view and projection must be set beforehand,
// because the clip planes at the end are read back from them.
void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    // Taken from the transform, so these two matrices do not follow a view matrix that was set on
    // the camera separately.
    const Matrix4x4f cameraToWorld = GetCameraTransformTR(*this);
    Matrix4x4f worldToCamera;
    if (!InvertMatrix4x4Affine(cameraToWorld, worldToCamera))
        worldToCamera.SetIdentity();
    const Vector3f position = GetCameraPosition();
    SetBuiltinVector("_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0.0f));
    SetBuiltinMatrix("_WorldToCamera", worldToCamera);
    SetBuiltinMatrix("_CameraToWorld", cameraToWorld);

    const TimeManager& time = GetTimeManager();
    const float t = float(time.GetTimeSinceLevelLoad());
    // At t = 40 this is (2, 40, 80, 120).
    SetBuiltinVector("_Time", Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f));
    SetBuiltinVector("_SinTime", Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetBuiltinVector("_CosTime", Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    const float pi = 3.14159265358979f;
    // Wrapping each multiple below pi keeps the values small however long the level runs. At t = 2
    // the second component is 4 - 3.1416, about 0.858.
    SetBuiltinVector("_PiTime", Vector4f(std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi), std::fmod(4.0f * t, pi)));
    const float dt = ClampDeltaTime(time.GetDeltaTime());
    const float smoothDt = ClampDeltaTime(time.GetSmoothDeltaTime());
    SetBuiltinVector("korva_DeltaTime", Vector4f(dt, 1.0f / dt, smoothDt, 1.0f / smoothDt));

    const float nearClip = GetProjectionNear();
    const float farClip = GetProjectionFar();
    // The sign tells shaders whether the device flips the projection vertically.
    SetBuiltinVector("_ProjectionParams",
                     Vector4f(device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, nearClip, farClip, 1.0f / farClip));
    const Rectf rect = GetPixelRect(true);
    SetBuiltinVector("_ScreenParams", Vector4f(rect.width, rect.height, 1.0f + 1.0f / rect.width, 1.0f + 1.0f / rect.height));
    const float ratio = farClip / nearClip;
    // Turns a depth buffer value z into distance. With near 0.5 and far 100 the vector is (-199,
    // 200, -1.99, 2): 1 / (-1.99z + 2) gives 0.5 at z = 0 and 100 at z = 1, and the first pair
    // gives the same as a fraction of the far distance.
    SetBuiltinVector("_ZBufferParams", Vector4f(1.0f - ratio, ratio, (1.0f - ratio) / farClip, ratio / farClip));
    // Middle grey in the active colour space: 0.5 in gamma, and about 0.214 in linear after the
    // sRGB decoding curve. The fourth component stays 0.5 in both.
    const float grey = GetActiveColorSpace() == kLinearColorSpace ? std::pow((0.5f + 0.055f) / 1.055f, 2.4f) : 0.5f;
    SetBuiltinVector("korva_ColorSpaceGrey", Vector4f(grey, grey, grey, 0.5f));

    // The camera's rotation with y mirrored, for shaders that reflect about the view.
    static const FastPropertyName reflection("_Reflection");
    Matrix4x4f rotation = cameraToWorld;
    // Dropping the translation leaves a matrix that turns directions only.
    rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
    rotation.Scale(Vector3f(1.0f, -1.0f, 1.0f));
    // The global sheet may not exist yet when a camera renders before any shader was made.
    InitializeFacetryGlobals();
    GetGlobalProperties()->SetArray(reflection, 16, rotation.GetPtr());
    SetCameraClipPlanes();
}

// When the current target is a stage texture and not the camera's own target, the whole texture is
// used from its origin; otherwise the camera's pixel rectangle applies.
Rectf Camera::GetRenderRectangle() const
{
    RenderTexture* current = GetCurrentTargetTexture();
    if (current != nullptr && current != GetTargetTexture())
        return Rectf(0, 0, float(current->GetWidth()), float(current->GetHeight()));
    return GetPixelRect();
}

// Chooses the current target and loads matrices and shader parameters. The flags add preparing the
// image filters and binding the target with its viewport; with zero flags the bound target is left
// alone, which RenderDepthTexture and CameraRenderOldState::Restore rely on.
void Camera::SetupRender(int flags)
{
    GfxDevice& device = GetGfxDevice();
    DropStaleTargetBuffers();
    m_UsingHDR = GetUsesHDR();
    const bool intoTexture = RendersOpaqueStageIntoTexture(*this);
    ImageFilters& filters = m_RenderLoop->GetImageFilters();
    if (flags & kRenderFlagPrepareImageFilters)
    {
        RenderTexture* target = GetTargetTexture();
        // Only a camera with its own target texture, outside the pre-pass path, passes on that
        // texture's sample count. Otherwise the filters are prepared with one sample.
        const bool multisample = target != nullptr && gGraphicsCaps.hasMultiSample && GetRenderingPath() != kRenderPathPrePass;
        filters.Prepare(intoTexture, m_UsingHDR, multisample ? std::max(1, target->GetAntiAliasing()) : 1);
    }
    // True when the camera draws straight to the screen: no target of its own, no opaque stage
    // texture, and either multisampling is on or the clear mode is neither skybox nor solid
    // colour. The filters are then not asked for a stage.
    const bool direct = m_TargetTexture.GetInstanceID() == 0 && !m_TargetColorBuffer.IsValid() && !intoTexture &&
                        ((gGraphicsCaps.hasMultiSample && GetQualityAntiAliasing() > 1) ||
                         (m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor));
    RenderTexture* stage = nullptr;
    if (!direct)
        stage = (flags & kRenderFlagSetRenderTargetFinal) ? filters.GetCurrentTarget() : filters.GetOpaqueStageTexture();
    // Without a stage texture the camera's own target is current, and an ID of 0 there stands for
    // the screen.
    m_CurrentTargetTexture = stage != nullptr ? stage->GetInstanceID() : m_TargetTexture.GetInstanceID();
    RenderManager& manager = GetRenderManager();
    const RectInt viewport = RectfToRectInt(GetPixelRect());
    // Written whatever the flags, so the manager's current viewport follows the camera even when
    // nothing is bound.
    int* current = manager.GetCurrentViewPortWriteable();
    current[0] = viewport.x;
    current[1] = viewport.y;
    current[2] = viewport.width;
    current[3] = viewport.height;

    if (flags & kRenderFlagSetRenderTarget)
    {
        RenderTexture* target = RenderTexture::CreateIfNeeded(GetCurrentTargetTexture());
        RectInt deviceViewport = viewport;
        if (target != nullptr)
        {
            // A face is chosen only for cube maps; other textures pass -1.
            const int face = target->GetDimension() == kTexDimCUBE ? m_CurrentTargetFace : -1;
            RenderSurfaceHandle color = target->GetColorSurfaceHandle();
            RenderTexture::SetActiveBuffers(1, &color, target->GetDepthSurfaceHandle(), target, target->GetWidth(),
                                            target->GetHeight(), face, 1);
            deviceViewport = RectfToRectInt(GetRenderRectangle());
        }
        else if (m_TargetColorBuffer.IsValid())
        {
            // Buffers set directly have no texture ID of their own, so the texture that owns them
            // is recorded as the current target.
            RenderTexture* owner = PPtr<RenderTexture>::FromInstanceID(m_TargetBuffersOwner).Get();
            m_CurrentTargetTexture = m_TargetBuffersOwner;
            int width = 0, height = 0;
            device.GetRenderSurfaceSize(m_TargetColorBuffer, &width, &height);
            RenderTexture::SetActiveBuffers(1, &m_TargetColorBuffer, m_TargetDepthBuffer, owner, width, height, -1, 1);
        }
        else
            RenderTexture::SetActive(nullptr);
        // Flipped only now, because FlipRectForDevice looks at the target that was just bound.
        const RectInt flipped = FlipRectForDevice(deviceViewport);
        device.SetViewport(flipped.x, flipped.y, flipped.width, flipped.height);
    }
    // Both matrices go to the device before SetCameraShaderProps, which derives the clip planes
    // from them.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
    SetCameraShaderProps();
}

// Makes this camera current and binds its target without drawing or culling.
void Camera::SetupCurrent()
{
    GetRenderManager().SetCurrentCamera(this);
    SetupRender(kRenderFlagSetRenderTarget | kRenderFlagPrepareImageFilters);
}

// Draws the camera from the visible nodes of the last cull: depth textures, setup, render loop,
// image filters, then the GUI layer. The temporary textures are given back at the end, so they
// last for this one call.
void Camera::Render(int flags, int replacementShaderID, const std::string& replacementTag)
{
    if (!IsValidToRender())
        return;
    // A message handler may ask this camera to render again; the nested call stops here, before it
    // can disturb the state of the outer one.
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the "
                            "camera (Camear.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return;
    }
    m_IsRendering = true;
    // A shader passed in wins over the camera's own replacement and takes its tag along. It also
    // suppresses the pre-render and post-render messages and the GUI layer, which the camera's own
    // replacement shader does not.
    const bool shaderPassed = replacementShaderID != 0;
    const int shader = shaderPassed ? replacementShaderID : m_ReplacementShader;
    const std::string tag = shaderPassed ? replacementTag : m_ReplacementTag;
    SetCullingInProgress(true);

    TrackVelocity();

    GetRenderManager().SetCurrentCamera(this);
    // Comes before SetupRender, because drawing the depth textures changes the bound target, the
    // matrices and the current target ID, which are then set up again for the scene.
    UpdateDepthTextures();
    SetupRender(flags | kRenderFlagPrepareImageFilters);
    DoRender(shaderPassed, shader, tag);

    // A camera disabled during its own loop skips this final stage unless the render is
    // standalone.
    if ((flags & kRenderFlagStandalone) || GetEnabled())
    {
        // Flares and OnRenderObject callbacks are left out when any replacement shader is in use.
        // They run before the image filters, so the filters act on them too.
        if (shader == 0)
        {
            const Behaviour* flareLayer = static_cast<const Behaviour*>(GetGameObject().QueryComponentByClassID(FlareLayer::kClassID));
            if (flareLayer != nullptr && flareLayer->GetEnabled())
                GetFlareManager().RenderFlares();
            GetRenderManager().InvokeOnRenderObject();
        }
        PerformImageFiltersOfLoop(*m_RenderLoop, GetTargetTexture(), false);
    }
    // The stage texture is finished with, so the current target goes back to the camera's own
    // before the GUI layer is drawn.
    m_CurrentTargetTexture = m_TargetTexture.GetInstanceID();
    m_IsRendering = false;
    if (((flags & kRenderFlagStandalone) || GetEnabled()) && !shaderPassed)
        RenderGUILayerOf(*this);

    SetCullingInProgress(false);
    // Intermediate renderers serve one render only. They are cleared after the loop, because the
    // visible nodes it draws may refer to them.
    IntermediateRendererList::Clear(m_IntermediateRenderers, 0);
    m_RenderLoop->ReleaseTemporaryTextures();
    ReleaseDepthTextures();
    ReleaseGrabTextures();
    // A camera that skipped its final stage (disabled while it rendered) still gives back the stage textures.
    m_RenderLoop->GetImageFilters().ReleaseStageTextures();
}

// Velocity is measured from one Render to the next. A move of 0.5 with a delta of 0.02 gives 25;
// when the delta is almost zero the plain displacement is stored, which avoids a division by zero.
void Camera::TrackVelocity()
{
    const Vector3f position = GetCameraPosition();
    const float dt = GetTimeManager().GetDeltaTime();
    m_Velocity = (position - m_LastPosition) * (dt > 0.00001f ? 1.0f / dt : 1.0f);
    m_LastPosition = position;
}

// True when the camera can add nothing beyond its clear. It is strict on purpose: each possible
// source of drawing or side effects must be absent.
bool Camera::RendersOnlyItsClear()
{
    if (GetCullingMask() != 0 || m_TargetTexture.GetInstanceID() != 0 || HasTargetBuffers() || m_DepthTextureMode != 0 ||
        !m_IntermediateRenderers.empty() || m_RenderLoop->GetImageFilters().HasFilters() ||
        !GetRenderManager().GetOnRenderObjectList().empty())
        return false;
    const GameObject& object = GetGameObject();
    for (int i = 0; i < object.GetComponentCount(); ++i)
    {
        const int classID = object.GetComponentClassIDAtIndex(i);
        // Any other component counts against it, since it might draw or react to the camera's
        // messages.
        if (classID != Transform::kClassID && classID != Camera::kClassID)
            return false;
    }
    return true;
}

// Tells whether this camera's clear wipes out everything the other one put on the screen. Only a
// colour clear made directly on the screen qualifies, so targets, filters and stage textures rule
// it out.
bool Camera::ClearsScreenOver(const Camera& other) const
{
    // Skybox mode without a material counts too, as Clear then falls back to clearing the colour
    // as well.
    const bool clearsAll = m_ClearFlags == kClearSolidColor || (m_ClearFlags == kClearSkybox && GetSkyboxMaterialID() == 0);
    if (!clearsAll || !IsValidToRender() || m_TargetTexture.GetInstanceID() != 0 || HasTargetBuffers() ||
        m_RenderLoop->GetImageFilters().HasFilters() || RendersOpaqueStageIntoTexture(*this))
        return false;
    const RectInt mine = RectfToRectInt(GetPixelRect());
    const RectInt under = RectfToRectInt(other.GetPixelRect());
    // An empty rectangle below is covered by definition. Otherwise all four edges must lie inside:
    // (0, 0, 800, 600) covers (100, 100, 700, 500), but not (100, 100, 701, 500), whose right edge
    // is at 801.
    return under.width <= 0 || under.height <= 0 ||
           (mine.x <= under.x && mine.y <= under.y && mine.x + mine.width >= under.x + under.width &&
            mine.y + mine.height >= under.y + under.height);
}

// Runs the render loop between OnPreRender and OnPostRender. Skipping the messages drops both, so
// handlers that work in pairs stay balanced.
void Camera::DoRender(bool skipMessages, int replacementShaderID, const std::string& replacementTag)
{
    if (!IsValidToRender())
        return;
    MessageData message;
    if (!skipMessages)
        SendMessageToGameObject(kOnPreRender, message);
    DoRenderLoop(*m_RenderLoop, GetRenderingPath(), m_VisibleNodes, replacementShaderID,
                 replacementShaderID != 0 ? replacementTag : std::string());
    if (!skipMessages)
        SendMessageToGameObject(kOnPostRender, message);
    // Done after OnPostRender, so a handler's drawing cannot leave this state changed for what
    // follows.
    GetGfxDevice().SetNormalizationBackface(0, false);
}

// The camera and the active texture are kept as instance IDs, not pointers, so one destroyed
// before Restore is looked up again and not followed through a dangling address. An ID of 0 means
// there was none.
void CameraRenderOldState::Save()
{
    GfxDevice& device = GetGfxDevice();
    device.GetViewport(viewport);
    const RenderTexture* active = RenderTexture::GetActive();
    activeTextureInstanceID = active != nullptr ? active->GetInstanceID() : 0;
    const Camera* current = GetRenderManager().GetCurrentCamera();
    cameraInstanceID = current != nullptr ? current->GetInstanceID() : 0;
    // The matrices are copied out, because the device returns pointers to its own storage, which
    // the render overwrites.
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, world.GetPtr());
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, view.GetPtr());
    projection = device.GetProjectionMatrix();
}

void CameraRenderOldState::Restore() const
{
    GfxDevice& device = GetGfxDevice();
    Camera* camera = PPtr<Camera>::FromInstanceID(cameraInstanceID).Get();
    GetRenderManager().SetCurrentCamera(camera);
    // This reloads the former camera's shader parameters but also sets its matrices, so the saved
    // device state has to be written afterwards.
    if (camera != nullptr)
        camera->SetupRender(0);
    RenderTexture::SetActive(PPtr<RenderTexture>::FromInstanceID(activeTextureInstanceID).Get());
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection);
    // Recomputed last, since the planes must match the restored view and projection.
    SetCameraClipPlanes();
}

// Culls and renders this camera at once, outside the regular camera walk and even when it is
// disabled. Unless the flags forbid it, the previous camera, target, viewport and matrices are put
// back afterwards.
void Camera::StandaloneRender(int flags, int replacementShaderID, const std::string& replacementTag)
{
    UpdateRenderersBeforeRendering();
    GfxDevice& device = GetGfxDevice();
    const bool restore = (flags & kRenderFlagDontRestoreRenderState) == 0;
    CameraRenderOldState oldState;
    // Saved before this camera becomes current, or the state would record this camera instead of
    // the previous one.
    if (restore)
        oldState.Save();
    GetRenderManager().SetCurrentCamera(this);
    // An aspect that was not set explicitly is refreshed before the cull, so culling and drawing
    // use the same projection.
    if (m_ImplicitAspect)
        ResetAspect();
    CustomCull(*this, true, m_UseOcclusionCulling);
    // Keeps a device frame open until the function returns, so the restore below still happens
    // inside it.
    AutoGfxDeviceBeginEndFrame frame;
    if (device.IsValidState())
    {
        Render(flags | kRenderFlagStandalone, replacementShaderID, replacementTag);
        if (restore)
            oldState.Restore();
    }
}

// A Skybox component on the camera's object comes before the one in the render settings. A
// disabled component, or one without a usable material, falls through to the settings; 0 means
// there is no sky to draw.
int Camera::GetSkyboxMaterialID() const
{
    // Only a material that still resolves counts: a destroyed one would leave the colour
    // uncleared behind a sky that draws nothing.
    const auto resolves = [](int material) { return material != 0 && PPtr<Material>::FromInstanceID(material).Get() != nullptr; };
    if (GetGameObjectPtr() != nullptr)
    {
        if (const Skybox* skybox = GetGameObject().QueryComponent<Skybox>())
            if (skybox->GetEnabled() && resolves(skybox->GetMaterialID()))
                return skybox->GetMaterialID();
    }
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const int material = settings != nullptr ? settings->GetSkyboxMaterialID() : 0;
    return resolves(material) ? material : 0;
}

// Clears according to the clear mode and then draws the sky, which does nothing outside skybox
// mode.
void Camera::Clear()
{
    const Rectf rect = GetRenderRectangle();
    switch (m_ClearFlags)
    {
    case kClearSkybox:
        // With a sky to draw, the colour clear is saved because the sky will cover it. Without
        // one, the background colour has to fill the target.
        ClearWithRect(GetSkyboxMaterialID() != 0 ? kGfxClearDepth | kGfxClearStencil : kGfxClearAll, rect, m_BackGroundColor);
        break;
    case kClearDepthOnly:
        ClearWithRect(kGfxClearDepth | kGfxClearStencil, rect, m_BackGroundColor);
        break;
    case kClearNothing:
        break;
    default:
        ClearWithRect(kGfxClearAll, rect, m_BackGroundColor);
        break;
    }
    RenderSkybox();
}

// Clears without drawing a sky, so skybox mode is treated like a solid colour and fills with the
// background.
void Camera::ClearNoSkybox(bool colorOnly)
{
    int flags = kGfxClearAll;
    if (m_ClearFlags == kClearDepthOnly)
        flags = kGfxClearDepth | kGfxClearStencil;
    else if (m_ClearFlags == kClearNothing)
        flags = 0;
    // Keeps the colour bit alone. In depth-only mode that leaves 0, so nothing is cleared at all.
    if (colorOnly)
        flags &= kGfxClearColor;
    if (flags == 0)
        return;
    ColorRGBAf color = m_BackGroundColor;
    // In linear space the background colour is converted first, as a device clear writes the given
    // values without a shader.
    if (GetActiveColorSpace() == kLinearColorSpace)
        color = GammaToActiveColorSpace(color);
    ClearWithRect(flags, GetRenderRectangle(), color);
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox)
        return;
    const int material = GetSkyboxMaterialID();
    // The leading colons pick the free function; without them the name would find this member,
    // which takes no arguments.
    if (material != 0)
        ::RenderSkybox(material, *this);
}

// Draws the sky whatever the clear mode is. Without a material it returns at once, and the depth
// is left uncleared even when asked for.
void Camera::ClearWithSkybox(bool clearDepth)
{
    const int material = GetSkyboxMaterialID();
    if (material == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Sets its own matrices and clip planes, so it does not depend on what the device held before.
    // They are not put back.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
    SetCameraClipPlanes();
    if (clearDepth)
    {
        const float zero[4] = {0, 0, 0, 0};
        // No scissor is set here, so the clear is not limited to the camera's rectangle. The
        // colour values have no effect, since the flags leave colour out.
        device.Clear(kGfxClearDepth | kGfxClearStencil, zero, 1.0f, 0);
    }
    ::RenderSkybox(material, *this);
}

// Renderers are updated once for the whole frame. Offscreen cameras go first, so the on-screen
// ones can sample the textures they have just drawn.
void RenderCameras()
{
    UpdateRenderersBeforeRendering();
    RenderManager& manager = GetRenderManager();
    manager.RenderOffscreenCameras();
    manager.RenderCameras();
}
