// A camera rendering the six views around it into a cube render texture, or through a temporary
// texture whose pixels are read back into a cube texture. The camera's own settings are replaced
// for the duration and put back on every path.
#include "Runtime/Camera/CubemapRendering.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Bit n of a face mask selects face n: 5 renders faces 0 and 2, 63 renders all six.
constexpr int kCubeFaceCount = 6;

// Rows a, b, c of each face's rotation; the camera looks along -c.
const Vector3f kCubeFaceAxes[kCubeFaceCount][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

bool DeviceRendersToCubemaps()
{
    return gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.hasRenderToCubemap;
}

// Keeps a lent temporary texture until it is given back, on whichever path the render leaves.
class ScopedTempBuffer
{
public:
    // Takes over the duty to release the texture. Null is allowed, as when the pool had none to
    // lend, and the destructor then does nothing.
    explicit ScopedTempBuffer(RenderTexture* texture) : m_Texture(texture) {}
    ~ScopedTempBuffer()
    {
        if (m_Texture != nullptr)
            GetRenderTexturePool().ReleaseTempBuffer(m_Texture);
    }
    // A copy would give the same texture back twice.
    ScopedTempBuffer(const ScopedTempBuffer&) = delete;
    ScopedTempBuffer& operator=(const ScopedTempBuffer&) = delete;
    RenderTexture* Get() const { return m_Texture; }

private:
    RenderTexture* m_Texture;
};
}

// The face indexes the table unchecked and must be 0 to 5. For face 4 seen from (0, 0, 5), the
// point (0, 0, 8) moves to (0, 0, 3) and is then rotated to (0, 0, -3): three units ahead, since
// the view looks along -z.
Matrix4x4f CalculateCubeFaceViewMatrix(int face, const Vector3f& position)
{
    Matrix4x4f view;
    view.SetIdentity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            view.Get(row, column) = kCubeFaceAxes[face][row][column];
    view.Translate(position * -1.0f);
    return view;
}

// Copies the fields before overwriting them. Each call must be paired with RestoreCubemapSettings,
// which takes the returned value.
Camera::CubemapRenderSettings Camera::ApplyCubemapSettings(RenderTexture* target)
{
    CubemapRenderSettings saved;
    saved.targetTexture = m_TargetTexture;
    saved.fieldOfView = m_FieldOfView;
    saved.aspect = m_Aspect;
    saved.implicitAspect = m_ImplicitAspect;
    saved.renderingPath = m_RenderingPath;
    saved.implicitWorldToCamera = m_ImplicitWorldToCameraMatrix;
    saved.worldToCamera = m_WorldToCameraMatrix;

    // Set in place: the camera is back in its own render-manager list before anyone looks.
    m_TargetTexture = target;
    // Six square views of 90 degrees meet edge to edge and cover the whole sphere around the
    // camera.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    SetDirtyProjection();
    // Tests the resolved path but changes the raw setting, so a camera that ends up on the
    // pre-pass path in any way is drawn forward. The raw value saved above comes back later.
    if (GetRenderingPath() == kRenderPathPrePass)
        m_RenderingPath = kRenderPathForward;
    return saved;
}

void Camera::RestoreCubemapSettings(const CubemapRenderSettings& saved, const CameraRenderOldState& oldState,
                                    bool deviceWasValid)
{
    m_CurrentTargetFace = -1;
    // A matrix the script had set is kept, not replaced by the transform's.
    if (saved.implicitWorldToCamera)
        ResetWorldToCameraMatrix();
    else
        SetWorldToCameraMatrix(saved.worldToCamera);
    m_RenderingPath = saved.renderingPath;
    m_FieldOfView = saved.fieldOfView;
    m_Aspect = saved.aspect;
    m_ImplicitAspect = saved.implicitAspect;
    m_TargetTexture = saved.targetTexture;
    SetDirtyProjection();
    if (!deviceWasValid)
    {
        // Nothing was drawn: only the current camera goes back.
        GetRenderManager().SetCurrentCamera(PPtr<Camera>::FromInstanceID(oldState.cameraInstanceID).Get());
        return;
    }
    oldState.Restore();
    // Set to false outright, not to an earlier value; it undoes the true set by both render
    // methods.
    GetGfxDevice().SetUserBackfaceMode(false);
}

// Leaves an explicit matrix on the camera, which RestoreCubemapSettings later resets or replaces.
void Camera::SetCubemapFaceView(int face)
{
    SetWorldToCameraMatrix(CalculateCubeFaceViewMatrix(face, GetCameraPosition()));
}

// Draws straight into the faces of the target. The result tells whether the device was usable, not
// whether a face was drawn: a mask of 0 on a valid device still returns true.
bool Camera::RenderToCubemap(RenderTexture* target, int faceMask)
{
    if (target == nullptr || target->GetDimension() != kTexDimCUBE)
    {
        ErrorString("Render texture must be a cubemap");
        return false;
    }
    if (!DeviceRendersToCubemaps())
        return false;

    CameraRenderOldState oldState;
    // Saved before this camera becomes the current one, otherwise the previous camera would be
    // lost.
    oldState.Save();
    GetRenderManager().SetCurrentCamera(this);
    const CubemapRenderSettings saved = ApplyCubemapSettings(target);
    GfxDevice& device = GetGfxDevice();
    bool rendered = false;
    {
        AutoGfxDeviceBeginEndFrame frame;
        if (device.IsValidState())
        {
            for (int face = 0; face < kCubeFaceCount; ++face)
            {
                if ((faceMask & (1 << face)) == 0)
                    continue;
                m_CurrentTargetFace = face;
                RenderTexture::SetActive(target, face);
                device.SetUserBackfaceMode(true);
                SetCubemapFaceView(face);
                // Culled anew for each face, because every face sees a different part of the
                // scene.
                CustomCull(*this, true, m_UseOcclusionCulling);
                Render(kRenderFlagStandalone);
            }
            rendered = true;
        }
        // Runs on the invalid-device path too, and still inside the frame's scope.
        RestoreCubemapSettings(saved, oldState, rendered);
    }
    return rendered;
}

// Goes through one flat texture that the faces share in turn, copying each picture into the cube
// texture. Faces outside the mask are not written.
bool Camera::RenderToCubemapTexture(Cubemap* target, int faceMask)
{
    if (target == nullptr)
    {
        ErrorString("Cubemap is null");
        return false;
    }
    if (target->GetTextureFormat() != kTexFormatRGB24 && target->GetTextureFormat() != kTexFormatARGB32)
    {
        ErrorString("Unsupported cubemap format - needs to be ARGB32 or RGB24");
        return false;
    }
    if (!DeviceRendersToCubemaps())
        return false;

    UpdateRenderersBeforeRendering();
    const int size = target->GetDataWidth();
    // Borrowed before any camera setting is changed, so the failure below can return with nothing
    // to put back.
    ScopedTempBuffer temporary(GetRenderTexturePool().GetTempBuffer(size, size, 1, 0, 0, 0, 1));
    if (temporary.Get() == nullptr)
    {
        ErrorString("Error while rendering to cubemap - failed to get temporary render texture");
        return false;
    }

    CameraRenderOldState oldState;
    oldState.Save();
    GetRenderManager().SetCurrentCamera(this);
    const CubemapRenderSettings saved = ApplyCubemapSettings(temporary.Get());
    GfxDevice& device = GetGfxDevice();
    bool rendered = false;
    {
        AutoGfxDeviceBeginEndFrame frame;
        if (device.IsValidState())
        {
            // Set once, since each face is drawn into this same texture.
            RenderTexture::SetActive(temporary.Get());
            device.SetUserBackfaceMode(true);
            for (int face = 0; face < kCubeFaceCount; ++face)
            {
                if ((faceMask & (1 << face)) == 0)
                    continue;
                SetCubemapFaceView(face);
                CustomCull(*this, true, m_UseOcclusionCulling);
                Render(kRenderFlagStandalone);
                // Must happen before the next face is drawn over these pixels.
                target->ReadPixels(face, 0, 0, size, size, 0, 0, device.GetInvertProjectionMatrix(), false);
            }
            rendered = true;
        }
        RestoreCubemapSettings(saved, oldState, rendered);
    }
    // Without a valid device the cube texture's pixels and colour space stay untouched.
    if (!rendered)
        return false;
    target->SetStoredColorSpace(1);
    // Called once after the last face, not once per face.
    target->UpdateImageData();
    return true;
}
