// Internal calls of KorvaEngine.LensFlare.
#include <mono/metadata/object.h>

#include "Runtime/Camera/LensFlare.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Resolves the wrapper anew for each call. The result is dereferenced with no check, so it relies
// on the lookup raising instead of returning null.
LensFlare& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<LensFlare>(self);
}

MonoObject* get_flare(MonoObject* self) { return GetManagedWrapper(Self(self).GetFlare()); }
void set_flare(MonoObject* self, MonoObject* flare)
{
    // Resolved before the flare is looked at, so a bad self raises first. The flare goes through
    // the lookup that does not throw, so SetFlare can receive null.
    LensFlare& lensFlare = Self(self);
    lensFlare.SetFlare(ManagedWrapperToNative<Flare>(flare));
}
float get_brightness(MonoObject* self) { return Self(self).GetBrightness(); }
void set_brightness(MonoObject* self, float brightness) { Self(self).SetBrightness(brightness); }
void INTERNAL_get_color(MonoObject* self, ColorRGBAf* color) { *color = Self(self).GetColor(); }
void INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color) { Self(self).SetColor(*color); }

// One token gives both the managed name and the C++ function: get_flare is registered as
// KorvaEngine.LensFlare::get_flare. Renaming a function here therefore changes the managed name it
// answers to.
#define LENS_FLARE_CALL(name) KORVA_ICALL("KorvaEngine.LensFlare::" #name, name)
const InternalCall kLensFlareCalls[] = {
    LENS_FLARE_CALL(get_flare),
    LENS_FLARE_CALL(set_flare),
    LENS_FLARE_CALL(get_brightness),
    LENS_FLARE_CALL(set_brightness),
    LENS_FLARE_CALL(INTERNAL_get_color),
    LENS_FLARE_CALL(INTERNAL_set_color),
};
#undef LENS_FLARE_CALL
}  // namespace

void RegisterLensFlareInternalCalls()
{
    RegisterInternalCalls(kLensFlareCalls);
}
