// Internal calls of KorvaEngine.WebCamTexture.
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Logged in more cases than a stopped camera: CanReadPixels also uses it for a playing, readable
// texture that has no frame buffer, and GetPixels32 uses it whenever the buffer is null.
constexpr char kNotRunning[] = "Cannot get pixels when webcam is not running";
constexpr char kNotReadable[] = "Cannot get pixels when webcam is non-readable";

// KorvaEngine.WebCamDevice as it lies in a managed array.
struct ManagedWebCamDevice
{
    // A managed reference, so it must be stored through the garbage collector's write barrier, as
    // get_devices does.
    MonoString* name;
    // Bit 0 is set for a front-facing camera; the other bits are written as zero.
    int32_t flags;
};

// Turns the script's object into the native texture, afresh on each call. The result is
// dereferenced without a null test, so the bindings rely on ManagedWrapperToNativeOrThrow not
// returning when there is no native object.
WebCamTexture& Cam(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<WebCamTexture>(self);
}

// The frame can be read: playing, readable and with a frame buffer; the refusal is logged. A
// non-readable texture keeps no buffer, so readability is asked before the buffer.
bool CanReadPixels(const WebCamTexture& texture)
{
    // Asked only while playing, so a camera that is both stopped and non-readable falls through to
    // the next test and is reported as not running.
    if (texture.IsPlaying() && !texture.IsReadable())
    {
        ErrorStringObject(kNotReadable, texture.GetInstanceID());
        return false;
    }
    if (!texture.IsPlaying() || texture.GetImageBuffer() == nullptr)
    {
        ErrorStringObject(kNotRunning, texture.GetInstanceID());
        return false;
    }
    return true;
}

// Builds the native texture behind a wrapper that the script has already allocated. The defaults
// are set first and the requested values last, so the reset cannot overwrite what the script asked
// for.
void WebCamTexture_CUSTOM_Internal_CreateWebCamTexture(MonoObject* self, MonoString* device, int requestedWidth,
                                                       int requestedHeight, int requestedFPS)
{
    WebCamTexture* texture = static_cast<WebCamTexture*>(
        Object::CreateInstanceOfClass(WebCamTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->ResetToDefaults();
    // From here on Cam(self) can find the texture; before this line the wrapper has no native
    // side.
    AttachManagedWrapper(self, texture);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    texture->SetRequestedWidth(requestedWidth);
    texture->SetRequestedHeight(requestedHeight);
    // The constructor takes a whole number of frames per second, while the native value and the
    // requestedFPS property are floats, so 30 becomes 30.0f.
    texture->SetRequestedFPS(static_cast<float>(requestedFPS));
    texture->SetDevice(ManagedStringToUtf8(device));
}

// The one-line bindings from here on add no checks of their own: they resolve the wrapper and pass
// the call or value straight to the native texture.
void WebCamTexture_CUSTOM_INTERNAL_CALL_Play(MonoObject* self) { Cam(self).Play(); }
void WebCamTexture_CUSTOM_INTERNAL_CALL_Pause(MonoObject* self) { Cam(self).Pause(); }
void WebCamTexture_CUSTOM_INTERNAL_CALL_Stop(MonoObject* self) { Cam(self).Stop(); }
mono_bool WebCamTexture_Get_Custom_PropIsPlaying(MonoObject* self) { return Cam(self).IsPlaying(); }

// Reports the stored device name, or the first camera in the device list when none is stored. That
// fallback is worked out on each call and not written back, so the answer can change with the list
// while the stored name stays empty.
MonoString* WebCamTexture_Get_Custom_PropDeviceName(MonoObject* self)
{
    const WebCamTexture& texture = Cam(self);
    if (!texture.GetDevice().empty())
        return CreateManagedStringFromStd(texture.GetDevice());
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    // An empty list must be tested before devices[0] is touched; the script then gets this fixed
    // text instead of a camera's name.
    return CreateManagedStringFromStd(devices.empty() ? std::string("no camera available.") : devices[0].name);
}

void WebCamTexture_Set_Custom_PropDeviceName(MonoObject* self, MonoString* name) { Cam(self).SetDevice(ManagedStringToUtf8(name)); }
float WebCamTexture_Get_Custom_PropRequestedFPS(MonoObject* self) { return Cam(self).GetRequestedFPS(); }
void WebCamTexture_Set_Custom_PropRequestedFPS(MonoObject* self, float fps) { Cam(self).SetRequestedFPS(fps); }
int WebCamTexture_Get_Custom_PropRequestedWidth(MonoObject* self) { return Cam(self).GetRequestedWidth(); }
void WebCamTexture_Set_Custom_PropRequestedWidth(MonoObject* self, int width) { Cam(self).SetRequestedWidth(width); }
int WebCamTexture_Get_Custom_PropRequestedHeight(MonoObject* self) { return Cam(self).GetRequestedHeight(); }
void WebCamTexture_Set_Custom_PropRequestedHeight(MonoObject* self, int height) { Cam(self).SetRequestedHeight(height); }
mono_bool WebCamTexture_Get_Custom_PropIsReadable(MonoObject* self) { return Cam(self).IsReadable(); }
// One-way for scripts: no call in the table below sets readable back to true. On a playing camera
// GetPixel and GetPixels are refused afterwards.
void WebCamTexture_CUSTOM_MarkNonReadable(MonoObject* self) { Cam(self).SetReadable(false); }
int WebCamTexture_Get_Custom_PropVideoRotationAngle(MonoObject* self) { return Cam(self).GetVideoRotationAngle(); }
mono_bool WebCamTexture_Get_Custom_PropDidUpdateThisFrame(MonoObject* self) { return Cam(self).DidUpdateThisFrame(); }
mono_bool WebCamTexture_Get_Custom_PropVideoVerticallyMirrored(MonoObject* self) { return Cam(self).IsVideoVerticallyMirrored(); }

// Static on the managed side, hence no self parameter. Returns null only when the managed class is
// missing; with no cameras the script gets an array of length zero.
MonoArray* WebCamTexture_Get_Custom_PropDevices()
{
    MonoClass* klass = GetScriptingManager().FindClass("KorvaEngine", "WebCamDevice");
    if (klass == nullptr)
    {
        ErrorString("The scripting runtime has no KorvaEngine.WebCamDevice class");
        return nullptr;
    }
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, devices.size());
    for (size_t i = 0; i < devices.size(); ++i)
    {
        // WebCamDevice is a value type, so the array holds the records themselves, not references
        // to them. Element i starts i * sizeof(ManagedWebCamDevice) bytes into the data; with
        // 8-byte pointers the record is 16 bytes and element 2 starts at byte 32. The native
        // struct must therefore match the managed one in size as well as in field order.
        ManagedWebCamDevice* element =
            reinterpret_cast<ManagedWebCamDevice*>(mono_array_addr_with_size(array, sizeof(ManagedWebCamDevice), i));
        // The barrier tells the collector about a reference written from native code; with a plain
        // assignment it could miss the new string.
        mono_gc_wbarrier_generic_store(&element->name, reinterpret_cast<MonoObject*>(CreateManagedStringFromStd(devices[i].name)));
        // A plain integer, which the collector does not track, so it needs no barrier.
        element->flags = devices[i].frontFacing ? 1 : 0;
    }
    return array;
}

// Reads one pixel of the current frame. A refused read has already been logged by CanReadPixels
// and gives transparent black, so a script cannot tell it from a real pixel of that value by the
// result alone.
ColorRGBAf WebCamTexture_CUSTOM_GetPixel(MonoObject* self, int x, int y)
{
    const WebCamTexture& texture = Cam(self);
    if (!CanReadPixels(texture))
        return ColorRGBAf(0, 0, 0, 0);
    const ColorRGBA32 pixel =
        GetImagePixel(reinterpret_cast<const uint8_t*>(texture.GetImageBuffer()), texture.GetBufferWidth(),
                      texture.GetBufferHeight(), texture.GetBufferTextureFormat(), texture.GetWrapMode() == kTexWrapClamp, x, y);
    // Maps bytes 0 to 255 onto 0.0 to 1.0: 255 gives 1.0 and 51 gives 0.2.
    return ColorRGBAf(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f);
}

// Copies a block of the frame into a new array of float colours. The result is an array in each
// case: of length zero for a refused size, of the asked length but without pixels when the camera
// cannot be read, and filled otherwise.
MonoArray* WebCamTexture_CUSTOM_GetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight)
{
    const WebCamTexture& texture = Cam(self);
    MonoClass* colorClass = GetScriptingManager().GetCommonClasses().color;
    // A block such as 0 x 5 is legal: it skips the camera check, passes the size test and returns
    // an empty array with nothing logged. A block of -1 x 0 is still refused, because the negative
    // test does not look at this flag.
    const bool empty = blockWidth == 0 || blockHeight == 0;
    // A stopped or non-readable camera says so first; its block is then bounded by the texture's
    // own size, as there is no frame to bound it.
    const bool readable = blockWidth >= 0 && blockHeight >= 0 && !empty && CanReadPixels(texture);
    // The limits come from the buffer about to be read, since its size is kept apart from the
    // texture's data size.
    const int limitWidth = readable ? texture.GetBufferWidth() : texture.GetDataWidth();
    const int limitHeight = readable ? texture.GetBufferHeight() : texture.GetDataHeight();
    // A script's block size must not size the allocation: negative sizes, and blocks larger than
    // the frame, are refused before any array is made.
    if (blockWidth < 0 || blockHeight < 0 ||
        (!empty && (blockWidth > limitWidth || blockHeight > limitHeight ||
                    int64_t(blockWidth) * blockHeight > int64_t(limitWidth) * limitHeight)))
    {
        // With a 640 x 480 frame, 640 x 480 is accepted and 641 x 1 ends here because 641 > 640.
        // The area test widens to 64 bits before multiplying, as 70000 x 70000 is 4,900,000,000
        // and does not fit an int.
        ErrorStringObject(FormatString("GetPixels: a block of %d x %d does not fit the webcam's %d x %d frame", blockWidth,
                                       blockHeight, limitWidth, limitHeight),
                          texture.GetInstanceID());
        return NewManagedArray(colorClass, 0);
    }
    // Safe to size from the script's numbers only because the test above has bounded both of them;
    // moving it up would undo that.
    MonoArray* colors = NewManagedArray(colorClass, size_t(blockWidth) * size_t(blockHeight));
    if (!readable)
        return colors;
    // Converts straight into the managed array's own storage, so there is no second buffer to copy
    // from or free.
    GetImagePixelBlock(reinterpret_cast<const uint8_t*>(texture.GetImageBuffer()), texture.GetBufferWidth(),
                       texture.GetBufferHeight(), texture.GetBufferTextureFormat(), x, y, blockWidth, blockHeight,
                       ManagedArrayElements<ColorRGBAf>(colors));
    return colors;
}

// Converts the whole frame to 8-bit colours. Given an array, it fills and returns that same one,
// so a script can reuse it from frame to frame; given null, it makes a new one.
MonoArray* WebCamTexture_CUSTOM_GetPixels32(MonoObject* self, MonoArray* colors)
{
    const WebCamTexture& texture = Cam(self);
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    // The length must match exactly, as a longer array is refused too: a 640 x 480 texture takes
    // 307200 elements. The blit below writes height rows of width pixels without looking at the
    // array again.
    if (colors != nullptr && GetManagedArrayLength(colors) != width * height)
    {
        ErrorStringObject(FormatString("Input color array length needs to match width * height, but %d != %d * %d",
                                       GetManagedArrayLength(colors), width, height),
                          texture.GetInstanceID());
        return nullptr;
    }
    if (colors == nullptr)
        colors = NewManagedArray(GetScriptingManager().GetCommonClasses().color32, size_t(width) * size_t(height));
    // Without a frame (never played, or stopped) there is nothing to convert: the array stays as
    // it is. A paused texture keeps its last frame.
    if (texture.GetImageBuffer() == nullptr)
    {
        // Unlike a wrong length, which returns null, this logs and still returns the array.
        ErrorStringObject(kNotRunning, texture.GetInstanceID());
        return colors;
    }
    // Wraps the array's memory instead of copying it. Its rows are packed without padding at 4
    // bytes a pixel, so 640 pixels make a 2560-byte row.
    ImageReference destination(kTexFormatRGBA32, width, height, width * 4,
                               reinterpret_cast<uint8_t*>(ManagedArrayElements<ColorRGBA32>(colors)));
    const ImageReference frame(texture.GetBufferTextureFormat(), width, height, texture.GetBufferWidth() * 4,
                               reinterpret_cast<uint8_t*>(texture.GetImageBuffer()));
    // Does the format conversion, from the camera buffer's format to RGBA32, and writes directly
    // into the script's array.
    BlitImage(destination, frame, 0);
    return colors;
}

// Pairs each managed method with its native function. The runtime calls through the bare pointer,
// so a function's parameters and return type must change together with the managed declaration,
// and an instance method takes its object as the first argument.
const InternalCall kWebCamTextureCalls[] = {
    KORVA_ICALL("KorvaEngine.WebCamTexture::Internal_CreateWebCamTexture", WebCamTexture_CUSTOM_Internal_CreateWebCamTexture),
    KORVA_ICALL("KorvaEngine.WebCamTexture::INTERNAL_CALL_Play", WebCamTexture_CUSTOM_INTERNAL_CALL_Play),
    KORVA_ICALL("KorvaEngine.WebCamTexture::INTERNAL_CALL_Pause", WebCamTexture_CUSTOM_INTERNAL_CALL_Pause),
    KORVA_ICALL("KorvaEngine.WebCamTexture::INTERNAL_CALL_Stop", WebCamTexture_CUSTOM_INTERNAL_CALL_Stop),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_isPlaying", WebCamTexture_Get_Custom_PropIsPlaying),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_deviceName", WebCamTexture_Get_Custom_PropDeviceName),
    KORVA_ICALL("KorvaEngine.WebCamTexture::set_deviceName", WebCamTexture_Set_Custom_PropDeviceName),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_requestedFPS", WebCamTexture_Get_Custom_PropRequestedFPS),
    KORVA_ICALL("KorvaEngine.WebCamTexture::set_requestedFPS", WebCamTexture_Set_Custom_PropRequestedFPS),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_requestedWidth", WebCamTexture_Get_Custom_PropRequestedWidth),
    KORVA_ICALL("KorvaEngine.WebCamTexture::set_requestedWidth", WebCamTexture_Set_Custom_PropRequestedWidth),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_requestedHeight", WebCamTexture_Get_Custom_PropRequestedHeight),
    KORVA_ICALL("KorvaEngine.WebCamTexture::set_requestedHeight", WebCamTexture_Set_Custom_PropRequestedHeight),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_devices", WebCamTexture_Get_Custom_PropDevices),
    KORVA_ICALL("KorvaEngine.WebCamTexture::GetPixel", WebCamTexture_CUSTOM_GetPixel),
    KORVA_ICALL("KorvaEngine.WebCamTexture::GetPixels", WebCamTexture_CUSTOM_GetPixels),
    KORVA_ICALL("KorvaEngine.WebCamTexture::GetPixels32", WebCamTexture_CUSTOM_GetPixels32),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_isReadable", WebCamTexture_Get_Custom_PropIsReadable),
    KORVA_ICALL("KorvaEngine.WebCamTexture::MarkNonReadable", WebCamTexture_CUSTOM_MarkNonReadable),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_videoRotationAngle", WebCamTexture_Get_Custom_PropVideoRotationAngle),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_didUpdateThisFrame", WebCamTexture_Get_Custom_PropDidUpdateThisFrame),
    KORVA_ICALL("KorvaEngine.WebCamTexture::get_videoVerticallyMirrored", WebCamTexture_Get_Custom_PropVideoVerticallyMirrored),
};
}  // namespace

// The functions above have internal linkage, so this table is their only way out: a binding that
// is written but not listed cannot be reached by scripts.
void RegisterWebCamTextureInternalCalls()
{
    RegisterInternalCalls(kWebCamTextureCalls);
}
