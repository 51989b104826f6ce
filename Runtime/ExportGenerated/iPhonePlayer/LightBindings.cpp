// Internal calls of KorvaEngine.Light.
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
Light& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Light>(self);
}

int get_type(MonoObject* self) { return Self(self).GetType(); }
void set_type(MonoObject* self, int type) { Self(self).SetType(type); }
// Colors cross by pointer: the getter fills the caller's storage and the setter reads from it, so
// no struct is returned by value.
void INTERNAL_get_color(MonoObject* self, ColorRGBAf* color) { *color = Self(self).GetColor(); }
void INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color) { Self(self).SetColor(*color); }
float get_intensity(MonoObject* self) { return Self(self).GetIntensity(); }
void set_intensity(MonoObject* self, float intensity) { Self(self).SetIntensity(intensity); }
int get_shadows(MonoObject* self) { return Self(self).GetShadows(); }
void set_shadows(MonoObject* self, int shadows) { Self(self).SetShadows(shadows); }
// Shadow values are read straight from the light's settings struct but written through one Light
// setter per value, so a change goes through the light and not into the struct from here.
float get_shadowStrength(MonoObject* self) { return Self(self).GetShadowSettings().m_Strength; }
void set_shadowStrength(MonoObject* self, float value) { Self(self).SetShadowStrength(value); }
float get_shadowBias(MonoObject* self) { return Self(self).GetShadowSettings().m_Bias; }
void set_shadowBias(MonoObject* self, float value) { Self(self).SetShadowBias(value); }
float get_shadowSoftness(MonoObject* self) { return Self(self).GetShadowSettings().m_Softness; }
void set_shadowSoftness(MonoObject* self, float value) { Self(self).SetShadowSoftness(value); }
float get_shadowSoftnessFade(MonoObject* self) { return Self(self).GetShadowSettings().m_SoftnessFade; }
void set_shadowSoftnessFade(MonoObject* self, float value) { Self(self).SetShadowSoftnessFade(value); }
float get_range(MonoObject* self) { return Self(self).GetRange(); }
void set_range(MonoObject* self, float range) { Self(self).SetRange(range); }
float get_spotAngle(MonoObject* self) { return Self(self).GetSpotAngle(); }
void set_spotAngle(MonoObject* self, float angle) { Self(self).SetSpotAngle(angle); }
int get_renderMode(MonoObject* self) { return Self(self).GetRenderMode(); }
void set_renderMode(MonoObject* self, int mode) { Self(self).SetRenderMode(mode); }
mono_bool get_alreadyLightmapped(MonoObject* self) { return Self(self).GetActuallyLightmapped(); }
// mono_bool is an integer type, so the comparison reduces a nonzero value to a C++ bool. The
// managed name and the native name differ, but both calls work on the same flag.
void set_alreadyLightmapped(MonoObject* self, mono_bool lightmapped) { Self(self).SetActuallyLightmapped(lightmapped != 0); }
int get_cullingMask(MonoObject* self) { return int(Self(self).GetCullingMask()); }
// The mask is signed on the managed side and unsigned in the light. The casts keep the bits: -1
// becomes 0xFFFFFFFF, all 32 layers, and reads back as -1.
void set_cullingMask(MonoObject* self, int mask) { Self(self).SetCullingMask(UInt32(mask)); }

MonoObject* get_cookie(MonoObject* self)
{
    // The light keeps an instance ID, not a pointer, so the texture is looked up again at each
    // read.
    return GetManagedWrapper(PPtr<Texture>::FromInstanceID(Self(self).GetCookieID()).Get());
}

void set_cookie(MonoObject* self, MonoObject* cookie)
{
    Light& light = Self(self);
    Texture* texture = ManagedWrapperToNative<Texture>(cookie);
    // ID 0 stands for no cookie, so assigning null clears the one set before.
    light.SetCookieID(texture != nullptr ? texture->GetInstanceID() : 0);
}

MonoObject* get_flare(MonoObject* self) { return GetManagedWrapper(Self(self).GetFlare()); }

void set_flare(MonoObject* self, MonoObject* flare)
{
    Light& light = Self(self);
    light.SetFlare(ManagedWrapperToNative<Flare>(flare));
}

// A static property: the count belongs to the current quality level and not to a light, hence no
// self.
int get_pixelLightCount() { return GetQualitySettings().GetCurrent().pixelLightCount; }
// Writes through the edit accessor into whichever quality level is current at the time of the
// call.
void set_pixelLightCount(int count) { GetQualitySettings().GetCurrentForEdit().pixelLightCount = count; }

// The registered (active and enabled) lights of the type whose culling mask has the layer.
MonoArray* GetLights(int type, int layer)
{
    // Stays empty for a layer outside 0 to 31, so such a call returns an empty array instead of
    // raising.
    std::vector<Light*> kept;
    // Shifting a 32-bit value by a negative count, or by 32 or more, is undefined, so the range is
    // tested before the shift below.
    if (layer >= 0 && layer < 32)
    {
        // The manager's list is walked in place, so nothing in the loop may add or remove a light.
        const List<Light>& lights = GetLightManager().GetAllLights();
        for (const ListNode<Light>* node = lights.first(); node != lights.end(); node = node->GetNext())
        {
            Light& light = *node->GetData();
            // Layer 5 gives the bit 0x20: a light with mask 0x21 is kept, one with mask 0x01 is
            // not. The unsigned 1 lets layer 31 give 0x80000000 without signed overflow.
            if (light.GetType() == type && (light.GetCullingMask() & (1u << layer)) != 0)
                kept.push_back(&light);
        }
    }
    // The element class is looked up from Light's class ID and not from the contents, so an empty
    // result has the same array type as a full one.
    return CreateManagedWrapperArray(GetScriptingManager().ClassForClassID(Light::kClassID), kept);
}

// The token is both the end of the managed name and the C++ function bound to it, so each function
// must be spelled exactly as the managed method.
#define LIGHT_CALL(name) KORVA_ICALL("KorvaEngine.Light::" #name, name)
const InternalCall kLightCalls[] = {
    LIGHT_CALL(get_type),
    LIGHT_CALL(set_type),
    LIGHT_CALL(INTERNAL_get_color),
    LIGHT_CALL(INTERNAL_set_color),
    LIGHT_CALL(get_intensity),
    LIGHT_CALL(set_intensity),
    LIGHT_CALL(get_shadows),
    LIGHT_CALL(set_shadows),
    LIGHT_CALL(get_shadowStrength),
    LIGHT_CALL(set_shadowStrength),
    LIGHT_CALL(get_shadowBias),
    LIGHT_CALL(set_shadowBias),
    LIGHT_CALL(get_shadowSoftness),
    LIGHT_CALL(set_shadowSoftness),
    LIGHT_CALL(get_shadowSoftnessFade),
    LIGHT_CALL(set_shadowSoftnessFade),
    LIGHT_CALL(get_range),
    LIGHT_CALL(set_range),
    LIGHT_CALL(get_spotAngle),
    LIGHT_CALL(set_spotAngle),
    LIGHT_CALL(get_renderMode),
    LIGHT_CALL(set_renderMode),
    LIGHT_CALL(get_alreadyLightmapped),
    LIGHT_CALL(set_alreadyLightmapped),
    LIGHT_CALL(get_cullingMask),
    LIGHT_CALL(set_cullingMask),
    LIGHT_CALL(get_cookie),
    LIGHT_CALL(set_cookie),
    LIGHT_CALL(get_flare),
    LIGHT_CALL(set_flare),
    LIGHT_CALL(get_pixelLightCount),
    LIGHT_CALL(set_pixelLightCount),
    LIGHT_CALL(GetLights),
};
#undef LIGHT_CALL
}  // namespace

void RegisterLightInternalCalls()
{
    RegisterInternalCalls(kLightCalls);
}
