#include "Tests/Managed/EngineHost/HostInternalCalls.h"

#include <cstddef>
#include <cstring>
#include <string>

#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/CrashReporter.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/GfxDevice/Plane.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/ScriptingUtility.h"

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
}

void RegisterTestHostInternalCalls()
{
    mono_add_internal_call("KorvaEngine.Tests.NativeLayout::SizeOf", reinterpret_cast<const void*>(&NativeLayout_SizeOf));
    mono_add_internal_call("KorvaEngine.Tests.NativeLayout::OffsetOf", reinterpret_cast<const void*>(&NativeLayout_OffsetOf));
    mono_add_internal_call("KorvaEngine.Tests.PreferencesStore::UseFile", reinterpret_cast<const void*>(&PreferencesStore_UseFile));
    mono_add_internal_call("KorvaEngine.Tests.CrashReportFolder::Use", reinterpret_cast<const void*>(&CrashReportFolder_Use));
}
