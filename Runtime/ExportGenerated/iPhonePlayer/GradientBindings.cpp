// Internal calls of KorvaEngine.Gradient over the native GradientNEW it owns.
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The managed Gradient: the object header, then its native gradient.
struct ManagedGradientRecord
{
    // Stands for Mono's own object header. It must stay first, because the record is laid over the
    // managed object by a cast and the offset of the field below depends on it.
    MonoObject header;
    // Owned by the managed object: Init allocates it and Cleanup deletes it. Null means there is
    // no native gradient to use.
    GradientNEW* gradient;
};

// Returns the pointer by reference, so that Init and Cleanup can assign it in place. It does not
// check self; callers do that first.
GradientNEW*& Field(MonoObject* self)
{
    return reinterpret_cast<ManagedGradientRecord*>(self)->gradient;
}

GradientNEW& Self(MonoObject* self)
{
    // The order matters, since Field reads through self. The raise does not come back, so the
    // dereference below sees a live pointer.
    if (self == nullptr || Field(self) == nullptr)
        RaiseBareNullReferenceException();
    return *Field(self);
}

void Init(MonoObject* self)
{
    if (self == nullptr)
        RaiseBareNullReferenceException();
    Field(self) = new GradientNEW;
}

void Cleanup(MonoObject* self)
{
    // A null object or an already cleaned one is left alone rather than raised on; clearing the
    // pointer below is what makes a second call do nothing.
    if (self == nullptr || Field(self) == nullptr)
        return;
    delete Field(self);
    Field(self) = nullptr;
}

ColorRGBAf Evaluate(MonoObject* self, float time)
{
    // Time is clamped to 0..1 before the lookup: -0.2 evaluates as 0 and 1.5 as 1.
    const ColorRGBA32 bytes = Self(self).Evaluate(time < 0.0f ? 0.0f : time > 1.0f ? 1.0f : time);
    // Channels go from bytes to floats, so 255 becomes 1 and 51 becomes 0.2.
    return ColorRGBAf(bytes.r / 255.0f, bytes.g / 255.0f, bytes.b / 255.0f, bytes.a / 255.0f);
}

MonoArray* get_colorKeys(MonoObject* self)
{
    const GradientNEW& gradient = Self(self);
    MonoArray* array = NewManagedArray(GetScriptingManager().FindClass("KorvaEngine", "GradientColorKey"), gradient.GetNumColorKeys());
    GradientColorKey* keys = ManagedArrayElements<GradientColorKey>(array);
    for (int i = 0; i < gradient.GetNumColorKeys(); ++i)
    {
        const ColorRGBA32& slot = gradient.GetKey(i);
        // Colour key i and alpha key i share one slot, so the slot's alpha belongs to the alpha
        // keys and is replaced by 1 here. Times are 16-bit fractions: 65535 reads back as 1.
        keys[i] = GradientColorKey{ColorRGBAf(slot.r / 255.0f, slot.g / 255.0f, slot.b / 255.0f, 1.0f),
                                   gradient.GetColorTime(i) / 65535.0f};
    }
    return array;
}

MonoArray* get_alphaKeys(MonoObject* self)
{
    const GradientNEW& gradient = Self(self);
    MonoArray* array = NewManagedArray(GetScriptingManager().FindClass("KorvaEngine", "GradientAlphaKey"), gradient.GetNumAlphaKeys());
    GradientAlphaKey* keys = ManagedArrayElements<GradientAlphaKey>(array);
    // Takes only the alpha of the shared slot, with the alpha key's own time; the colour keys may
    // differ in number.
    for (int i = 0; i < gradient.GetNumAlphaKeys(); ++i)
        keys[i] = GradientAlphaKey{gradient.GetKey(i).a / 255.0f, gradient.GetAlphaTime(i) / 65535.0f};
    return array;
}

bool ValidKeys(MonoArray* keys, const char* nullMessage, const char* kind)
{
    if (keys == nullptr)
    {
        ErrorString(nullMessage);
        return false;
    }
    // Exactly kMaxNumKeys keys are accepted, and an empty array passes too.
    if (GetManagedArrayLength(keys) > GradientNEW::kMaxNumKeys)
    {
        ErrorString(FormatString("Max number of %s keys is %d (given %d)", kind, int(GradientNEW::kMaxNumKeys),
                                 GetManagedArrayLength(keys)));
        return false;
    }
    return true;
}

bool ValidColorKeys(MonoArray* keys) { return ValidKeys(keys, "SetKeys: Invalid input ColorKey array", "color"); }
bool ValidAlphaKeys(MonoArray* keys) { return ValidKeys(keys, "SetKeys: Invalid input AlphaKey array", "alpha"); }

void set_colorKeys(MonoObject* self, MonoArray* keys)
{
    // The array is checked before the object, so a bad array is logged and ignored without self
    // being looked at.
    if (ValidColorKeys(keys))
        Self(self).SetColorKeys(ManagedArrayElements<GradientColorKey>(keys), GetManagedArrayLength(keys));
}

void set_alphaKeys(MonoObject* self, MonoArray* keys)
{
    if (ValidAlphaKeys(keys))
        Self(self).SetAlphaKeys(ManagedArrayElements<GradientAlphaKey>(keys), GetManagedArrayLength(keys));
}

void SetKeys(MonoObject* self, MonoArray* colorKeys, MonoArray* alphaKeys)
{
    // Both arrays are checked before either is applied, so a bad alpha array leaves the colour
    // keys unchanged too. A bad colour array ends the test, and only that error is logged.
    if (!ValidColorKeys(colorKeys) || !ValidAlphaKeys(alphaKeys))
        return;
    GradientNEW& gradient = Self(self);
    gradient.SetColorKeys(ManagedArrayElements<GradientColorKey>(colorKeys), GetManagedArrayLength(colorKeys));
    gradient.SetAlphaKeys(ManagedArrayElements<GradientAlphaKey>(alphaKeys), GetManagedArrayLength(alphaKeys));
}

#define GRADIENT_CALL(name) KORVA_ICALL("KorvaEngine.Gradient::" #name, name)
const InternalCall kGradientCalls[] = {
    GRADIENT_CALL(Init),
    GRADIENT_CALL(Cleanup),
    GRADIENT_CALL(Evaluate),
    GRADIENT_CALL(get_colorKeys),
    GRADIENT_CALL(set_colorKeys),
    GRADIENT_CALL(get_alphaKeys),
    GRADIENT_CALL(set_alphaKeys),
    GRADIENT_CALL(SetKeys),
};
#undef GRADIENT_CALL
}  // namespace

void RegisterGradientInternalCalls()
{
    RegisterInternalCalls(kGradientCalls);
}
