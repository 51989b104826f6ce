// Internal calls of KorvaEngine.Camera.
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// First step of nearly every instance call below. A wrapper with no native camera raises a managed
// exception here, so the callers dereference without a test. The reference is meant for the one
// call and should not be kept, as the camera can be destroyed between calls.
Camera& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Camera>(self);
}

// The functions in this namespace carry the managed names exactly, because the table further down
// builds each registered name from the function's own. Renaming one breaks its binding to the
// managed declaration.
float get_fieldOfView(MonoObject* self) { return Self(self).GetFov(); }
void set_fieldOfView(MonoObject* self, float value) { Self(self).SetFov(value); }
float get_nearClipPlane(MonoObject* self) { return Self(self).GetNear(); }
void set_nearClipPlane(MonoObject* self, float value) { Self(self).SetNear(value); }
float get_farClipPlane(MonoObject* self) { return Self(self).GetFar(); }
void set_farClipPlane(MonoObject* self, float value) { Self(self).SetFar(value); }
// Returns the stored setting that set_renderingPath writes. get_actualRenderingPath asks a
// different getter, so the two can give different answers.
int get_renderingPath(MonoObject* self) { return Self(self).GetRenderingPathSetting(); }
void set_renderingPath(MonoObject* self, int path) { Self(self).SetRenderingPath(path); }
int get_actualRenderingPath(MonoObject* self) { return Self(self).GetRenderingPath(); }
mono_bool get_hdr(MonoObject* self) { return Self(self).GetUsesHDR(); }
void set_hdr(MonoObject* self, mono_bool hdr) { Self(self).SetHDR(hdr); }
float get_orthographicSize(MonoObject* self) { return Self(self).GetOrthographicSize(); }
void set_orthographicSize(MonoObject* self, float value) { Self(self).SetOrthographicSize(value); }
mono_bool get_orthographic(MonoObject* self) { return Self(self).GetOrthographic(); }
void set_orthographic(MonoObject* self, mono_bool value) { Self(self).SetOrthographic(value); }
int get_transparencySortMode(MonoObject* self) { return Self(self).GetTransparencySortMode(); }
void set_transparencySortMode(MonoObject* self, int mode) { Self(self).SetTransparencySortMode(mode); }
float get_depth(MonoObject* self) { return Self(self).GetDepth(); }
void set_depth(MonoObject* self, float value) { Self(self).SetDepth(value); }
float get_aspect(MonoObject* self) { return Self(self).GetAspect(); }
void set_aspect(MonoObject* self, float value) { Self(self).SetAspect(value); }
// The casts keep all 32 bits: a mask with every layer set is 0xFFFFFFFF natively and -1 in the
// script, and the setter turns -1 back into the same mask.
int get_cullingMask(MonoObject* self) { return int(Self(self).GetCullingMask()); }
void set_cullingMask(MonoObject* self, int mask) { Self(self).SetCullingMask(UInt32(mask)); }
int get_eventMask(MonoObject* self) { return int(Self(self).GetEventMask()); }
void set_eventMask(MonoObject* self, int mask) { Self(self).SetEventMask(UInt32(mask)); }
// Structs in the INTERNAL_ accessors travel by address. The caller owns the storage and must pass
// a valid pointer, as it is written or read without a test.
void INTERNAL_get_backgroundColor(MonoObject* self, ColorRGBAf* color) { *color = Self(self).GetBackgroundColor(); }
void INTERNAL_set_backgroundColor(MonoObject* self, const ColorRGBAf* color) { Self(self).SetBackgroundColor(*color); }
void INTERNAL_get_rect(MonoObject* self, Rectf* rect) { *rect = Self(self).GetNormalizedViewportRect(); }
void INTERNAL_set_rect(MonoObject* self, const Rectf* rect) { Self(self).SetNormalizedViewportRect(*rect); }
// Passes the same argument to GetPixelRect as pixelWidth and pixelHeight do, so the three agree;
// change them together.
void INTERNAL_get_pixelRect(MonoObject* self, Rectf* rect) { *rect = Self(self).GetPixelRect(true); }
void INTERNAL_set_pixelRect(MonoObject* self, const Rectf* rect) { Self(self).SetPixelRect(*rect); }
float get_pixelWidth(MonoObject* self) { return Self(self).GetPixelRect(true).width; }
float get_pixelHeight(MonoObject* self) { return Self(self).GetPixelRect(true).height; }

MonoObject* get_targetTexture(MonoObject* self)
{
    return GetManagedWrapper(Self(self).GetTargetTexture());
}

void set_targetTexture(MonoObject* self, MonoObject* texture)
{
    // A null or destroyed texture is passed on as a null pointer and raises nothing, unlike a
    // destroyed camera.
    Self(self).SetTargetTexture(ManagedWrapperToNative<RenderTexture>(texture));
}

// A screen buffer names a display's surface record, which is freed when the display's surface is
// made again: one kept from before, or one a script made up, is no record to read or bind.
bool IsLiveScreenBuffer(const ManagedRenderBuffer& buffer)
{
    // Only a screen buffer with a surface needs the display check. A nonzero texture ID marks a
    // buffer that ResolveRenderBuffer has already judged, and a null surface names no record that
    // could have been freed.
    if (buffer.renderTextureInstanceID != 0 || buffer.surface == nullptr)
        return true;
    const ScreenManagerIPhone::Hooks& hooks = GetScreenManager().GetHooks();
    // While no hook is installed there is nothing to confirm the surface, so a screen buffer with
    // a non-null surface is refused.
    return hooks.isDisplayBuffer != nullptr && hooks.isDisplayBuffer(buffer.surface);
}

// Checks run from the most basic to the most specific: stale texture buffers, dead screen buffers,
// unequal sizes, then a mix of texture and screen. Each failure logs one message and returns with
// the camera's targets unchanged. The camera itself is resolved last, so a destroyed camera raises
// only once the buffers have passed.
void SetTargetBuffersImpl(MonoObject* self, const ManagedRenderBuffer* color, const ManagedRenderBuffer* depth)
{
    // Before the sizes are read: a buffer of a texture released or destroyed since it was taken
    // names a freed surface record.
    bool colorStale = false, depthStale = false;
    // Both buffers are resolved before either flag is tested, so one message covers a stale colour
    // buffer, a stale depth buffer or both. The boolean argument tells colour from depth.
    RenderTexture* colorTexture = ResolveRenderBuffer(*color, true, colorStale);
    RenderTexture* depthTexture = ResolveRenderBuffer(*depth, false, depthStale);
    if (colorStale || depthStale)
    {
        ErrorString(std::string("Camera.SetTargetBuffers: ") + kStaleRenderBufferMessage);
        return;
    }
    // Has to come before the size queries below, which read the surface records that a dead buffer
    // would still point to.
    if (!IsLiveScreenBuffer(*color) || !IsLiveScreenBuffer(*depth))
    {
        ErrorString("Camera.SetTargetBuffers: RenderBuffer is no buffer of a display now (its display's surface was made "
                    "again since it was taken); take the buffer again");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // The managed buffer stores its surface as an untyped pointer. The casts rest on the two
    // checks above, which are what tie the pointer to a current surface.
    const RenderSurfaceHandle colorSurface(static_cast<RenderSurfaceBase*>(color->surface));
    const RenderSurfaceHandle depthSurface(static_cast<RenderSurfaceBase*>(depth->surface));
    int colorWidth = 0, colorHeight = 0, depthWidth = 0, depthHeight = 0;
    device.GetRenderSurfaceSize(colorSurface, &colorWidth, &colorHeight);
    device.GetRenderSurfaceSize(depthSurface, &depthWidth, &depthHeight);
    // Both dimensions must match: 1024x768 colour with 1024x512 depth is refused although the
    // widths agree.
    if (colorWidth != depthWidth || colorHeight != depthHeight)
    {
        ErrorString("Camera.SetTargetBuffers can only accept RenderBuffers with same ext.");
        return;
    }
    // A null texture here means that the buffer belongs to a screen. Equal sizes do not rule out a
    // mix, since a texture can be exactly as large as the screen, so origin is tested separately.
    // This test and the next differ only in which side came from the texture.
    if (colorTexture != nullptr && depthTexture == nullptr)
    {
        ErrorString("You're trying to set color buffer from the RenderTexture and depth buffer from the screen.");
        return;
    }
    if (colorTexture == nullptr && depthTexture != nullptr)
    {
        ErrorString("You're trying to set color buffer from the screen and depth buffer from the RenderTexture.");
        return;
    }
    // By now both textures are set or both are null, so the camera never receives a half-texture,
    // half-screen pair from here.
    Self(self).SetTargetBuffers(colorSurface, depthSurface, colorTexture, depthTexture);
}

void INTERNAL_get_cameraToWorldMatrix(MonoObject* self, Matrix4x4f* matrix) { *matrix = Self(self).GetCameraToWorldMatrix(); }
void INTERNAL_get_worldToCameraMatrix(MonoObject* self, Matrix4x4f* matrix) { *matrix = Self(self).GetWorldToCameraMatrix(); }
// A matrix set by a script has its own way back: the matching Reset call, not a special matrix
// value.
void INTERNAL_set_worldToCameraMatrix(MonoObject* self, const Matrix4x4f* matrix) { Self(self).SetWorldToCameraMatrix(*matrix); }
void INTERNAL_CALL_ResetWorldToCameraMatrix(MonoObject* self) { Self(self).ResetWorldToCameraMatrix(); }
void INTERNAL_get_projectionMatrix(MonoObject* self, Matrix4x4f* matrix) { *matrix = Self(self).GetProjectionMatrix(); }
void INTERNAL_set_projectionMatrix(MonoObject* self, const Matrix4x4f* matrix) { Self(self).SetProjectionMatrix(*matrix); }
void INTERNAL_CALL_ResetProjectionMatrix(MonoObject* self) { Self(self).ResetProjectionMatrix(); }
void INTERNAL_CALL_ResetAspect(MonoObject* self) { Self(self).ResetAspect(); }
void INTERNAL_get_velocity(MonoObject* self, Vector3f* velocity) { *velocity = Self(self).GetVelocity(); }
int get_clearFlags(MonoObject* self) { return int(Self(self).GetClearFlags()); }
void set_clearFlags(MonoObject* self, int flags) { Self(self).SetClearFlags(UInt32(flags)); }

// The six point conversions return their struct by value, not through an out pointer as the
// INTERNAL_get_ accessors do, so their managed declarations must return a struct as well.
Vector3f INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, const Vector3f* point) { return Self(self).WorldToScreenPoint(*point); }
Vector3f INTERNAL_CALL_WorldToViewportPoint(MonoObject* self, const Vector3f* point) { return Self(self).WorldToViewportPoint(*point); }
Vector3f INTERNAL_CALL_ViewportToWorldPoint(MonoObject* self, const Vector3f* point) { return Self(self).ViewportToWorldPoint(*point); }
Vector3f INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* point) { return Self(self).ScreenToWorldPoint(*point); }
Vector3f INTERNAL_CALL_ScreenToViewportPoint(MonoObject* self, const Vector3f* point) { return Self(self).ScreenToViewportPoint(*point); }
Vector3f INTERNAL_CALL_ViewportToScreenPoint(MonoObject* self, const Vector3f* point) { return Self(self).ViewportToScreenPoint(*point); }

Ray INTERNAL_CALL_ViewportPointToRay(MonoObject* self, const Vector3f* point)
{
    // Only x and y choose the ray. The point's z is dropped, so (0.5, 0.5, 10) and (0.5, 0.5, 0)
    // give the same one.
    return Self(self).ViewportPointToRay(Vector2f(point->x, point->y));
}

Ray INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* point)
{
    // As with the viewport version, z plays no part; x and y are screen coordinates here.
    return Self(self).ScreenPointToRay(Vector2f(point->x, point->y));
}

// The first camera (exactly of the Camera class) that is enabled on an active game object
// tagged MainCamera, in the order the tagged objects were linked; searched on every call.
MonoObject* get_main()
{
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(kMainCameraTag, tagged);
    for (GameObject* gameObject : tagged)
    {
        Component* component = gameObject->QueryComponentExactClassID(Camera::kClassID);
        // The query gives null for a tagged object without a Camera, and asking for the exact
        // class ID is what makes the cast valid. If the first tagged object has a disabled camera
        // and the second an enabled one, the second is returned.
        if (component != nullptr && static_cast<Camera*>(component)->GetEnabled())
            return GetManagedWrapper(component);
    }
    // With no match the script gets null and nothing is logged.
    return nullptr;
}

MonoObject* get_current()
{
    return GetManagedWrapper(GetRenderManager().GetCurrentCamera());
}

// The on-screen cameras, then those that draw into textures, each by depth.
MonoArray* get_allCameras()
{
    const RenderManager& manager = GetRenderManager();
    std::vector<Camera*> cameras;
    // Loops over the addresses of the two lists so neither is copied. The lists hold instance IDs,
    // not pointers, so every entry is resolved to its camera on the way into the vector, and the
    // order of the lists becomes the order of the managed array.
    for (const std::list<int>* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (int instanceID : *list)
            cameras.push_back(PPtr<Camera>::FromInstanceID(instanceID).Get());
    // The class is needed to give the managed array its element type, Camera[].
    MonoClass* cameraClass = GetScriptingManager().FindClass("KorvaEngine", "Camera");
    return CreateManagedWrapperArray(cameraClass, cameras);
}

// The screen's size; the camera is not consulted.
float GetScreenWidth(MonoObject*) { return float(GetScreenManager().GetWidth()); }
float GetScreenHeight(MonoObject*) { return float(GetScreenManager().GetHeight()); }

void DoClear(MonoObject* self) { Self(self).Clear(); }
// Renders without a replacement shader. RenderDontRestore makes the same call with one more flag,
// which leaves the render state as the camera set it.
void Render(MonoObject* self) { Self(self).StandaloneRender(Camera::kRenderFlagSetRenderTarget); }

// Applies the replacement to this one render call by passing it as arguments, where
// SetReplacementShader hands it to the camera to hold. The camera is resolved first, so a
// destroyed camera raises before the shader is looked at.
void RenderWithShader(MonoObject* self, MonoObject* shader, MonoString* replacementTag)
{
    Camera& camera = Self(self);
    Shader* replacement = ManagedWrapperToNative<Shader>(shader);
    // The shader travels as an instance ID, with 0 standing for a null or destroyed shader.
    camera.StandaloneRender(Camera::kRenderFlagSetRenderTarget, replacement != nullptr ? replacement->GetInstanceID() : 0,
                            ManagedStringArgToStdString(replacementTag));
}

void SetReplacementShader(MonoObject* self, MonoObject* shader, MonoString* replacementTag)
{
    Camera& camera = Self(self);
    Shader* replacement = ManagedWrapperToNative<Shader>(shader);
    // Uses the same rule as RenderWithShader: no shader becomes ID 0, which is also what
    // ResetReplacementShader passes. Setting a null shader therefore names the same shader as a
    // reset.
    camera.SetReplacementShader(replacement != nullptr ? replacement->GetInstanceID() : 0,
                                ManagedStringArgToStdString(replacementTag));
}

void INTERNAL_CALL_ResetReplacementShader(MonoObject* self) { Self(self).SetReplacementShader(0, std::string()); }
mono_bool get_useOcclusionCulling(MonoObject* self) { return Self(self).GetUseOcclusionCulling(); }
void set_useOcclusionCulling(MonoObject* self, mono_bool use) { Self(self).SetUseOcclusionCulling(use); }

void RenderDontRestore(MonoObject* self)
{
    Self(self).StandaloneRender(Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagDontRestoreRenderState);
}

// The camera may be null here, so it is resolved without raising. A live camera makes itself
// current; null or a destroyed one means that no camera is current any more.
void SetupCurrent(MonoObject* camera)
{
    if (Camera* native = ManagedWrapperToNative<Camera>(camera))
    {
        native->SetupCurrent();
        return;
    }
    GetRenderManager().SetCurrentCamera(nullptr);
    // Clearing the current camera alone would leave its render texture active, so that is dropped
    // as well.
    RenderTexture::SetActive(nullptr, -1, 0);
}

// Target for a cubemap held in a render texture; the next function does the same for a Cubemap
// asset. Both raise for a destroyed camera but only log for a missing target and return false, so
// a script has to look at the result.
mono_bool Internal_RenderToCubemapRT(MonoObject* self, MonoObject* cubemap, int faceMask)
{
    Camera& camera = Self(self);
    RenderTexture* target = ManagedWrapperToNative<RenderTexture>(cubemap);
    if (target == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return false;
    }
    // The face mask is passed through unchecked, and the camera's own success flag becomes the
    // result.
    return camera.RenderToCubemap(target, faceMask);
}

mono_bool Internal_RenderToCubemapTexture(MonoObject* self, MonoObject* cubemap, int faceMask)
{
    Camera& camera = Self(self);
    Cubemap* target = ManagedWrapperToNative<Cubemap>(cubemap);
    if (target == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return false;
    }
    return camera.RenderToCubemapTexture(target, faceMask);
}

MonoArray* get_layerCullDistances(MonoObject* self)
{
    // The script gets a managed array of kNumLayers floats. Writing to its elements does not reach
    // the camera; the array has to be assigned back through the setter.
    return NewManagedArrayCopy(mono_get_single_class(), Self(self).GetLayerCullDistances(), kNumLayers);
}

void set_layerCullDistances(MonoObject* self, MonoArray* distances)
{
    // The raise has to leave this function, as the next statement reads the array's length.
    if (distances == nullptr)
        RaiseNullReferenceException("(null)");
    // The setter below receives a bare pointer with no length, so a shorter array would be read
    // past its end; a longer one is refused too. The test uses kNumLayers while the message spells
    // out 32, so a change of the constant needs both.
    if (GetManagedArrayLength(distances) != kNumLayers)
        RaiseKorvaException(" Array needs to contain exactly 32 floats for layerCullDistances.");
    Self(self).SetLayerCullDistances(ManagedArrayElements<float>(distances));
}

mono_bool get_layerCullSpherical(MonoObject* self) { return Self(self).GetLayerCullSpherical(); }
void set_layerCullSpherical(MonoObject* self, mono_bool spherical) { Self(self).SetLayerCullSpherical(spherical); }

void CopyFrom(MonoObject* self, MonoObject* other)
{
    Camera& camera = Self(self);
    Camera* source = ManagedWrapperToNative<Camera>(other);
    // A missing source is logged and leaves this camera as it was, whereas a destroyed target
    // camera has already raised above.
    if (source == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera.CopyFrom(*source);
}

int get_depthTextureMode(MonoObject* self) { return int(Self(self).GetDepthTextureMode()); }
// The mode is carried as a set of bits, so it is cast between signed and unsigned without changing
// them.
void set_depthTextureMode(MonoObject* self, int mode) { Self(self).SetDepthTextureMode(UInt32(mode)); }
mono_bool get_clearStencilAfterLightingPass(MonoObject* self) { return Self(self).GetClearStencilAfterLightingPass(); }
void set_clearStencilAfterLightingPass(MonoObject* self, mono_bool clear) { Self(self).SetClearStencilAfterLightingPass(clear); }

// Every object passes this player's filter.
mono_bool IsFiltered(MonoObject*, MonoObject*) { return true; }

// Builds both halves of a row from one token: #name gives the text after the class name and name
// gives the function. For example, get_main is registered as KorvaEngine.Camera::get_main.
#define CAMERA_CALL(name) KORVA_ICALL("KorvaEngine.Camera::" #name, name)
// A function above can be called from scripts only through its row here, so adding an accessor
// takes both the function and a row.
const InternalCall kCameraCalls[] = {
    CAMERA_CALL(get_fieldOfView),
    CAMERA_CALL(set_fieldOfView),
    CAMERA_CALL(get_nearClipPlane),
    CAMERA_CALL(set_nearClipPlane),
    CAMERA_CALL(get_farClipPlane),
    CAMERA_CALL(set_farClipPlane),
    CAMERA_CALL(get_renderingPath),
    CAMERA_CALL(set_renderingPath),
    CAMERA_CALL(get_actualRenderingPath),
    CAMERA_CALL(get_hdr),
    CAMERA_CALL(set_hdr),
    CAMERA_CALL(get_orthographicSize),
    CAMERA_CALL(set_orthographicSize),
    CAMERA_CALL(get_orthographic),
    CAMERA_CALL(set_orthographic),
    CAMERA_CALL(get_transparencySortMode),
    CAMERA_CALL(set_transparencySortMode),
    CAMERA_CALL(get_depth),
    CAMERA_CALL(set_depth),
    CAMERA_CALL(get_aspect),
    CAMERA_CALL(set_aspect),
    CAMERA_CALL(get_cullingMask),
    CAMERA_CALL(set_cullingMask),
    CAMERA_CALL(get_eventMask),
    CAMERA_CALL(set_eventMask),
    CAMERA_CALL(INTERNAL_get_backgroundColor),
    CAMERA_CALL(INTERNAL_set_backgroundColor),
    CAMERA_CALL(INTERNAL_get_rect),
    CAMERA_CALL(INTERNAL_set_rect),
    CAMERA_CALL(INTERNAL_get_pixelRect),
    CAMERA_CALL(INTERNAL_set_pixelRect),
    CAMERA_CALL(get_targetTexture),
    CAMERA_CALL(set_targetTexture),
    CAMERA_CALL(SetTargetBuffersImpl),
    CAMERA_CALL(get_pixelWidth),
    CAMERA_CALL(get_pixelHeight),
    CAMERA_CALL(INTERNAL_get_cameraToWorldMatrix),
    CAMERA_CALL(INTERNAL_get_worldToCameraMatrix),
    CAMERA_CALL(INTERNAL_set_worldToCameraMatrix),
    CAMERA_CALL(INTERNAL_CALL_ResetWorldToCameraMatrix),
    CAMERA_CALL(INTERNAL_get_projectionMatrix),
    CAMERA_CALL(INTERNAL_set_projectionMatrix),
    CAMERA_CALL(INTERNAL_CALL_ResetProjectionMatrix),
    CAMERA_CALL(INTERNAL_CALL_ResetAspect),
    CAMERA_CALL(INTERNAL_get_velocity),
    CAMERA_CALL(get_clearFlags),
    CAMERA_CALL(set_clearFlags),
    CAMERA_CALL(INTERNAL_CALL_WorldToScreenPoint),
    CAMERA_CALL(INTERNAL_CALL_WorldToViewportPoint),
    CAMERA_CALL(INTERNAL_CALL_ViewportToWorldPoint),
    CAMERA_CALL(INTERNAL_CALL_ScreenToWorldPoint),
    CAMERA_CALL(INTERNAL_CALL_ScreenToViewportPoint),
    CAMERA_CALL(INTERNAL_CALL_ViewportToScreenPoint),
    CAMERA_CALL(INTERNAL_CALL_ViewportPointToRay),
    CAMERA_CALL(INTERNAL_CALL_ScreenPointToRay),
    CAMERA_CALL(get_main),
    CAMERA_CALL(get_current),
    CAMERA_CALL(get_allCameras),
    CAMERA_CALL(GetScreenWidth),
    CAMERA_CALL(GetScreenHeight),
    CAMERA_CALL(DoClear),
    CAMERA_CALL(Render),
    CAMERA_CALL(RenderWithShader),
    CAMERA_CALL(SetReplacementShader),
    CAMERA_CALL(INTERNAL_CALL_ResetReplacementShader),
    CAMERA_CALL(get_useOcclusionCulling),
    CAMERA_CALL(set_useOcclusionCulling),
    CAMERA_CALL(RenderDontRestore),
    CAMERA_CALL(SetupCurrent),
    CAMERA_CALL(Internal_RenderToCubemapRT),
    CAMERA_CALL(Internal_RenderToCubemapTexture),
    CAMERA_CALL(get_layerCullDistances),
    CAMERA_CALL(set_layerCullDistances),
    CAMERA_CALL(get_layerCullSpherical),
    CAMERA_CALL(set_layerCullSpherical),
    CAMERA_CALL(CopyFrom),
    CAMERA_CALL(get_depthTextureMode),
    CAMERA_CALL(set_depthTextureMode),
    CAMERA_CALL(get_clearStencilAfterLightingPass),
    CAMERA_CALL(set_clearStencilAfterLightingPass),
    CAMERA_CALL(IsFiltered),
};
#undef CAMERA_CALL

// Called by the camera code through the hook installed at registration; it forwards the culling
// mask to a managed terrain method. If there is no scripting manager, or the method was not found,
// it returns quietly and no terrain is culled.
void InvokeCullAllTerrains(int cullingMask)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    // The method is read from the manager's common classes on each call, so nothing here holds a
    // method pointer between calls.
    ScriptingMethod* method = scripting != nullptr ? scripting->GetCommonClasses().cullAllTerrains : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(cullingMask);
    // A terrain class whose method takes other parameters is not called.
    invocation.CheckAndInvoke();
}

// The shadow counterpart of the function above: it passes the light's managed wrapper in place of
// a mask, and likewise does nothing without a manager or method.
void InvokeCullAllTerrainsShadowCaster(const Light& light)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    ScriptingMethod* method = scripting != nullptr ? scripting->GetCommonClasses().cullAllTerrainsShadowCaster : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    // The hook receives a const light, but the wrapper look-up and the log context take non-const
    // pointers; the casts serve only that.
    invocation.arguments.AddObject(GetManagedWrapper(const_cast<Light*>(&light)));
    invocation.logContext = const_cast<Light*>(&light);
    // As above, the parameters are compared first, and a method that does not take a single light
    // argument is not called.
    invocation.CheckAndInvoke();
}
}  // namespace

void RegisterCameraInternalCalls()
{
    RegisterInternalCalls(kCameraCalls);
    // The two functions are local to this file, so handing over their addresses is how the camera
    // code reaches them. Until this has run, the camera has no terrain callbacks from here.
    Camera::SetTerrainCullingHooks(&InvokeCullAllTerrains, &InvokeCullAllTerrainsShadowCaster);
}
