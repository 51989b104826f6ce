// Internal calls of KorvaEngine.SystemInfo, KorvaEngine.Profiler and
// KorvaEngineInternal.Reproduction: device facts from the platform layer, graphics facts from
// the device's capabilities, and a profiler that this build does not have.
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/DeviceSensors.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// There is no render-texture class with a global switch yet: the device's ability decides.
bool RenderTexturesEnabled()
{
    // Shadows, render textures, image effects, the render target count and the format query all
    // pass through this test, so on a device without render-to-texture they all answer no (or 0),
    // whatever the finer capabilities say.
    return gGraphicsCaps.hasRenderToTexture;
}

MonoString* SystemInfo_Get_Custom_PropOperatingSystem()
{
    // The platform layer returns native text; it is converted on each read and no copy is kept
    // here. The other text properties below work the same way.
    return CreateManagedStringFromStd(GetOperatingSystem());
}

MonoString* SystemInfo_Get_Custom_PropProcessorType()
{
    return CreateManagedStringFromStd(GetProcessorType());
}

int SystemInfo_Get_Custom_PropProcessorCount()
{
    return GetProcessorCount();
}

int SystemInfo_Get_Custom_PropSystemMemorySize()
{
    return GetPhysicalMemoryMB();
}

int SystemInfo_Get_Custom_PropGraphicsMemorySize()
{
    // The capability is cast because the managed property is a signed int. The number is in
    // megabytes, the same unit as the system memory size above.
    return static_cast<int>(gGraphicsCaps.videoMemoryMB);
}

MonoString* SystemInfo_Get_Custom_PropGraphicsDeviceName()
{
    return CreateManagedStringFromStd(gGraphicsCaps.rendererString);
}

MonoString* SystemInfo_Get_Custom_PropGraphicsDeviceVendor()
{
    return CreateManagedStringFromStd(gGraphicsCaps.vendorString);
}

int SystemInfo_Get_Custom_PropGraphicsDeviceID()
{
    return gGraphicsCaps.rendererID;
}

int SystemInfo_Get_Custom_PropGraphicsDeviceVendorID()
{
    return gGraphicsCaps.vendorID;
}

MonoString* SystemInfo_Get_Custom_PropGraphicsDeviceVersion()
{
    return CreateManagedStringFromStd(gGraphicsCaps.fixedVersionString);
}

int SystemInfo_Get_Custom_PropGraphicsShaderLevel()
{
    // The capability goes out as a plain number, so renumbering the native shader levels would
    // change what scripts compare against.
    return gGraphicsCaps.shaderCaps;
}

int SystemInfo_Get_Custom_PropGraphicsPixelFillrate()
{
    // No capability is consulted: every device gives -1, which a script must not take for a
    // measured rate.
    return -1;
}

mono_bool SystemInfo_Get_Custom_PropSupportsShadows()
{
    // All three conditions are needed: somewhere to render, vertex programs, and a depth format
    // among the supported render textures. A device with render textures but no depth format
    // therefore reports no shadows.
    return RenderTexturesEnabled() && gGraphicsCaps.hasVertexPrograms && gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth];
}

mono_bool SystemInfo_Get_Custom_PropSupportsRenderTextures()
{
    return RenderTexturesEnabled();
}

mono_bool SystemInfo_Get_Custom_PropSupportsImageEffects()
{
    // Render textures alone are not enough: with npotRT at 0 this is false even though
    // supportsRenderTextures is true.
    return RenderTexturesEnabled() && gGraphicsCaps.npotRT > 0;
}

mono_bool SystemInfo_Get_Custom_PropSupports3DTextures()
{
    return gGraphicsCaps.has3DTexture;
}

mono_bool SystemInfo_Get_Custom_PropSupportsComputeShaders()
{
    return gGraphicsCaps.hasComputeShaders;
}

mono_bool SystemInfo_Get_Custom_PropSupportsInstancing()
{
    return gGraphicsCaps.hasInstancing;
}

int SystemInfo_Get_Custom_PropSupportedRenderTargetCount()
{
    // The limit is reported only when there are render textures to bind. With maxMRTs at 4 the
    // answer is 4, but it drops to 0 once hasRenderToTexture is false.
    return RenderTexturesEnabled() ? gGraphicsCaps.maxMRTs : 0;
}

// Unlike its neighbours this returns an int rather than mono_bool, so the flag is turned into
// exactly 1 or 0.
int SystemInfo_Get_Custom_PropSupportsStencil()
{
    return gGraphicsCaps.hasStencil ? 1 : 0;
}

mono_bool SystemInfo_Get_Custom_PropSupportsVertexPrograms()
{
    return gGraphicsCaps.hasVertexPrograms;
}

// A format outside the device's table is unsupported.
mono_bool SystemInfo_CUSTOM_SupportsRenderTextureFormat(int format)
{
    // The format is a number supplied by script and is used as an array index on the last line, so
    // this test has to come first. The highest index accepted is kRTFormatCount - 1; a negative
    // number or kRTFormatCount itself gives false instead of raising.
    if (format < 0 || format >= kRTFormatCount)
        return false;
    return RenderTexturesEnabled() && gGraphicsCaps.supportsRenderTextureFormat[format];
}

int SystemInfo_Get_Custom_PropNpotSupport()
{
    // A level rather than a yes or no, passed on unchanged; it is separate from npotRT, which the
    // image effects test reads.
    return gGraphicsCaps.npot;
}

MonoString* SystemInfo_Get_Custom_PropDeviceUniqueIdentifier()
{
    return CreateManagedStringFromStd(GetDeviceUniqueIdentifier());
}

MonoString* SystemInfo_Get_Custom_PropDeviceName()
{
    return CreateManagedStringFromStd(GetDeviceName());
}

MonoString* SystemInfo_Get_Custom_PropDeviceModel()
{
    // The managed deviceModel is fed by the hardware model query, not by the device name that the
    // user can edit.
    return CreateManagedStringFromStd(GetHardwareModel());
}

mono_bool SystemInfo_Get_Custom_PropSupportsAccelerometer()
{
    // A constant: no sensor is queried, unlike the gyroscope below, which is looked up at each
    // call.
    return true;
}

mono_bool SystemInfo_Get_Custom_PropSupportsGyroscope()
{
    return IsGyroAvailable();
}

mono_bool SystemInfo_Get_Custom_PropSupportsLocationService()
{
    // Also a constant. It does not ask the platform whether location is switched on or permitted,
    // so true is no promise that a position can be obtained.
    return true;
}

mono_bool SystemInfo_Get_Custom_PropSupportsVibration()
{
    // Decided by the kind of device, not by a query of the vibration hardware: whatever
    // IsIPhoneModel does not count as an iPhone reports no vibration.
    return IsIPhoneModel();
}

int SystemInfo_Get_Custom_PropDeviceType()
{
    // The same value on every device; neither the model nor the screen is examined.
    return 1;
}

int SystemInfo_Get_Custom_PropMaxTextureSize()
{
    return gGraphicsCaps.maxTextureSize;
}

// Shared by the three profiler setters. It reports an error and returns, so a script that sets a
// profiler property carries on, whereas Reproduction_CUSTOM_CaptureScreenshot raises an exception.
// The value being set is dropped.
void ProfilerNotSupported()
{
    ErrorString("Profiler is not supported in this build");
}

mono_bool Profiler_Get_Custom_PropSupported()
{
    // Scripts can test this before using the profiler; it agrees with the getters below, which
    // report the profiler as off whatever was set earlier.
    return false;
}

MonoString* Profiler_Get_Custom_PropLogFile()
{
    // A null pointer reaches the script as a null string, not as an empty one.
    return nullptr;
}

void Profiler_Set_Custom_PropLogFile(MonoString*)
{
    ProfilerNotSupported();
}

mono_bool Profiler_Get_Custom_PropEnableBinaryLog()
{
    return false;
}

void Profiler_Set_Custom_PropEnableBinaryLog(mono_bool)
{
    ProfilerNotSupported();
}

mono_bool Profiler_Get_Custom_PropEnabled()
{
    return false;
}

void Profiler_Set_Custom_PropEnabled(mono_bool)
{
    ProfilerNotSupported();
}

// These four do nothing and, unlike the setters, report nothing: sample calls are often left in
// code that runs every frame, and an error from each would flood the log. They still have to
// exist, because Mono raises a MissingMethodException when a script calls an internal call that
// was never registered.
void Profiler_CUSTOM_AddFramesFromFile(MonoString*) {}
void Profiler_CUSTOM_BeginSampleOnly(MonoString*) {}
void Profiler_CUSTOM_BeginSample(MonoString*, MonoObject*) {}
// No nesting is tracked, so an EndSample without a matching BeginSample has no effect.
void Profiler_CUSTOM_EndSample() {}

unsigned int Profiler_Get_Custom_PropUsedHeapSize()
{
    return 0;
}

int Profiler_CUSTOM_GetRuntimeMemorySize(MonoObject*)
{
    // The object is not looked at; null or not, the answer is 0.
    return 0;
}

unsigned int Profiler_CUSTOM_GetMonoHeapSize()
{
    // Zero here and in the next function stands for no measurement: Mono's heap is not queried.
    return 0;
}

unsigned int Profiler_CUSTOM_GetMonoUsedSize()
{
    return 0;
}

unsigned int Profiler_CUSTOM_GetTotalAllocatedMemory()
{
    // This total and the next two are real figures from the engine's memory manager, available
    // even though the profiler is not. They are narrowed to the 32-bit unsigned result that the
    // managed method declares.
    return static_cast<unsigned int>(GetMemoryManager().GetTotalAllocatedMemory());
}

unsigned int Profiler_CUSTOM_GetTotalReservedMemory()
{
    return static_cast<unsigned int>(GetMemoryManager().GetTotalReservedMemory());
}

unsigned int Profiler_CUSTOM_GetTotalUnusedReservedMemory()
{
    return static_cast<unsigned int>(GetMemoryManager().GetTotalUnusedReservedMemory());
}

void Reproduction_CUSTOM_CaptureScreenshot()
{
    // Raised on every call, so the script sees an exception and no capture is attempted.
    RaiseKorvaException("This method only works with internal development builds.");
}

// Each entry ties a managed name to its function. Mono finds the call by this exact text, so a
// misspelt or missing entry shows up only when a script makes the call. Nor does Mono compare the
// native signature with the managed declaration: changing a parameter or return type here needs
// the same change on the managed side.
const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.SystemInfo::get_operatingSystem", SystemInfo_Get_Custom_PropOperatingSystem),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_processorType", SystemInfo_Get_Custom_PropProcessorType),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_processorCount", SystemInfo_Get_Custom_PropProcessorCount),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_systemMemorySize", SystemInfo_Get_Custom_PropSystemMemorySize),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsMemorySize", SystemInfo_Get_Custom_PropGraphicsMemorySize),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsDeviceName", SystemInfo_Get_Custom_PropGraphicsDeviceName),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsDeviceVendor", SystemInfo_Get_Custom_PropGraphicsDeviceVendor),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsDeviceID", SystemInfo_Get_Custom_PropGraphicsDeviceID),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsDeviceVendorID", SystemInfo_Get_Custom_PropGraphicsDeviceVendorID),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsDeviceVersion", SystemInfo_Get_Custom_PropGraphicsDeviceVersion),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsShaderLevel", SystemInfo_Get_Custom_PropGraphicsShaderLevel),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_graphicsPixelFillrate", SystemInfo_Get_Custom_PropGraphicsPixelFillrate),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsShadows", SystemInfo_Get_Custom_PropSupportsShadows),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsRenderTextures", SystemInfo_Get_Custom_PropSupportsRenderTextures),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsImageEffects", SystemInfo_Get_Custom_PropSupportsImageEffects),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supports3DTextures", SystemInfo_Get_Custom_PropSupports3DTextures),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsComputeShaders", SystemInfo_Get_Custom_PropSupportsComputeShaders),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsInstancing", SystemInfo_Get_Custom_PropSupportsInstancing),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportedRenderTargetCount", SystemInfo_Get_Custom_PropSupportedRenderTargetCount),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsStencil", SystemInfo_Get_Custom_PropSupportsStencil),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsVertexPrograms", SystemInfo_Get_Custom_PropSupportsVertexPrograms),
    KORVA_ICALL("KorvaEngine.SystemInfo::SupportsRenderTextureFormat", SystemInfo_CUSTOM_SupportsRenderTextureFormat),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_npotSupport", SystemInfo_Get_Custom_PropNpotSupport),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_deviceUniqueIdentifier", SystemInfo_Get_Custom_PropDeviceUniqueIdentifier),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_deviceName", SystemInfo_Get_Custom_PropDeviceName),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_deviceModel", SystemInfo_Get_Custom_PropDeviceModel),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsAccelerometer", SystemInfo_Get_Custom_PropSupportsAccelerometer),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsGyroscope", SystemInfo_Get_Custom_PropSupportsGyroscope),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsLocationService", SystemInfo_Get_Custom_PropSupportsLocationService),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_supportsVibration", SystemInfo_Get_Custom_PropSupportsVibration),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_deviceType", SystemInfo_Get_Custom_PropDeviceType),
    KORVA_ICALL("KorvaEngine.SystemInfo::get_maxTextureSize", SystemInfo_Get_Custom_PropMaxTextureSize),
    KORVA_ICALL("KorvaEngine.Profiler::get_supported", Profiler_Get_Custom_PropSupported),
    KORVA_ICALL("KorvaEngine.Profiler::get_logFile", Profiler_Get_Custom_PropLogFile),
    KORVA_ICALL("KorvaEngine.Profiler::set_logFile", Profiler_Set_Custom_PropLogFile),
    KORVA_ICALL("KorvaEngine.Profiler::get_enableBinaryLog", Profiler_Get_Custom_PropEnableBinaryLog),
    KORVA_ICALL("KorvaEngine.Profiler::set_enableBinaryLog", Profiler_Set_Custom_PropEnableBinaryLog),
    KORVA_ICALL("KorvaEngine.Profiler::get_enabled", Profiler_Get_Custom_PropEnabled),
    KORVA_ICALL("KorvaEngine.Profiler::set_enabled", Profiler_Set_Custom_PropEnabled),
    KORVA_ICALL("KorvaEngine.Profiler::AddFramesFromFile", Profiler_CUSTOM_AddFramesFromFile),
    KORVA_ICALL("KorvaEngine.Profiler::BeginSampleOnly", Profiler_CUSTOM_BeginSampleOnly),
    KORVA_ICALL("KorvaEngine.Profiler::BeginSample", Profiler_CUSTOM_BeginSample),
    KORVA_ICALL("KorvaEngine.Profiler::EndSample", Profiler_CUSTOM_EndSample),
    KORVA_ICALL("KorvaEngine.Profiler::get_usedHeapSize", Profiler_Get_Custom_PropUsedHeapSize),
    KORVA_ICALL("KorvaEngine.Profiler::GetRuntimeMemorySize", Profiler_CUSTOM_GetRuntimeMemorySize),
    KORVA_ICALL("KorvaEngine.Profiler::GetMonoHeapSize", Profiler_CUSTOM_GetMonoHeapSize),
    KORVA_ICALL("KorvaEngine.Profiler::GetMonoUsedSize", Profiler_CUSTOM_GetMonoUsedSize),
    KORVA_ICALL("KorvaEngine.Profiler::GetTotalAllocatedMemory", Profiler_CUSTOM_GetTotalAllocatedMemory),
    KORVA_ICALL("KorvaEngine.Profiler::GetTotalReservedMemory", Profiler_CUSTOM_GetTotalReservedMemory),
    KORVA_ICALL("KorvaEngine.Profiler::GetTotalUnusedReservedMemory", Profiler_CUSTOM_GetTotalUnusedReservedMemory),
    KORVA_ICALL("KorvaEngineInternal.Reproduction::CaptureScreenshot", Reproduction_CUSTOM_CaptureScreenshot),
};
}

// Outside the unnamed namespace so that other code can link to it. It has to run before managed
// code first uses one of these members, since Mono resolves them by name at that point.
void RegisterSystemInfoInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
