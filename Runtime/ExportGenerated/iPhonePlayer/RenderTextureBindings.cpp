// Internal calls of KorvaEngine.RenderTexture.
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Connects the managed RenderTexture class to native render textures: creating them, borrowing
// them from the temporary pool, changing their settings, and choosing the active target. Most
// functions resolve the wrapper here and raise when it has no native object; ReleaseTemporary,
// WriteBuffer, set_active and SupportsStencil use the lookup that yields null, because a missing
// texture has a meaning of its own there. Size, format and the other settings live in the native
// object, while the active texture and the enabled switch are global and take no wrapper.
// RegisterRenderTextureInternalCalls publishes the table that makes all this callable.
RenderTexture& RT(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<RenderTexture>(self);
}

// Width and height 0 count as powers of two.
bool IsPowerOfTwoOrZero(int value)
{
    // Subtracting 1 flips the lowest set bit and those below it, so the result is zero when at
    // most one bit was set: 256 & 255 is 0, while 96 & 95 is 64. For 0 the mask is -1 and the
    // result is again 0.
    return (value & (value - 1)) == 0;
}

int DepthFormatToBits(int format)
{
    // Format 0 gives 0 bits, format 1 gives 16, and every other value gives 24.
    return format == 0 ? 0 : format == 1 ? 16 : 24;
}

void Internal_CreateRenderTexture(MonoObject* self)
{
    RenderTexture* texture = static_cast<RenderTexture*>(
        Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    // The new object is marked and given its defaults before AwakeFromLoad, which therefore runs
    // on settled values and with the managed wrapper already attached.
    texture->SetCreatedFromScript(true);
    texture->ResetToDefaults();
    AttachManagedWrapper(self, texture);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
}

MonoObject* GetTemporary(int width, int height, int depthBits, int format, int readWrite, int antiAliasing)
{
    // The pool hands out the texture and takes it back through ReleaseTemporary. The requested
    // bits go through the same conversion as in set_depth, while color format, read-write mode and
    // sample count pass unchanged.
    RenderTexture* texture = GetRenderTexturePool().GetTempBuffer(width, height, DepthBitsToFormat(depthBits), format,
                                                                  kTempBufferDiscardContents, readWrite, antiAliasing);
    return GetManagedWrapper(texture);
}

void ReleaseTemporary(MonoObject* temp)
{
    // Null, or a wrapper whose native texture is gone, is ignored rather than raised, so scripts
    // may release without checking first.
    if (RenderTexture* texture = ManagedWrapperToNative<RenderTexture>(temp))
        GetRenderTexturePool().ReleaseTempBuffer(texture);
}

int Internal_GetWidth(MonoObject* texture) { return RT(texture).GetWidth(); }
void Internal_SetWidth(MonoObject* texture, int width) { RT(texture).SetWidth(width); }
int Internal_GetHeight(MonoObject* texture) { return RT(texture).GetHeight(); }
void Internal_SetHeight(MonoObject* texture, int height) { RT(texture).SetHeight(height); }
void Internal_SetSRGBReadWrite(MonoObject* texture, mono_bool sRGB) { RT(texture).SetSRGBReadWrite(sRGB); }

// Scripts see depth in bits while the texture stores a format, so a value read back is 0, 16 or 24
// whatever number was assigned.
int get_depth(MonoObject* self) { return DepthFormatToBits(RT(self).GetDepthFormat()); }
void set_depth(MonoObject* self, int bits) { RT(self).SetDepthFormat(DepthBitsToFormat(bits)); }

mono_bool get_isPowerOfTwo(MonoObject* self)
{
    const RenderTexture& texture = RT(self);
    return IsPowerOfTwoOrZero(texture.GetWidth()) && IsPowerOfTwoOrZero(texture.GetHeight());
}

// The size decides; the flag is kept for scripts that set it.
void set_isPowerOfTwo(MonoObject* self, mono_bool)
{
    // The value is dropped; the lookup stays so that a wrapper without a native texture raises as
    // it does for the other properties.
    RT(self);
}

mono_bool get_sRGB(MonoObject* self) { return RT(self).GetSRGBReadWrite(); }
int get_format(MonoObject* self) { return RT(self).GetColorFormat(); }
void set_format(MonoObject* self, int format) { RT(self).SetColorFormat(format); }
mono_bool get_useMipMap(MonoObject* self) { return RT(self).HasMipMap(); }
void set_useMipMap(MonoObject* self, mono_bool mipMap) { RT(self).SetMipMap(mipMap); }
// The cube and volume flags are two views of one dimension, so setting one replaces the other, and
// passing false to either setter makes the texture 2D.
mono_bool get_isCubemap(MonoObject* self) { return RT(self).GetDimension() == kTexDimCUBE; }
void set_isCubemap(MonoObject* self, mono_bool cube) { RT(self).SetDimension(cube ? kTexDimCUBE : kTexDim2D); }
mono_bool get_isVolume(MonoObject* self) { return RT(self).GetDimension() == kTexDim3D; }
void set_isVolume(MonoObject* self, mono_bool volume) { RT(self).SetDimension(volume ? kTexDim3D : kTexDim2D); }
int get_volumeDepth(MonoObject* self) { return RT(self).GetVolumeDepth(); }
void set_volumeDepth(MonoObject* self, int depth) { RT(self).SetVolumeDepth(depth); }
int get_antiAliasing(MonoObject* self) { return RT(self).GetAntiAliasing(); }
void set_antiAliasing(MonoObject* self, int samples) { RT(self).SetAntiAliasing(samples); }
mono_bool get_enableRandomWrite(MonoObject* self) { return RT(self).GetEnableRandomWrite(); }
void set_enableRandomWrite(MonoObject* self, mono_bool enable) { RT(self).SetEnableRandomWrite(enable); }

mono_bool INTERNAL_CALL_Create(MonoObject* self) { return RT(self).Create(); }
void INTERNAL_CALL_Release(MonoObject* self) { RT(self).Release(); }
mono_bool INTERNAL_CALL_IsCreated(MonoObject* self) { return RT(self).IsCreated(); }
void INTERNAL_CALL_DiscardContents(MonoObject* self) { RT(self).DiscardContents(); }
void DiscardContents(MonoObject* self, mono_bool color, mono_bool depth) { RT(self).DiscardContents(color, depth); }
void INTERNAL_CALL_MarkRestoreExpected(MonoObject* self) { RT(self).MarkRestoreExpected(); }

void WriteBuffer(MonoObject* self, ManagedRenderBuffer* buffer, bool depth)
{
    RenderTexture* texture = ManagedWrapperToNative<RenderTexture>(self);
    // A missing texture gives instance ID 0 and a null surface, so the caller's struct is filled
    // in on this path too.
    if (texture == nullptr)
    {
        *buffer = ManagedRenderBuffer{0, nullptr};
        return;
    }
    // The surface handles are read after creation, so asking for a buffer is enough to create a
    // texture that isn't created yet.
    if (!texture->IsCreated())
        texture->Create();
    const RenderSurfaceHandle surface = depth ? texture->GetDepthSurfaceHandle() : texture->GetColorSurfaceHandle();
    *buffer = ManagedRenderBuffer{texture->GetInstanceID(), surface.object};
}

void GetColorBuffer(MonoObject* self, ManagedRenderBuffer* buffer) { WriteBuffer(self, buffer, false); }
void GetDepthBuffer(MonoObject* self, ManagedRenderBuffer* buffer) { WriteBuffer(self, buffer, true); }

void SetGlobalShaderProperty(MonoObject* self, MonoString* propertyName)
{
    RT(self).SetGlobalShaderProperty(ManagedStringToPropertyName(propertyName));
}

MonoObject* get_active()
{
    return GetManagedWrapper(RenderTexture::GetActive());
}

void set_active(MonoObject* value)
{
    // Null is a valid value here: it makes no render texture active.
    RenderTexture* texture = ManagedWrapperToNative<RenderTexture>(value);
    RenderTexture::SetActive(texture, -1, 0);
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // The write conversion follows the new target. In linear color space it is on for no texture
    // or an sRGB texture and off for a texture without the sRGB flag; in any other color space it
    // is off.
    GetGfxDevice().SetSRGBWrite(linear && (texture == nullptr || texture->GetSRGBReadWrite()));
}

mono_bool get_enabled() { return RenderTexture::IsEnabled(); }
void set_enabled(mono_bool enabled) { RenderTexture::SetEnabled(enabled); }

// No device here needs the half-texel shift.
void Internal_GetTexelOffset(MonoObject* texture, Vector2f* offset)
{
    // The lookup is made only to raise for a wrapper without a native texture; the offset doesn't
    // depend on the texture.
    RT(texture);
    *offset = Vector2f(0.0f, 0.0f);
}

mono_bool SupportsStencil(MonoObject* texture)
{
    // A missing texture is passed on as null, so the answer for that case comes from
    // RenderTexture::SupportsStencil.
    return RenderTexture::SupportsStencil(ManagedWrapperToNative<RenderTexture>(texture));
}

#define RT_CALL(name) KORVA_ICALL("KorvaEngine.RenderTexture::" #name, name)
// A function added above can't be called from scripts until it is listed here under the name of
// its managed method.
const InternalCall kRenderTextureCalls[] = {
    RT_CALL(Internal_CreateRenderTexture),
    RT_CALL(GetTemporary),
    RT_CALL(ReleaseTemporary),
    RT_CALL(Internal_GetWidth),
    RT_CALL(Internal_SetWidth),
    RT_CALL(Internal_GetHeight),
    RT_CALL(Internal_SetHeight),
    RT_CALL(Internal_SetSRGBReadWrite),
    RT_CALL(get_depth),
    RT_CALL(set_depth),
    RT_CALL(get_isPowerOfTwo),
    RT_CALL(set_isPowerOfTwo),
    RT_CALL(get_sRGB),
    RT_CALL(get_format),
    RT_CALL(set_format),
    RT_CALL(get_useMipMap),
    RT_CALL(set_useMipMap),
    RT_CALL(get_isCubemap),
    RT_CALL(set_isCubemap),
    RT_CALL(get_isVolume),
    RT_CALL(set_isVolume),
    RT_CALL(get_volumeDepth),
    RT_CALL(set_volumeDepth),
    RT_CALL(get_antiAliasing),
    RT_CALL(set_antiAliasing),
    RT_CALL(get_enableRandomWrite),
    RT_CALL(set_enableRandomWrite),
    RT_CALL(INTERNAL_CALL_Create),
    RT_CALL(INTERNAL_CALL_Release),
    RT_CALL(INTERNAL_CALL_IsCreated),
    RT_CALL(INTERNAL_CALL_DiscardContents),
    RT_CALL(DiscardContents),
    RT_CALL(INTERNAL_CALL_MarkRestoreExpected),
    RT_CALL(GetColorBuffer),
    RT_CALL(GetDepthBuffer),
    RT_CALL(SetGlobalShaderProperty),
    RT_CALL(get_active),
    RT_CALL(set_active),
    RT_CALL(get_enabled),
    RT_CALL(set_enabled),
    RT_CALL(Internal_GetTexelOffset),
    RT_CALL(SupportsStencil),
};
#undef RT_CALL
}  // namespace

void RegisterRenderTextureInternalCalls()
{
    RegisterInternalCalls(kRenderTextureCalls);
}
