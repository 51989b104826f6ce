#include "Tests/Managed/EngineHost/HostInternalCalls.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/tokentype.h>

#include "Platform/Services/PlatformServices.h"
#include "Platform/Services/Plugins/PluginStandIn.h"
#include "Platform/URLLoading/URLConnection.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "PlatformDependent/iPhonePlayer/AdvertisingServices.h"
#include "PlatformDependent/iPhonePlayer/CrashReporter.h"
#include "PlatformDependent/iPhonePlayer/NotificationServices.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/BaseClasses/CursorManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/GfxDevice/Plane.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
struct FieldLayout
{
    const char* type;   // the managed type's name
    const char* field;  // the managed field's name; nullptr for the size of the whole record
    size_t value;
};

#define KORVA_SIZE(managed, native) FieldLayout{managed, nullptr, sizeof(native)}
#define KORVA_FIELD(managed, field, native, member) FieldLayout{managed, field, offsetof(native, member)}

const FieldLayout kLayouts[] = {
    KORVA_SIZE("Vector2", Vector2f),
    KORVA_FIELD("Vector2", "y", Vector2f, y),
    KORVA_SIZE("Vector3", Vector3f),
    KORVA_FIELD("Vector3", "y", Vector3f, y),
    KORVA_FIELD("Vector3", "z", Vector3f, z),
    KORVA_SIZE("Vector4", Vector4f),
    KORVA_FIELD("Vector4", "z", Vector4f, z),
    KORVA_FIELD("Vector4", "w", Vector4f, w),
    KORVA_SIZE("Quaternion", Quaternionf),
    KORVA_FIELD("Quaternion", "w", Quaternionf, w),
    KORVA_SIZE("Color", ColorRGBAf),
    KORVA_FIELD("Color", "g", ColorRGBAf, g),
    KORVA_FIELD("Color", "a", ColorRGBAf, a),
    KORVA_SIZE("Color32", ColorRGBA32),
    KORVA_FIELD("Color32", "g", ColorRGBA32, g),
    KORVA_FIELD("Color32", "a", ColorRGBA32, a),
    KORVA_SIZE("Rect", Rectf),
    KORVA_FIELD("Rect", "m_YMin", Rectf, y),
    KORVA_FIELD("Rect", "m_Width", Rectf, width),
    KORVA_FIELD("Rect", "m_Height", Rectf, height),
    KORVA_SIZE("Bounds", AABB),
    KORVA_FIELD("Bounds", "m_Extents", AABB, m_Extent),
    KORVA_SIZE("Ray", Ray),
    KORVA_FIELD("Ray", "m_Direction", Ray, direction),
    KORVA_SIZE("Plane", Plane),
    KORVA_FIELD("Plane", "m_Distance", Plane, distance),
    KORVA_SIZE("Matrix4x4", Matrix4x4f),
    // Element (row 0, column 1) and the translation (row 0, column 3), column-major.
    FieldLayout{"Matrix4x4", "m01", 4 * sizeof(float)},
    FieldLayout{"Matrix4x4", "m03", 12 * sizeof(float)},
    FieldLayout{"Matrix4x4", "m32", 11 * sizeof(float)},
    KORVA_SIZE("Touch", Touch),
    KORVA_FIELD("Touch", "m_FingerId", Touch, fingerId),
    KORVA_FIELD("Touch", "m_Position", Touch, position),
    KORVA_FIELD("Touch", "m_PositionDelta", Touch, deltaPosition),
    KORVA_FIELD("Touch", "m_TimeDelta", Touch, deltaTime),
    KORVA_FIELD("Touch", "m_TapCount", Touch, tapCount),
    KORVA_FIELD("Touch", "m_Phase", Touch, phase),
    KORVA_SIZE("iPhoneTouch", Touch),
    KORVA_FIELD("iPhoneTouch", "m_PositionDelta", Touch, deltaPosition),
    KORVA_FIELD("iPhoneTouch", "m_Phase", Touch, phase),
    KORVA_SIZE("iPhoneAccelerationEvent", AccelerationEvent),
    KORVA_FIELD("iPhoneAccelerationEvent", "m_TimeDelta", AccelerationEvent, deltaTime),
    KORVA_SIZE("AccelerationEvent", AccelerationEvent),
    KORVA_FIELD("AccelerationEvent", "m_Acceleration", AccelerationEvent, x),
    KORVA_FIELD("AccelerationEvent", "m_TimeDelta", AccelerationEvent, deltaTime),
    KORVA_SIZE("LocationInfo", LocationInfo),
    KORVA_FIELD("LocationInfo", "m_Timestamp", LocationInfo, timestamp),
    KORVA_FIELD("LocationInfo", "m_Latitude", LocationInfo, latitude),
    KORVA_FIELD("LocationInfo", "m_Longitude", LocationInfo, longitude),
    KORVA_FIELD("LocationInfo", "m_Altitude", LocationInfo, altitude),
    KORVA_FIELD("LocationInfo", "m_HorizontalAccuracy", LocationInfo, horizontalAccuracy),
    KORVA_FIELD("LocationInfo", "m_VerticalAccuracy", LocationInfo, verticalAccuracy),
};

#undef KORVA_SIZE
#undef KORVA_FIELD

int Find(const std::string& type, const char* field)
{
    for (const FieldLayout& layout : kLayouts)
    {
        const bool fieldMatches = field == nullptr ? layout.field == nullptr
                                                   : layout.field != nullptr && std::strcmp(layout.field, field) == 0;
        if (type == layout.type && fieldMatches)
            return static_cast<int>(layout.value);
    }
    return -1;
}

int NativeLayout_SizeOf(MonoString* type)
{
    return Find(ManagedStringToUtf8(type), nullptr);
}

int NativeLayout_OffsetOf(MonoString* type, MonoString* field)
{
    const std::string fieldName = ManagedStringToUtf8(field);
    return Find(ManagedStringToUtf8(type), fieldName.c_str());
}

void PreferencesStore_UseFile(MonoString* path)
{
    PlayerPrefs::SetStorePath(ManagedStringToUtf8(path));
}

void CrashReportFolder_Use(MonoString* path)
{
    CrashReporter::SetReportsFolder(ManagedStringToUtf8(path));
}

// The manager in the slot, made with its defaults and installed when the host has none.
template <class T>
T* ManagerOrNew(int slot)
{
    if (Object* manager = GetManagerByIndexOrNull(slot))
        return static_cast<T*>(manager);
    return InstallNewManager<T>(slot);
}

// A new asset of the class, awake, as its managed wrapper (for assets scripts cannot make).
MonoObject* NewAwakeAsset(int classID)
{
    Object* asset = Object::CreateInstanceOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    asset->AwakeFromLoad(0);
    return GetManagedWrapper(asset);
}

// The device of every graphics test: a headless Mesa context of the screen's size, made by the
// first test that asks and kept for the rest of the run.
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 640;

int gPresentedDrawCalls = 0;

bool GraphicsHost_Start()
{
    static EGLTestContext* context = nullptr;
    static bool ready = false;
    if (context != nullptr)
        return ready;
    context = new EGLTestContext;
    if (!context->Create(kScreenWidth, kScreenHeight))
        return false;
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = kScreenWidth;
        height = kScreenHeight;
        return true;
    };
    GetGfxDevicePlatform().presentDisplayFrame = [] {
        gPresentedDrawCalls = GetGfxDevice().GetFrameStats().counters.drawCalls;
    };
    ready = InitializeGfxDevice();
    // The player's levels bring the shaders' global sheet with their render settings; the host
    // has no level, and a fixture run alone would find no sheet.
    if (ready)
        InitializeFacetryGlobals();
    ScreenManagerIPhone::Hooks hooks = GetScreenManager().GetHooks();
    hooks.setWindowRect = [](int x, int y, int width, int height) {
        GetRenderManager().SetWindowRect(Rectf(float(x), float(y), float(width), float(height)));
    };
    GetScreenManager().SetHooks(hooks);
    GetScreenManager().SetScreenSize(kScreenWidth, kScreenHeight);
    return ready;
}

// Web requests deliver what arrived since the last frame before every pass, as in the shell.
void RunServicedFrame(double seconds, bool render = false)
{
    URLConnection::ServicePendingConnections();
    RunHostFrame(seconds, render);
}

void GraphicsHost_RunFrame()
{
    RunServicedFrame(0.0);
}

// One pass after `seconds` of real time, rendered or not.
void GraphicsHost_RunTimedFrame(float seconds, mono_bool render)
{
    RunServicedFrame(seconds, render != 0);
}

namespace
{
// The touches the next pass sees, `stride` floats each: finger id, phase, screen position (pixels
// from the bottom left) and, with a stride of 5, the tap count. Fingers 0 .. 9.
mono_bool ReceiveHostTouches(MonoArray* values, int stride)
{
    static const char kFingers[10] = {};
    // The slots get their finger ids as the player's start gives them.
    static const bool sReset = (ResetTouches(), true);
    (void)sReset;
    const int count = values != nullptr ? int(mono_array_length(values)) / stride : 0;
    if (values == nullptr || int(mono_array_length(values)) != count * stride || count > 10)
        return false;
    std::vector<PlatformTouch> touches(static_cast<size_t>(count));
    std::vector<const void*> identities(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const float* touch = &mono_array_get(values, float, stride * i);
        const int finger = int(touch[0]);
        if (finger < 0 || finger >= 10)
            return false;
        const int taps = stride > 4 ? int(touch[4]) : 1;
        if (taps < 1 || taps > 100)
            return false;
        PlatformTouch& record = touches[size_t(i)];
        record.identity = &kFingers[finger];
        record.phase = int(touch[1]);
        record.locationX = record.previousX = touch[2];
        record.locationY = record.previousY = float(kScreenHeight) - touch[3];
        record.viewWidth = float(kScreenWidth);
        record.viewHeight = float(kScreenHeight);
        record.tapCount = taps;
        identities[size_t(i)] = record.identity;
    }
    if (count > 0)
        ReceiveTouches(touches.data(), count, identities.data(), count);
    UpdateTouchSlots();
    return true;
}
}

mono_bool GraphicsHost_SetTouches(MonoArray* values)
{
    return ReceiveHostTouches(values, 4);
}

mono_bool GraphicsHost_SetTappedTouches(MonoArray* values)
{
    return ReceiveHostTouches(values, 5);
}

// Every finger off the table at once, with no end phase for scripts to see. The table moves on,
// so the emulated mouse lets go of what the fingers held, and the GUI hears that now: queued, the
// release would reach the next test's GUI behaviours.
void GraphicsHost_ClearTouches()
{
    ClearTouchSlots();
    UpdateTouchSlots();
    if (GUIManager* gui = GetGUIManagerIfExists())
        gui->SendQueuedEvents();
}

// A key of the input manager's key table goes down or up (axes follow in the next pass); false
// without an input manager or for a key outside the table.
mono_bool GraphicsHost_SetKey(int key, mono_bool down)
{
    InputManager* input = ManagerOrNew<InputManager>(kInputManagerSlot);
    if (input == nullptr || key <= 0 || key >= kKeyCodeCount)
        return false;
    input->SetKeyState(key, down != 0);
    return true;
}

// The draw calls of the frame presented last.
int GraphicsHost_DrawCalls()
{
    return gPresentedDrawCalls;
}

void GraphicsHost_RenderFrame()
{
    RunServicedFrame(0.0, true);
}

// Fixed steps as the player takes them, without the rest of its loop: the fixed behaviours
// (scripts' FixedUpdate, constant forces), then the physics step.
void PhysicsHost_Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        GetFixedBehaviourManager().Update();
        GetPhysicsManager().FixedStep();
    }
}

// Turns the device's non-power-of-two render textures off (false) or back on.
void GraphicsHost_SetNPOTRenderTextures(mono_bool supported)
{
    static const int original = gGraphicsCaps.npotRT;
    gGraphicsCaps.npotRT = supported ? original : 0;
}

void GraphicsHost_SetNPOTTextures(mono_bool supported)
{
    static const int original = gGraphicsCaps.npot;
    gGraphicsCaps.npot = supported ? original : 0;
}

// RGBA bytes of a rectangle of the current target, straight from GL, bottom row first.
MonoArray* GraphicsHost_ReadPixels(int x, int y, int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glFinish();
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return NewManagedArrayCopy(mono_get_byte_class(), pixels.data(), pixels.size());
}

void GraphicsHost_SetMeshReadable(MonoObject* mesh, mono_bool readable)
{
    ManagedWrapperToNativeOrThrow<Mesh>(mesh)->SetIsReadable(readable);
}

// Lists the shader in the script mapper under the name (the mapper is made when there is none).
void GraphicsHost_MapShader(MonoObject* shader, MonoString* name)
{
    ScriptMapper* mapper = ManagerOrNew<ScriptMapper>(kScriptMapperSlot);
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(ManagedWrapperToNativeOrThrow<Shader>(shader))] = ManagedStringToUtf8(name);
    mapper->m_Shaders.RebuildNameToObject();
}

// The block's values in order, and each entry's name identifier; empty without a block.
MonoArray* GraphicsHost_PropertyBlockValues(MonoObject* block)
{
    const MaterialPropertyBlock* native = GetManagedPropertyBlock(block);
    if (native == nullptr)
        return NewManagedArray(mono_get_single_class(), 0);
    return NewManagedArrayCopy(mono_get_single_class(), native->GetValues().data(), native->GetValues().size());
}

MonoArray* GraphicsHost_PropertyBlockNames(MonoObject* block)
{
    std::vector<int32_t> names;
    if (const MaterialPropertyBlock* native = GetManagedPropertyBlock(block))
        for (const auto& property : native->GetProperties())
            names.push_back(property.name.index);
    return NewManagedArrayCopy(mono_get_int32_class(), names.data(), names.size());
}

// The instance ID of the texture the global sheet binds to the name (0 for none), and whether its
// texture matrix is the identity (no matrix property bound).
int GraphicsHost_GlobalTexture(MonoString* name, mono_bool* identityMatrix)
{
    *identityMatrix = true;
    const PropertySheet* globals = GetGlobalProperties();
    if (globals == nullptr)
        return 0;
    const TexEnv* environment = globals->GetTexEnv(ManagedStringToPropertyName(name));
    if (environment == nullptr)
        return 0;
    *identityMatrix = environment->IsIdentityMatrix();
    return environment->GetUserOf() != nullptr ? environment->GetUserOf()->GetInstanceID() : 0;
}

void GraphicsHost_SetFontStartOffset(MonoObject* font, int offset)
{
    Font& native = *ManagedWrapperToNativeOrThrow<Font>(font);
    native.SetAsciiStartOffset(offset);
    native.RebuildCharacterLookup();
}

// The font's line spacing, which only the font importer sets.
void GraphicsHost_SetFontLineSpacing(MonoObject* font, float spacing)
{
    ManagedWrapperToNativeOrThrow<Font>(font)->SetLineSpacing(spacing);
}

int GraphicsHost_GetInteger(int parameter)
{
    GLint value = 0;
    glGetIntegerv(GLenum(parameter), &value);
    return value;
}

// Fresh render and quality settings (made when the host has none), as a newly loaded level has.
void GraphicsHost_ResetSettings()
{
    LightmapSettings* lightmaps = ManagerOrNew<LightmapSettings>(kLightmapSettingsSlot);
    lightmaps->SetLightmaps({});
    lightmaps->SetLightProbesID(0);
    RenderSettings* render = ManagerOrNew<RenderSettings>(kRenderSettingsSlot);
    render->ResetToDefaults();
    render->ApplyFog();
    ManagerOrNew<QualitySettings>(kQualitySettingsSlot)->ResetToDefaults();
}

// No quality settings, as a host that loaded no data file has none.
void GraphicsHost_UnloadQualitySettings()
{
    if (QualitySettings* quality = GetQualitySettingsIfExists())
        DeleteObject(quality);
    SetManagerByIndex(kQualitySettingsSlot, nullptr);
}

// Whether a resolution request is pending; the screen then applies it.
mono_bool GraphicsHost_TakeResolutionRequest()
{
    const bool pending = GetScreenManager().HasResolutionRequest();
    GetScreenManager().UpdateScreen();
    return pending;
}

// The fog the device's shaders get: the global mode, start, end, density.
MonoArray* GraphicsHost_DeviceFog()
{
    const float read[] = {float(GetGlobalFogMode()), GetBuiltinVector("korva_FogStart").x,
                          GetBuiltinVector("korva_FogEnd").x, GetBuiltinVector("korva_FogDensity").x};
    return NewManagedArrayCopy(mono_get_single_class(), read, 4);
}

// The device's vertex lights as the shaders get them: the light-model ambient, then the colour
// of lights 0 to 3, four floats each.
MonoArray* GraphicsHost_DeviceLightColors()
{
    std::vector<float> read;
    for (const char* name :
         {"glstate_lightmodel_ambient", "korva_LightColor0", "korva_LightColor1", "korva_LightColor2", "korva_LightColor3"})
    {
        const Vector4f value = GetBuiltinVector(name);
        read.insert(read.end(), {value.x, value.y, value.z, value.w});
    }
    return NewManagedArrayCopy(mono_get_single_class(), read.data(), int(read.size()));
}

// The device's projection matrix, column by column.
MonoArray* GraphicsHost_DeviceProjection()
{
    return NewManagedArrayCopy(mono_get_single_class(), GetGfxDevice().GetProjectionMatrix().GetPtr(), 16);
}

// The device's viewport: x, y, width, height.
MonoArray* GraphicsHost_DeviceViewport()
{
    int viewport[4] = {};
    GetGfxDevice().GetViewport(viewport);
    return NewManagedArrayCopy(mono_get_int32_class(), viewport, 4);
}

// Drops the meshes queued for every camera (the host's frames do not render).
void GraphicsHost_ClearQueuedDraws()
{
    GetScene().ClearIntermediateRenderers();
}

// A compute shader asset without kernels.
MonoObject* GraphicsHost_MakeComputeShader()
{
    return NewAwakeAsset(ComputeShader::kClassID);
}

// A lens-flare asset with its one default element (scripts cannot make one).
MonoObject* GraphicsHost_MakeFlare()
{
    return NewAwakeAsset(Flare::kClassID);
}

// A light-probe asset of inner tetrahedra: 3 floats per position, 27 coefficients per probe, per
// cell 4 corners and 4 neighbours and its 3 x 4 matrix row by row (scripts cannot make one).
MonoObject* GraphicsHost_MakeLightProbes(MonoArray* positionArray, MonoArray* coefficientArray, MonoArray* cellArray,
                                         MonoArray* matrixArray)
{
    const float* p = mono_array_addr(positionArray, float, 0);
    const float* c = mono_array_addr(coefficientArray, float, 0);
    const int* cell = mono_array_addr(cellArray, int, 0);
    const float* m = mono_array_addr(matrixArray, float, 0);
    std::vector<Vector3f> positions(mono_array_length(positionArray) / 3);
    std::vector<ProbeCoefficients> coefficients(positions.size());
    std::vector<Tetrahedron> tetrahedra(mono_array_length(cellArray) / 8);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        positions[i] = Vector3f(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        std::memcpy(coefficients[i].sh, c + 27 * i, sizeof(coefficients[i].sh));
    }
    for (size_t i = 0; i < tetrahedra.size(); ++i)
    {
        for (int k = 0; k < 4; ++k)
        {
            tetrahedra[i].indices[k] = cell[8 * i + k];
            tetrahedra[i].neighbors[k] = cell[8 * i + 4 + k];
        }
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                tetrahedra[i].matrix.Get(row, column) = m[12 * i + 4 * row + column];
    }
    auto* probes = static_cast<LightProbes*>(Object::CreateInstanceOfClass(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    probes->SetData(std::move(positions), std::move(coefficients), std::move(tetrahedra), {});
    probes->AwakeFromLoad(0);
    return GetManagedWrapper(probes);
}

// The pointer at (x, y) with button 0 held or not, as a new frame of input.
mono_bool GraphicsHost_SetMouse(float x, float y, mono_bool held)
{
    // The host loads no input settings: the player's default input manager.
    InputManager* input = ManagerOrNew<InputManager>(kInputManagerSlot);
    if (input == nullptr)
        return false;
    input->EndFrame();
    input->mousePosition[0] = x;
    input->mousePosition[1] = y;
    input->SetKeyState(kMouseButton0Key, held != 0);
    return true;
}

void GraphicsHost_SetScreenOrientation(int orientation)
{
    GetScreenManager().SetScreenOrientation(orientation);
}

// "Class::method" of every internal-call method of the engine assembly that no native function
// was registered for.
MonoArray* InternalCalls_Unresolved()
{
    std::vector<std::string> unresolved;
    MonoImage* image = GetMonoManager().GetAssemblyImage(0);
    const int types = image != nullptr ? mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF) : 0;
    for (int row = 0; row < types; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | uint32_t(row + 1));
        if (klass == nullptr)
            continue;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementationFlags = 0;
            mono_method_get_flags(method, &implementationFlags);
            if ((implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) == 0)
                continue;
            if (mono_lookup_internal_call(method) == nullptr)
                unresolved.push_back(std::string(mono_class_get_name(klass)) + "::" + mono_method_get_name(method));
        }
    }
    return StringVectorToManagedArray(unresolved);
}

// The current cursor's texture instance ID and hotspot.
void CursorState_Current(int* textureInstanceID, float* hotspotX, float* hotspotY)
{
    const CursorRecord& cursor = CursorManager::Instance().GetCurrentCursor();
    *textureInstanceID = cursor.textureInstanceID;
    *hotspotX = cursor.hotspotX;
    *hotspotY = cursor.hotspotY;
}

std::string gConsoleText;

void RecordConsole(int, const char* format, va_list arguments)
{
    char buffer[2048];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    gConsoleText += buffer;
}

void ConsoleCapture_Begin()
{
    gConsoleText.clear();
    SetConsoleHook(&RecordConsole);
}

MonoString* ConsoleCapture_End()
{
    SetConsoleHook(nullptr);
    return CreateManagedStringFromStd(gConsoleText);
}

// The service stand-ins as a settings file configures them; what is pending of the last
// configuration is dropped.
void ServiceHost_Configure(MonoString* text)
{
    ServiceScheduler::Get().Reset();
    ServiceSettings settings;
    settings.Parse(ManagedStringToUtf8(text));
    ConfigurePlatformServices(settings);
    ConfigurePluginStandIns(settings);
}

// The shell's per-frame service steps: due answers, then the notifications' and the advertising's.
void ServiceHost_Step()
{
    ServiceScheduler::Get().FrameStep();
    DeliverPlatformNotificationEvents();
    AdvertisingStep();
}

void ServiceHost_SetContentScale(float scale)
{
    GetScreenManager().SetContentScale(scale);
}

// A script asset for an engine class that is a scriptable object (the player's built-in file
// carries these), so that ScriptableObject.CreateInstance can make one; false when there is no
// such class.
mono_bool ScriptHost_EnsureEngineScript(MonoString* className)
{
    MonoClass* klass =
        GetMonoManager().FindClassInAssembly("KorvaEngine.dll", "KorvaEngine", ManagedStringToUtf8(className).c_str());
    return FindOrCreateScriptForClass(klass) != nullptr;
}

// Lists the asset among the resources under the path, as the content builder's table does (the
// table is made when there is none); an entry whose asset is destroyed loads as nothing.
void ScriptHost_AddResource(MonoString* path, MonoObject* asset)
{
    ResourceManager* resources = ManagerOrNew<ResourceManager>(kResourceManagerSlot);
    resources->AddEntry(ManagedStringToUtf8(path), PPtr<Object>(ManagedWrapperToNativeOrThrow<Object>(asset)));
}

// The name a project's tag manager would give a user layer.
void ScriptHost_RegisterLayer(int layer, MonoString* name)
{
    RegisterLayer(static_cast<unsigned>(layer), ManagedStringToUtf8(name));
}

// The name a project's tag manager would give its user tag of the index (from 0).
void ScriptHost_RegisterTag(int index, MonoString* name)
{
    RegisterTag(kFirstUserTag + static_cast<unsigned>(index), ManagedStringToUtf8(name));
}

// The data's build settings as development data has them (a debug build), or none, as the host
// starts (which reads as not a debug build); the settings made here go again with the latter.
BuildSettings* gDevelopmentSettings = nullptr;

void ScriptHost_UseDevelopmentData(mono_bool development)
{
    if (development && gDevelopmentSettings == nullptr && GetBuildSettingsIfExists() == nullptr)
    {
        gDevelopmentSettings = static_cast<BuildSettings*>(
            Object::CreateInstanceOfClass(BuildSettings::kClassID, 0, kMemManager, kCreateObjectDefault));
        SetManagerByIndex(kBuildSettingsSlot, gDevelopmentSettings);
    }
    if (BuildSettings* settings = GetBuildSettingsIfExists())
        settings->isDebugBuild = development != 0;
    if (!development && gDevelopmentSettings != nullptr)
    {
        SetManagerByIndex(kBuildSettingsSlot, nullptr);
        DeleteObject(gDevelopmentSettings);
        gDevelopmentSettings = nullptr;
    }
}

// The data's build settings' flag that its scripts take mouse events (set by default); false when
// there are no build settings.
mono_bool ScriptHost_SetUsesOnMouseEvents(mono_bool uses)
{
    BuildSettings* settings = GetBuildSettingsIfExists();
    if (settings == nullptr)
        return false;
    settings->usesOnMouseEvents = uses != 0;
    return true;
}

// Whether the native value behind a managed object's first field is freed at exit, as the
// runtime's clean-up frees what no finalizer reached.
mono_bool ScriptHost_IsFreedAtExit(MonoObject* wrapper)
{
    struct Wrapper
    {
        MonoObject header;
        void* value;
    };
    return wrapper != nullptr && IsManagedOwnedValue(reinterpret_cast<Wrapper*>(wrapper)->value);
}

int64_t ScriptHost_SystemHeapInUse()
{
    return int64_t(mallinfo2().uordblks);
}

mono_bool ServiceHost_IsPlayerPaused()
{
    return GetPlayerPauseState() == kPlayerPaused;
}

void ServiceHost_SetPlayerPaused(mono_bool paused)
{
    SetPlayerPauseState(paused ? kPlayerPaused : kPlayerRunning);
}
}

// KorvaEngine.Tests.<Class>::<Method> answered by Class_Method above.
#define KORVA_HOST_CALL(klass, method) KORVA_ICALL("KorvaEngine.Tests." #klass "::" #method, klass##_##method)

void RegisterTestHostInternalCalls()
{
    static const InternalCall kHostCalls[] = {
        KORVA_HOST_CALL(NativeLayout, SizeOf),
        KORVA_HOST_CALL(NativeLayout, OffsetOf),
        KORVA_HOST_CALL(PreferencesStore, UseFile),
        KORVA_HOST_CALL(CrashReportFolder, Use),
        KORVA_HOST_CALL(GraphicsHost, Start),
        KORVA_HOST_CALL(GraphicsHost, RunFrame),
        KORVA_HOST_CALL(GraphicsHost, RenderFrame),
        KORVA_HOST_CALL(GraphicsHost, RunTimedFrame),
        KORVA_HOST_CALL(GraphicsHost, SetTouches),
        KORVA_HOST_CALL(GraphicsHost, SetTappedTouches),
        KORVA_HOST_CALL(GraphicsHost, ClearTouches),
        KORVA_HOST_CALL(GraphicsHost, SetKey),
        KORVA_HOST_CALL(GraphicsHost, DrawCalls),
        KORVA_HOST_CALL(PhysicsHost, Step),
        KORVA_HOST_CALL(GraphicsHost, SetNPOTRenderTextures),
        KORVA_HOST_CALL(GraphicsHost, SetNPOTTextures),
        KORVA_HOST_CALL(GraphicsHost, ReadPixels),
        KORVA_HOST_CALL(GraphicsHost, SetScreenOrientation),
        KORVA_HOST_CALL(GraphicsHost, SetMeshReadable),
        KORVA_HOST_CALL(GraphicsHost, MapShader),
        KORVA_HOST_CALL(GraphicsHost, PropertyBlockValues),
        KORVA_HOST_CALL(GraphicsHost, GlobalTexture),
        KORVA_HOST_CALL(GraphicsHost, PropertyBlockNames),
        KORVA_HOST_CALL(GraphicsHost, SetFontStartOffset),
        KORVA_HOST_CALL(GraphicsHost, SetFontLineSpacing),
        KORVA_HOST_CALL(GraphicsHost, GetInteger),
        KORVA_HOST_CALL(GraphicsHost, ResetSettings),
        KORVA_HOST_CALL(GraphicsHost, UnloadQualitySettings),
        KORVA_HOST_CALL(GraphicsHost, TakeResolutionRequest),
        KORVA_HOST_CALL(GraphicsHost, DeviceFog),
        KORVA_HOST_CALL(GraphicsHost, DeviceLightColors),
        KORVA_HOST_CALL(GraphicsHost, DeviceProjection),
        KORVA_HOST_CALL(GraphicsHost, DeviceViewport),
        KORVA_HOST_CALL(GraphicsHost, ClearQueuedDraws),
        KORVA_HOST_CALL(GraphicsHost, MakeComputeShader),
        KORVA_HOST_CALL(GraphicsHost, MakeFlare),
        KORVA_HOST_CALL(GraphicsHost, MakeLightProbes),
        KORVA_HOST_CALL(GraphicsHost, SetMouse),
        KORVA_HOST_CALL(InternalCalls, Unresolved),
        KORVA_HOST_CALL(CursorState, Current),
        KORVA_HOST_CALL(ConsoleCapture, Begin),
        KORVA_HOST_CALL(ConsoleCapture, End),
        KORVA_HOST_CALL(ServiceHost, Configure),
        KORVA_HOST_CALL(ServiceHost, Step),
        KORVA_HOST_CALL(ServiceHost, SetContentScale),
        KORVA_HOST_CALL(ServiceHost, IsPlayerPaused),
        KORVA_HOST_CALL(ServiceHost, SetPlayerPaused),
        KORVA_HOST_CALL(ScriptHost, EnsureEngineScript),
        KORVA_HOST_CALL(ScriptHost, RegisterLayer),
        KORVA_HOST_CALL(ScriptHost, RegisterTag),
        KORVA_HOST_CALL(ScriptHost, AddResource),
        KORVA_HOST_CALL(ScriptHost, UseDevelopmentData),
        KORVA_HOST_CALL(ScriptHost, SetUsesOnMouseEvents),
        KORVA_HOST_CALL(ScriptHost, IsFreedAtExit),
        KORVA_HOST_CALL(ScriptHost, SystemHeapInUse),
    };
    RegisterInternalCalls(kHostCalls);
}

#undef KORVA_HOST_CALL
