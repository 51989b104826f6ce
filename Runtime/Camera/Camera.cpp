/*
 * Turns a camera's settings and transform into matrices and pixel rectangles, and converts points
 * between world, screen and viewport with them. Setters mostly just mark matrices dirty; the const
 * getters rebuild them on demand, the clip matrix drawing on projection and view. A matrix or
 * aspect set by hand holds until its reset method makes it implicit again. Changes of target or
 * depth take a listed camera out of the render manager and put it back, because the manager's
 * lists follow both. Target buffers are kept with their textures' instance IDs, so stale surfaces
 * can be recognized and dropped.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Camera, false)
IMPLEMENT_OBJECT_SERIALIZE(Camera)

namespace
{
// InitializeClass registers this for the camera's class ID, which is what makes the static cast
// valid.
void OnCameraTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Camera*>(receiver)->TransformChanged();
}

// Leaves the division by w to the callers, which first test w for being near zero.
Vector4f MultiplyVector4(const Matrix4x4f& m, const Vector4f& v)
{
    Vector4f result;
    for (int row = 0; row < 4; ++row)
        result[row] = m.Get(row, 0) * v.x + m.Get(row, 1) * v.y + m.Get(row, 2) * v.z + m.Get(row, 3) * v.w;
    return result;
}

// Used on a camera-to-world matrix: column 3 is the camera's position and column 2 its backward
// axis, which callers negate to look forward.
Vector3f Column3(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}
}

// Position and size are rounded separately, halves upward: x -2.5 becomes -2, width 99.5 becomes
// 100 and width 0.4 becomes 0.
RectInt RectfToRectInt(const Rectf& rect)
{
    // Converting a float outside the target's range (a NaN, or a negative value to unsigned) is
    // undefined, and a script's rectangle can be anything: such values are brought into range
    // first, a size that is not positive or not a number is empty.
    static constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
    auto roundToInt = [](float value) {
        // A true floor: truncating value + 0.5 - 0.99999994 in float rounds whole negative values one down.
        const float rounded = std::floor(value + 0.5f);
        return std::isnan(rounded) ? 0 : int(std::clamp(rounded, -kLargest, kLargest));
    };
    auto sizeToInt = [](float value) {
        const float size = value + 0.5f;
        return size >= 1.0f ? int(std::min(size, kLargest)) : 0;
    };
    RectInt result;
    result.x = roundToInt(rect.x);
    result.y = roundToInt(rect.y);
    result.width = sizeToInt(rect.width);
    result.height = sizeToInt(rect.height);
    return result;
}

// Divides by w to get -1..1 and stretches that over the rectangle: 0 in a rectangle with x 100 and
// width 800 lands on pixel 500. The resulting z is the distance along the camera's forward axis,
// not a depth-buffer value, and is negative for a point behind the camera, which still succeeds.
bool ProjectPoint(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                  const RectInt& rect, Vector3f& out)
{
    const Vector4f clip = MultiplyVector4(worldToClip, Vector4f(point.x, point.y, point.z, 1.0f));
    // With a perspective matrix w is near zero for points in the plane through the camera, which
    // have no place on the screen.
    if (std::fabs(clip.w) <= 1e-7f)
    {
        out = Vector3f(0, 0, 0);
        return false;
    }
    out.x = float(rect.x) + (clip.x / clip.w + 1.0f) * float(rect.width) * 0.5f;
    out.y = float(rect.y) + (clip.y / clip.w + 1.0f) * float(rect.height) * 0.5f;
    out.z = Dot(-Column3(cameraToWorld, 2), point - Column3(cameraToWorld, 3));
    return true;
}

// Reverses ProjectPoint: screen.z is again the distance along the forward axis. The pixel becomes
// a clip position, that gives one world point on the pixel's line of sight, and the point is then
// moved along the line to the wanted distance.
bool UnprojectPoint(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                    const RectInt& rect, Vector3f& out)
{
    // Set before the tests, so each failing return leaves a zero vector.
    out = Vector3f(0, 0, 0);
    // A zero-size rect has no pixels to map from.
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    // Pixel 600 in a rectangle with x 0 and width 800 gives 600 * 2 / 800 - 1 = 0.5.
    const float nx = (screen.x - float(rect.x)) * 2.0f / float(rect.width) - 1.0f;
    const float ny = (screen.y - float(rect.y)) * 2.0f / float(rect.height) - 1.0f;
    // The depth used here only picks a point on the line of sight; the distance wanted comes from
    // screen.z below.
    const Vector4f far4 = MultiplyVector4(clipToWorld, Vector4f(nx, ny, 0.95f, 1.0f));
    if (std::fabs(far4.w) <= 1e-7f)
        return false;
    const Vector3f farPoint(far4.x / far4.w, far4.y / far4.w, far4.z / far4.w);
    const Vector3f position = Column3(cameraToWorld, 3);
    const Vector3f forward = -Column3(cameraToWorld, 2);
    const Vector3f delta = farPoint - position;
    const float depth = Dot(forward, delta);
    // The perspective branch divides by this depth.
    if (std::fabs(depth) < 1e-6f)
        return false;
    // The inverse of an orthographic clip matrix keeps the last row 0, 0, 0, 1; any other last row
    // means that lines of sight meet at the camera. Judging by the matrix also covers projections
    // set by hand.
    const bool perspective = clipToWorld.Get(3, 0) != 0.0f || clipToWorld.Get(3, 1) != 0.0f ||
                             clipToWorld.Get(3, 2) != 0.0f || clipToWorld.Get(3, 3) != 1.0f;
    // Perspective lines start at the camera, so the offset is scaled: at depth 950, a z of 10
    // takes 10/950 of it. Orthographic lines are parallel, so the point slides back along the
    // backward axis: from depth 90 to z 10 it moves 80.
    if (perspective)
        out = position + delta * (screen.z / depth);
    else
        out = farPoint + Column3(cameraToWorld, 2) * (depth - screen.z);
    return true;
}

// A point is inside when -w <= x, y, z <= w, so each plane is row 3 plus or minus another row:
// left, right, bottom, top, near, far. Normals point inward, and a positive distance means the
// inner side. With a world-to-clip matrix the planes come out in world space.
void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    auto row = [&](int r) { return Vector4f(m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)); };
    const Vector4f r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](const Vector4f& a, const Vector4f& b) { return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); };
    auto sub = [](const Vector4f& a, const Vector4f& b) { return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); };
    const Vector4f combos[6] = {add(r3, r0), sub(r3, r0), add(r3, r1), sub(r3, r1), add(r3, r2), sub(r3, r2)};
    for (int i = 0; i < 6; ++i)
    {
        const Vector4f& c = combos[i];
        const float length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        // Scaling to unit normals makes plane distances true lengths. A degenerate row sum gives
        // an all-zero plane instead of a division by zero.
        const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
        planes[i] = Plane(Vector3f(c.x * inverse, c.y * inverse, c.z * inverse), c.w * inverse);
    }
}

Camera::Camera(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_RenderLoop(std::make_unique<CameraRenderLoop>(*this))
{
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_VisibleNodes.reserve(200);
}

Camera::~Camera()
{
    IntermediateRendererList::Clear(m_IntermediateRenderers, 0);
}

void Camera::InitializeClass()
{
    // Data that stored the flag under the name "is ortho graphic" is read into "orthographic".
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    RegisterMessageCallback(kClassID, kOnTransformChanged, &OnCameraTransformChanged, kIntMessageParameter);
}

// Does not touch the culling mask, the target or the implicit flags. The aspect of 1 is a
// placeholder while the aspect is implicit: ResetAspect replaces it on awake or on joining the
// manager.
void Camera::ResetToDefaults()
{
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 100.0f;
    m_FieldOfView = 60.0f;
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

// The near plane is settled first because the far plane is measured against it: a perspective
// camera with near -5 and far 0 ends with 0.01 and 0.02. An orthographic camera may keep a near
// plane at or behind its position.
void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Fields changed on a camera already listed may include its depth or target, so it is taken
    // out and added again to land in the right place.
    if ((awakeMode & kDidLoadFromDisk) == 0 && IsAddedToManager())
    {
        GetRenderManager().RemoveCamera(this);
        GetRenderManager().AddCamera(this);
    }
    // Loading writes the fields without the setters, so nothing has marked the matrices yet.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        CheckHDRSupport();
}

// Only warns; GetUsesHDR makes the decision when asked. The texture format can be queried only
// once a device exists, so without one the second warning is skipped.
void Camera::CheckHDRSupport() const
{
    const QualitySetting* quality = GetCurrentQualitySetting();
    if (quality != nullptr && quality->antiAliasing >= 1 && GetRenderingPath() == kRenderPathForward)
        WarningStringObject("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                            "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.",
                            GetInstanceID());
    if (IsGfxDeviceCreated() && !gGraphicsCaps.supportsRenderTextureFormat[GetGfxDevice().GetDefaultHDRRTFormat()])
        WarningStringObject("HDR RenderTexture format is not supported on this platform. This camera will render "
                            "without HDR buffers.",
                            GetInstanceID());
}

void Camera::JoinManager()
{
    GetRenderManager().AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Velocity restarts from the present position, so movement made while the camera was out of
    // the manager does not count.
    m_Velocity = Vector3f(0, 0, 0);
    m_LastPosition = GetCameraPosition();
}

void Camera::LeaveManager()
{
    m_VisibleNodes.clear();
    GetRenderManager().RemoveCamera(this);
}

// The projection does not depend on the transform and stays valid. With a view matrix set by hand
// the view flag simply waits until ResetWorldToCameraMatrix.
void Camera::TransformChanged()
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// The clip matrix contains the projection, so both flags must be set together; with the first
// alone, GetWorldToClipMatrix would go on returning the old product.
void Camera::SetDirtyProjection()
{
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetFov(float fov)
{
    m_FieldOfView = fov;
    SetDirtyProjection();
}

// Takes the value as given, without CheckConsistency. IsValidToRender later refuses a camera whose
// near plane is not below its far plane.
void Camera::SetNear(float nearClip)
{
    m_NearClip = nearClip;
    SetDirtyProjection();
}

void Camera::SetFar(float farClip)
{
    m_FarClip = farClip;
    SetDirtyProjection();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    SetDirtyProjection();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetDirtyProjection();
}

// Turns off the implicit aspect, so later viewport changes leave this value alone until
// ResetAspect.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    SetDirtyProjection();
    m_ImplicitAspect = false;
}

// Derives the aspect from the pixels drawn to: a half-width viewport on a 1920 by 1080 window
// gives 960 / 1080, about 0.89. A rectangle without height gives 1.
void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect(true);
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    SetDirtyProjection();
    m_ImplicitAspect = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

// Reverses GetPixelRect(true) by dividing by the size of the current target, chosen in the same
// order: texture, buffers, window. On 1920 by 1080 the rectangle (480, 0, 960, 1080) is stored as
// (0.25, 0, 0.5, 1). A target without size stores an empty viewport, which IsValidToRender
// refuses.
void Camera::SetPixelRect(const Rectf& rect)
{
    float width, height;
    if (RenderTexture* texture = GetTargetTexture())
    {
        width = float(texture->GetWidth());
        height = float(texture->GetHeight());
    }
    else if (HasTargetBuffers() && IsGfxDeviceCreated())
    {
        int w = 0, h = 0;
        GetGfxDevice().GetRenderSurfaceSize(m_TargetColorBuffer, &w, &h);
        width = float(w);
        height = float(h);
    }
    else
    {
        width = GetRenderManager().GetWindowRect().width;
        height = GetRenderManager().GetWindowRect().height;
    }
    if (width > 0.0f && height > 0.0f)
        m_NormalizedViewPortRect = Rectf(rect.x / width, rect.y / height, rect.width / width, rect.height / height);
    else
        m_NormalizedViewPortRect = Rectf(0, 0, 0, 0);
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // The manager's order depends on depth, so a listed camera must be inserted again. Going
    // through LeaveManager and JoinManager also empties the visible nodes and restarts the
    // velocity.
    if (IsActive() && GetEnabled())
    {
        LeaveManager();
        JoinManager();
    }
}

// The parameter is a plain pointer despite its written bound, so the caller must supply kNumLayers
// values.
void Camera::SetLayerCullDistances(const float distances[kNumLayers])
{
    std::copy(distances, distances + kNumLayers, m_LayerCullDistances);
}

// Clearing the implicit flag keeps GetWorldToCameraMatrix from overwriting this matrix, even when
// the transform moves.
void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

// The dirty flag is needed too: without it the getter would return the matrix set by hand.
void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    SetDirtyProjection();
}

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture;
}

// Passing invalid handles and no owners clears any buffers: a camera has a target texture or
// target buffers, not both.
void Camera::SetTargetTexture(RenderTexture* texture)
{
    SetTargetBuffersImpl(texture, RenderSurfaceHandle(), RenderSurfaceHandle(), nullptr, nullptr);
}

void Camera::SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* owner)
{
    SetTargetBuffersImpl(nullptr, color, depth, owner, owner);
}

void Camera::SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* owner,
                              RenderTexture* depthOwner)
{
    SetTargetBuffersImpl(nullptr, color, depth, owner, depthOwner);
}

// Tells whether the stored handles still belong to the textures they came from. The owners are
// looked up by instance ID, so a destroyed one is found missing, and a texture that has since
// changed its surfaces no longer owns the old handles.
bool Camera::TargetBuffersAreLive() const
{
    // Buffers set without an owner have nothing to be checked against and count as live.
    if (m_TargetBuffersOwner == 0 && m_TargetDepthBufferOwner == 0)
        return true;
    const RenderTexture* colorOwner = PPtr<RenderTexture>::FromInstanceID(m_TargetBuffersOwner).Get();
    if (colorOwner == nullptr || !colorOwner->OwnsColorSurface(m_TargetColorBuffer))
        return false;
    // A target may be colour only; the colour check then suffices.
    if (!m_TargetDepthBuffer.IsValid())
        return true;
    const RenderTexture* depthOwner = PPtr<RenderTexture>::FromInstanceID(m_TargetDepthBufferOwner).Get();
    return depthOwner != nullptr && depthOwner->OwnsDepthSurface(m_TargetDepthBuffer);
}

void Camera::DropStaleTargetBuffers()
{
    if (!m_TargetColorBuffer.IsValid() || TargetBuffersAreLive())
        return;
    ErrorStringObject("The camera's target buffers no longer belong to their RenderTexture (released or destroyed since "
                      "Camera.SetTargetBuffers); the camera renders to the screen",
                      GetInstanceID());
    // The camera stays in its manager's list: that follows the target texture, which buffers never have.
    m_TargetColorBuffer = RenderSurfaceHandle();
    m_TargetDepthBuffer = RenderSurfaceHandle();
    m_TargetBuffersOwner = 0;
    m_TargetDepthBufferOwner = 0;
}

// All target setters meet here. An unchanged target returns early, which spares the camera a
// needless removal and reinsertion in the manager's lists. With a texture the handles need no
// comparison, since the setters pass either a texture or handles.
void Camera::SetTargetBuffersImpl(RenderTexture* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                  RenderTexture* owner, RenderTexture* depthOwner)
{
    const int textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    if (textureID == m_TargetTexture.GetInstanceID() &&
        (texture != nullptr || (color == m_TargetColorBuffer && depth == m_TargetDepthBuffer)))
    {
        // The same surfaces may be another texture's now, made where a destroyed one's were.
        if (texture == nullptr)
        {
            m_TargetBuffersOwner = owner != nullptr ? owner->GetInstanceID() : 0;
            m_TargetDepthBufferOwner = depthOwner != nullptr ? depthOwner->GetInstanceID() : 0;
        }
        return;
    }
    m_TargetTexture = texture;
    m_TargetColorBuffer = color;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersOwner = owner != nullptr ? owner->GetInstanceID() : 0;
    m_TargetDepthBufferOwner = depthOwner != nullptr ? depthOwner->GetInstanceID() : 0;
    // Must follow the assignments, because the manager places the camera by its new target.
    RejoinManagerLists();
}

void Camera::RejoinManagerLists()
{
    if (!IsAddedToManager())
        return;
    RenderManager& manager = GetRenderManager();
    // Asked before the removal, which itself may make another camera current.
    const bool wasCurrent = manager.GetCurrentCamera() == this;
    manager.RemoveCamera(this);
    manager.AddCamera(this);
    // A current camera that now draws into a texture stays current, whichever list it left (the
    // removal made the first on-screen camera current).
    if (wasCurrent && (GetTargetTexture() != nullptr || m_TargetBuffersOwner != 0))
        manager.SetCurrentCamera(this);
}

// Kept as an instance ID, so a texture destroyed in the meantime gives null and not a dangling
// pointer.
RenderTexture* Camera::GetCurrentTargetTexture() const
{
    return PPtr<RenderTexture>::FromInstanceID(m_CurrentTargetTexture).Get();
}

void Camera::SetCurrentTargetTexture(RenderTexture* texture)
{
    m_CurrentTargetTexture = texture != nullptr ? texture->GetInstanceID() : 0;
}

void Camera::SetReplacementShader(int shaderInstanceID, const std::string& tag)
{
    m_ReplacementShader = shaderInstanceID;
    m_ReplacementTag = tag;
}

// Whether the camera moves in the lists is decided first, since the copying below makes both sides
// equal. The transform is copied only when both cameras have one, and the relisting waits until
// the new target and depth are in place.
void Camera::CopyFrom(const Camera& other)
{
    // The manager's lists follow the target texture and the depth: a copy that changes either
    // moves the camera as the setters would.
    const bool moves = m_TargetTexture.GetInstanceID() != other.m_TargetTexture.GetInstanceID() || m_Depth != other.m_Depth;
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    const Transform* otherTransform = other.GetGameObjectPtr() != nullptr ? other.GetGameObject().GetTransformPtr() : nullptr;
    if (transform != nullptr && otherTransform != nullptr)
    {
        // Scale is copied as a local value but position and rotation in world space, so the two
        // views coincide even under different parents.
        transform->SetLocalScale(otherTransform->GetLocalScale());
        transform->SetPosition(otherTransform->GetPosition());
        transform->SetRotation(Normalize(otherTransform->GetRotation()));
        GetGameObject().SetLayer(other.GetGameObject().GetLayer());
    }
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    // The cached matrices travel with their dirty and implicit flags. A matrix set by hand on the
    // other camera thus stays fixed here, and one that was out of date there is rebuilt here on
    // first use.
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_DirtyWorldToCameraMatrix = other.m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other.m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other.m_DirtyWorldToClipMatrix;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_ImplicitProjectionMatrix = other.m_ImplicitProjectionMatrix;
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    m_TargetColorBuffer = other.m_TargetColorBuffer;
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_TargetBuffersOwner = other.m_TargetBuffersOwner;
    m_TargetDepthBufferOwner = other.m_TargetDepthBufferOwner;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ClearStencilAfterLightingPass = other.m_ClearStencilAfterLightingPass;
    m_RenderingPath = other.m_RenderingPath;
    std::copy(other.m_LayerCullDistances, other.m_LayerCullDistances + kNumLayers, m_LayerCullDistances);
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_UseOcclusionCulling = other.m_UseOcclusionCulling;
    if (moves)
        RejoinManagerLists();
}

// Const, yet it may write the cache, as the other matrix getters do. Rebuilding needs both flags:
// a matrix set by hand is returned as it is, even when marked dirty.
const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        CalculateProjectionMatrix(m_NearClip, m_FarClip, m_ProjectionMatrix);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

// Near and far are parameters, so a projection for another depth range can be made without
// touching the cache. The orthographic size is half the height: size 100 with aspect 1.5 covers
// -150..150 across and -100..100 up.
void Camera::CalculateProjectionMatrix(float nearClip, float farClip, Matrix4x4f& out) const
{
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                     m_OrthographicSize, nearClip, farClip);
    else
        out.SetPerspective(m_FieldOfView, m_Aspect, nearClip, farClip);
}

// Uses only the transform's position and rotation, so scale on the object does not affect the
// view.
const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
        Matrix4x4f view;
        if (transform != nullptr)
        {
            Vector3f position;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            view.SetTRInverse(position, rotation);
        }
        else
            view.SetIdentity();
        // The transform looks along +z and view space along -z: a point 5 units ahead gets view z
        // -5. The flip stands on the left so that it applies after the world-to-local step.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1, 1, -1));
        m_WorldToCameraMatrix = flip;
        m_WorldToCameraMatrix.MultiplyInPlace(view);
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

// The two getters refresh their own matrices first, so this flag alone must be set whenever either
// factor changes.
const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClipMatrix)
    {
        m_WorldToClipMatrix = GetProjectionMatrix();
        m_WorldToClipMatrix.MultiplyInPlace(GetWorldToCameraMatrix());
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

// Inverts the view matrix on each call instead of reading the transform, so it also fits a view
// set by hand. The z flip is part of it, which makes column 2 point backward. A matrix without an
// inverse gives the identity.
Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(GetWorldToCameraMatrix(), inverse))
        inverse.SetIdentity();
    return inverse;
}

namespace
{
// Looks only at the upper-left 3 by 3 part. An off-centre perspective has entries there and is
// refused, while an orthographic offset sits in the last column and passes.
bool IsPlainProjection(const Matrix4x4f& m)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return false;
    return true;
}
}

// For a plain projection set by hand, the near distance is read back from the matrix; otherwise
// the near field answers.
float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjectionMatrix)
        return m_NearClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    if (!IsPlainProjection(m))
        return m_NearClip;
    // This is the near plane as ExtractProjectionPlanes builds it. With m[10] = -2, m[14] = -3,
    // m[11] = -1 and the other elements used 0, the axis has length 3 and the distance is 3 / 3 =
    // 1.
    const Vector3f axis(m[2] + m[3], m[6] + m[7], m[10] + m[11]);
    return -(m[14] + m[15]) / Magnitude(axis);
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix)
        return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    if (!IsPlainProjection(m))
        return m_FarClip;
    // The far plane by the same means: the elements of the example above give an axis of length 1
    // and a distance of 3.
    const Vector3f axis(m[3] - m[2], m[7] - m[6], m[11] - m[10]);
    return (m[15] - m[14]) / Magnitude(axis);
}

// Scales the normalized viewport to the target and cuts it to fit: (0.5, 0, 1, 1) on 1920 by 1080
// starts at 960 and loses half its width of 1920. Textures and buffers start at 0, 0; only a
// window can have an offset, which the flag removes.
Rectf Camera::GetPixelRect(bool withoutWindowOffset) const
{
    Rectf target;
    if (RenderTexture* texture = GetTargetTexture())
        target = Rectf(0, 0, float(texture->GetWidth()), float(texture->GetHeight()));
    else if (HasTargetBuffers() && IsGfxDeviceCreated())
    {
        int width = 0, height = 0;
        GetGfxDevice().GetRenderSurfaceSize(m_TargetColorBuffer, &width, &height);
        target = Rectf(0, 0, float(width), float(height));
    }
    else
    {
        target = GetRenderManager().GetWindowRect();
        if (withoutWindowOffset)
            target.x = target.y = 0.0f;
    }
    const Rectf& viewport = m_NormalizedViewPortRect;
    Rectf rect(viewport.x * target.width + target.x, viewport.y * target.height + target.y,
               viewport.width * target.width, viewport.height * target.height);
    // A corner that is not a number (a script's NaN viewport) is the target's, so the rectangle
    // stays inside the target; the clamp leaves such a corner as it is.
    if (std::isnan(rect.x))
        rect.x = target.x;
    if (std::isnan(rect.y))
        rect.y = target.y;
    rect.Clamp(target);
    return rect;
}

// Without a camera the whole window counts, placed at 0, 0 like the camera's own rectangle.
Rectf Camera::GetScreenViewportRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetPixelRect(true);
    const Rectf& window = GetRenderManager().GetWindowRect();
    return Rectf(0, 0, window.width, window.height);
}

// Reads the transform, so a view matrix set by hand does not show in it.
Vector3f Camera::GetCameraPosition() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

bool Camera::IsValidToRender() const
{
    // Written so that a viewport a script set to NaN fails every test.
    const Rectf& viewport = m_NormalizedViewPortRect;
    if (!(viewport.width > 0.00001f) || !(viewport.height > 0.00001f))
        return false;
    // The viewport must overlap the 0..1 square: x -0.5 with width 0.4 ends at -0.1 and fails.
    if (!(viewport.x < 1.0f) || !(viewport.x + viewport.width > 0.0f))
        return false;
    if (!(viewport.y < 1.0f) || !(viewport.y + viewport.height > 0.0f))
        return false;
    if (!(m_NearClip < m_FarClip))
        return false;
    // A negative orthographic size passes, but one near zero would flatten the projection. A
    // perspective camera further needs a near plane in front of it.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

// Steps down to what the hardware can do. An orthographic camera set to the pre-pass path gets
// forward, and without the needed shader support that becomes vertex. Callers should ask here and
// not read the field, which may just point to the player settings.
int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
        path = GetPlayerRenderingPath();
    if (path == kRenderPathPrePass && gGraphicsCaps.hasRenderPath2Support && !m_Orthographic && RenderTexture::IsEnabled())
        return kRenderPathPrePass;
    if (path == kRenderPathPrePass || path == kRenderPathForward)
        return gGraphicsCaps.shaderCaps >= 20 && gGraphicsCaps.hasVertexPrograms ? kRenderPathForward : kRenderPathVertex;
    return path;
}

bool Camera::GetUsesHDR() const
{
    if (!m_HDR || !IsGfxDeviceCreated() || !gGraphicsCaps.supportsRenderTextureFormat[GetGfxDevice().GetDefaultHDRRTFormat()])
        return false;
    const QualitySetting* quality = GetCurrentQualitySetting();
    // Anti-aliasing rules HDR out except on the pre-pass path; no quality setting counts as no
    // anti-aliasing.
    return quality == nullptr || quality->antiAliasing == 0 || GetRenderingPath() == kRenderPathPrePass;
}

// Works in the rectangle without window offset, rounded to whole pixels. ScreenToWorldPoint uses
// the same one, so the two agree. A failed projection gives a zero vector, and ok, which may be
// null, tells it from a real result.
Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* ok) const
{
    Vector3f out;
    const bool projected = ProjectPoint(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(),
                                        RectfToRectInt(GetPixelRect(true)), out);
    if (ok != nullptr)
        *ok = projected;
    return out;
}

// The z of the point is the distance in front of the camera. It fails when the clip matrix has no
// inverse or the rounded rectangle is empty.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* ok) const
{
    Matrix4x4f clipToWorld;
    Vector3f out(0, 0, 0);
    bool unprojected = InvertMatrix4x4Full(GetWorldToClipMatrix(), clipToWorld) &&
                       UnprojectPoint(point, GetCameraToWorldMatrix(), clipToWorld, RectfToRectInt(GetPixelRect(true)), out);
    if (!unprojected)
        out = Vector3f(0, 0, 0);
    if (ok != nullptr)
        *ok = unprojected;
    return out;
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect(true);
    // A zero-size rect has no viewport to map into: fail like the other conversions do.
    if (rect.width == 0.0f || rect.height == 0.0f)
        return Vector3f(0, 0, 0);
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

// Only multiplies, so an empty rectangle needs no test here; z passes through unchanged.
Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect(true);
    return Vector3f(rect.width * point.x + rect.x, rect.height * point.y + rect.y, point.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    bool ok = false;
    // The result must be tested: converting the zero vector of a failure would look valid, giving
    // x = -0.125 for a rectangle with x 100 and width 800.
    const Vector3f screen = WorldToScreenPoint(point, &ok);
    return ok ? ScreenToViewportPoint(screen) : Vector3f(0, 0, 0);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

// Two points one unit apart in depth give the direction, which serves perspective and orthographic
// cameras alike. The ray starts on the near plane, not at the camera. If either point fails, it
// starts at the camera and runs along world +z.
Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    bool nearOk = false, farOk = false;
    const Vector3f nearPoint = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip), &nearOk);
    const Vector3f farPoint = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip + 1.0f), &farOk);
    Ray ray;
    if (!nearOk || !farOk)
    {
        ray.origin = GetCameraPosition();
        ray.direction = Vector3f(0, 0, 1);
        return ray;
    }
    ray.origin = nearPoint;
    ray.direction = Normalize(farPoint - nearPoint);
    return ray;
}

// The z of 0 is never used; ScreenPointToRay picks its own depths.
Ray Camera::ViewportPointToRay(const Vector2f& point) const
{
    const Vector3f screen = ViewportToScreenPoint(Vector3f(point.x, point.y, 0.0f));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

// Only x and y come out of the inverse projection; z is handed through, also when the conversion
// fails and x and y are 0.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    const float b = (point.z - m_NearClip) / m_FarClip;
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(GetProjectionMatrix(), inverse))
        return Vector3f(0, 0, point.z);
    const Vector4f q = MultiplyVector4(inverse, Vector4f(2.0f * point.x - 1.0f, 2.0f * point.y - 1.0f, 2.0f * b - 1.0f, 1.0f));
    if (std::fabs(q.w) <= 1e-7f)
        return Vector3f(0, 0, point.z);
    return Vector3f(q.x / q.w, q.y / q.w, point.z);
}

// Measures between the two ends of one pixel row at the far distance. With an empty rectangle both
// conversions fail to the zero vector, so the width is 0.
float Camera::GetFarPlaneWorldWidth() const
{
    const Rectf rect = GetPixelRect(true);
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}

// The filters live in the camera's render loop, so they last as long as the camera unless removed.
void Camera::AddImageFilter(const ImageFilter& filter)
{
    m_RenderLoop->GetImageFilters().AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const Component* behaviour, ImageFilterCallback callback)
{
    m_RenderLoop->GetImageFilters().RemoveImageFilter(behaviour, callback);
}
