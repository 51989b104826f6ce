// Internal calls of KorvaEngine.ProceduralMaterial and ProceduralTexture.
#include <mono/metadata/object.h>

#include <algorithm>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// The wrapper's own class says nothing of the object behind it: a ProceduralMaterial made by its
// constructor stands for an ordinary material, which must never be read as procedural data.
ProceduralMaterial& Self(MonoObject* self)
{
    // Resolved as a plain Object, so that the class test below runs before anything treats the
    // object as procedural.
    Object& object = *ManagedWrapperToNativeOrThrow<Object>(self);
    if (!Object::IsDerivedFromClassID(object.GetClassID(), ProceduralMaterial::GetClassIDStatic()))
        RaiseKorvaException("'%s' is an ordinary material, not a procedural one: procedural materials come from the "
                            "content, not from the constructor",
                            object.GetName());
    // Valid only because the class test passed: static_cast checks nothing at run time, so the
    // raise above must not return here.
    return static_cast<ProceduralMaterial&>(object);
}

// Shared by the calls of this file that take a string: property and texture names, and also the
// whole preset text in set_preset.
std::string Name(MonoString* name)
{
    return ManagedStringArgToStdString(name);
}

// Elements 0 to 3 become the colour's components in order, so a vector (1, 2, 3, 4) travels as
// r=1, g=2, b=3, a=4. GetProceduralVector depends on this order as much as GetProceduralColor
// does, since both return through this type.
ColorRGBAf ToColor(const std::array<float, 4>& value)
{
    return ColorRGBAf(value[0], value[1], value[2], value[3]);
}

// Builds one managed description per input, in the order of the material's input list. It works in
// two stages: a native copy of the inputs first, then managed objects filled from that copy. A
// material without inputs gives an empty array.
MonoArray* GetProceduralPropertyDescriptions(MonoObject* self)
{
    ProceduralMaterial& material = Self(self);
    MonoClass* klass = GetScriptingManager().FindClass("KorvaEngine", "ProceduralPropertyDescription");
    auto field = [klass](const char* name) { return mono_class_get_field_from_name(klass, name); };
    // Looked up once, before the loop. The positions 0 to 8 are used as bare indices below, so a
    // change of order here must be made there too. The names must match the managed class, because
    // Mono returns null for a field it does not find.
    MonoClassField* fields[9] = {field("name"),    field("label"),   field("group"), field("type"),       field("hasRange"),
                                 field("minimum"), field("maximum"), field("step"),  field("enumOptions")};
    // A copy of the inputs under the lock: managed allocation must not run while it is held.
    std::vector<SubstanceInput> inputs;
    {
        Mutex::AutoLock lock(ProceduralMaterial::GetInputLock());
        // The result is a snapshot: an input changed after the lock is released does not show in
        // the descriptions being built.
        inputs = material.GetInputs();
    }
    MonoArray* array = NewManagedArray(klass, inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const SubstanceInput& input = inputs[i];
        MonoObject* description = NewManagedObject(klass);
        mono_field_set_value(description, fields[0], CreateManagedStringFromStd(input.name));
        mono_field_set_value(description, fields[1], CreateManagedStringFromStd(input.label));
        mono_field_set_value(description, fields[2], CreateManagedStringFromStd(input.group));
        // mono_field_set_value takes the object itself for a reference field, like the strings
        // above, but the address of the value for a value field, hence the locals from here on.
        // Each local must have the width of its managed field, as that many bytes are read from
        // the address.
        int32_t type = input.type;
        mono_field_set_value(description, fields[3], &type);
        // The comparison reduces the flag to exactly 0 or 1. A managed bool is one byte while
        // mono_bool is wider, so storing the bare masked bit could lose it: 0x100, for example,
        // has a low byte of 0 and would read as false.
        mono_bool hasRange = (input.flags & SubstanceInput::kHasRange) != 0;
        mono_field_set_value(description, fields[4], &hasRange);
        // Copied whether or not the range flag is set, so a script has to look at hasRange before
        // it gives these numbers a meaning.
        float minimum = input.minimum, maximum = input.maximum, step = input.step;
        mono_field_set_value(description, fields[5], &minimum);
        mono_field_set_value(description, fields[6], &maximum);
        mono_field_set_value(description, fields[7], &step);
        // An input without enum values gets an empty array here, not null, so a script can loop
        // over enumOptions without a test.
        MonoArray* options = mono_array_new(mono_domain_get(), mono_get_string_class(), input.enumValues.size());
        for (size_t j = 0; j < input.enumValues.size(); ++j)
            mono_array_setref(options, j, CreateManagedStringFromStd(input.enumValues[j].text));
        mono_field_set_value(description, fields[8], options);
        // References go into managed arrays through mono_array_setref, which tells the garbage
        // collector of the store; a plain write into the element would skip that.
        mono_array_setref(array, i, description);
    }
    return array;
}

// The short calls from here on share one pattern: Self raises for an object that is not
// procedural, Name converts the string, and the material does the work. A name that matches no
// property is left for the material to handle.
mono_bool HasProceduralProperty(MonoObject* self, MonoString* name) { return Self(self).HasProceduralProperty(Name(name)); }
mono_bool GetProceduralBoolean(MonoObject* self, MonoString* name) { return Self(self).GetProceduralBoolean(Name(name)); }
void SetProceduralBoolean(MonoObject* self, MonoString* name, mono_bool value)
{
    Self(self).SetProceduralBoolean(Name(name), value != 0);
}
float GetProceduralFloat(MonoObject* self, MonoString* name) { return Self(self).GetProceduralFloat(Name(name)); }
void SetProceduralFloat(MonoObject* self, MonoString* name, float value) { Self(self).SetProceduralFloat(Name(name), value); }
ColorRGBAf GetProceduralVector(MonoObject* self, MonoString* name) { return ToColor(Self(self).GetProceduralVector(Name(name))); }
// Reads through the same native getter as GetProceduralVector: on this side a colour is just four
// floats, and no colour conversion takes place here.
ColorRGBAf GetProceduralColor(MonoObject* self, MonoString* name) { return ToColor(Self(self).GetProceduralVector(Name(name))); }
// The value arrives as a pointer to its floats, not as a struct. The INTERNAL_CALL_ prefix has to
// stay, since the table macro makes the registered name from the function's name.
void INTERNAL_CALL_SetProceduralVector(MonoObject* self, MonoString* name, const float* value)
{
    Self(self).SetProceduralVector(Name(name), value);
}
void INTERNAL_CALL_SetProceduralColor(MonoObject* self, MonoString* name, const float* value)
{
    Self(self).SetProceduralVector(Name(name), value);
}
int GetProceduralEnum(MonoObject* self, MonoString* name) { return Self(self).GetProceduralEnum(Name(name)); }
void SetProceduralEnum(MonoObject* self, MonoString* name, int index) { Self(self).SetProceduralEnum(Name(name), index); }
MonoObject* GetProceduralTexture(MonoObject* self, MonoString* name)
{
    return GetManagedWrapper(Self(self).GetProceduralTexture(Name(name)));
}
void SetProceduralTexture(MonoObject* self, MonoString* name, MonoObject* texture)
{
    Self(self).SetProceduralTexture(Name(name), ManagedWrapperToNative<Texture2D>(texture));
}
mono_bool IsProceduralPropertyCached(MonoObject* self, MonoString* name)
{
    return Self(self).IsProceduralPropertyCached(Name(name));
}
void CacheProceduralProperty(MonoObject* self, MonoString* name, mono_bool cached)
{
    Self(self).CacheProceduralProperty(Name(name), cached != 0);
}
void ClearCache(MonoObject* self) { Self(self).ClearCache(); }
int get_cacheSize(MonoObject* self) { return Self(self).GetCacheSize(); }
void set_cacheSize(MonoObject* self, int size) { Self(self).SetCacheSize(size); }
int get_animationUpdateRate(MonoObject* self) { return Self(self).GetAnimationUpdateRate(); }
void set_animationUpdateRate(MonoObject* self, int rate) { Self(self).SetAnimationUpdateRate(rate); }
void RebuildTextures(MonoObject* self) { Self(self).RebuildTextures(); }
void RebuildTexturesImmediately(MonoObject* self) { Self(self).RebuildTexturesImmediately(); }
mono_bool get_isProcessing(MonoObject* self) { return Self(self).IsProcessing(); }
// Takes no material: it empties the queue of the substance system as a whole, not the rebuilds of
// one material. Without a system there is nothing to clear.
void StopRebuilds()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->ClearQueue();
}
mono_bool get_isLoadTimeGenerated(MonoObject* self) { return Self(self).IsLoadTimeGenerated(); }
void set_isLoadTimeGenerated(MonoObject* self, mono_bool generated) { Self(self).SetLoadTimeGenerated(generated != 0); }
int get_loadingBehavior(MonoObject* self) { return Self(self).GetLoadingBehavior(); }
// A constant answer: no device or system state is consulted, so it is true even while
// GetSubstanceSystem returns null.
mono_bool get_isSupported() { return true; }
int get_substanceProcessorUsage()
{
    SubstanceSystem* system = GetSubstanceSystem();
    // Without a system the answer is kProcessorUsageOne, so scripts get a valid setting instead of
    // an error.
    return system != nullptr ? system->GetProcessorUsage() : kProcessorUsageOne;
}
// The value is kept only by the system. If there is none, the call does nothing, and a later
// get_substanceProcessorUsage still answers kProcessorUsageOne.
void set_substanceProcessorUsage(int usage)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetProcessorUsage(usage);
}
MonoString* get_preset(MonoObject* self) { return CreateManagedStringFromStd(Self(self).GetPreset()); }
void set_preset(MonoObject* self, MonoString* text) { Self(self).SetPreset(Name(text)); }
MonoArray* GetGeneratedTextures(MonoObject* self)
{
    // A reference to the list, not a copy like the one the property descriptions use. The array is
    // sized from it once and the loop then reads it again, so the list must stay unchanged until
    // the loop ends.
    const std::vector<ProceduralTexture*>& textures = Self(self).GetGeneratedTextures();
    // The element class is the base Texture, so scripts receive a Texture array whose elements are
    // the wrappers of the procedural textures.
    MonoArray* array = NewManagedArray(GetScriptingClassForClassID(Texture::kClassID), textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
        mono_array_setref(array, i, GetManagedWrapper(textures[i]));
    return array;
}
MonoObject* GetGeneratedTexture(MonoObject* self, MonoString* name)
{
    return GetManagedWrapper(Self(self).GetGeneratedTexture(Name(name)));
}
mono_bool get_isReadable(MonoObject* self) { return Self(self).IsReadable(); }
void set_isReadable(MonoObject* self, mono_bool readable) { Self(self).SetReadable(readable != 0); }

// --- ProceduralTexture ---
ProceduralTexture& Output(MonoObject* self)
{
    // The calls of the ProceduralTexture group all resolve their wrapper here, as the material
    // calls do through Self.
    return *ManagedWrapperToNativeOrThrow<ProceduralTexture>(self);
}

int GetProceduralOutputType(MonoObject* self) { return Output(self).GetType(); }
MonoObject* GetProceduralMaterial(MonoObject* self) { return GetManagedWrapper(Output(self).GetMaterial()); }
mono_bool HasBeenGenerated(MonoObject* self) { return Output(self).HasBeenGenerated(); }
// Checks the block size, allocates a managed array for it and lets the texture write the pixels
// straight into that array, with no native buffer between.
MonoArray* GetPixels32(MonoObject* self, int x, int y, int blockWidth, int blockHeight)
{
    ProceduralTexture& texture = Output(self);
    // The array is made from the script's block before the image is looked at: a block wider or
    // taller than the largest output the kit makes is refused, not allocated.
    if (blockWidth > ProceduralTexture::kMaxOutputSide || blockHeight > ProceduralTexture::kMaxOutputSide)
        RaiseArgumentException("GetPixels32 block %d x %d is larger than the largest output, %d x %d", blockWidth,
                               blockHeight, ProceduralTexture::kMaxOutputSide, ProceduralTexture::kMaxOutputSide);
    // Zero and negative sizes become 1 before the cast, because -1 turned into size_t would be an
    // enormous number. A block of 0 x 4 is thus read as 1 x 4 and returns four pixels, and the
    // array is never empty.
    const size_t width = size_t(std::max(blockWidth, 1));
    const size_t height = size_t(std::max(blockHeight, 1));
    MonoArray* array = NewManagedArray(GetScriptingManager().GetCommonClasses().color32, width * height);
    // The raised sizes are passed, not the script's own, because the array was sized from them and
    // the two must agree. The position goes on unchanged for the texture to deal with. ColorRGBA32
    // must have the memory layout of the managed colour, since the elements are written in place.
    texture.GetPixels32(x, y, int(width), int(height), ManagedArrayElements<ColorRGBA32>(array));
    return array;
}

// The # operator turns the function's name into the registered one: PROCEDURAL_CALL(get_preset)
// registers "KorvaEngine.ProceduralMaterial::get_preset". Renaming a function therefore breaks its
// link to the managed method, and the get_ and set_ names follow the .NET form for property
// accessors.
#define PROCEDURAL_CALL(name) KORVA_ICALL("KorvaEngine.ProceduralMaterial::" #name, name)
// The same for ProceduralTexture. The macro chosen decides the managed class, so a function that
// takes its object through Output belongs under this one.
#define OUTPUT_CALL(name) KORVA_ICALL("KorvaEngine.ProceduralTexture::" #name, name)

// One table serves both classes. A new binding is not reachable from scripts until it has an entry
// here.
const InternalCall kProceduralCalls[] = {
    PROCEDURAL_CALL(GetProceduralPropertyDescriptions),
    PROCEDURAL_CALL(HasProceduralProperty),
    PROCEDURAL_CALL(GetProceduralBoolean),
    PROCEDURAL_CALL(SetProceduralBoolean),
    PROCEDURAL_CALL(GetProceduralFloat),
    PROCEDURAL_CALL(SetProceduralFloat),
    PROCEDURAL_CALL(GetProceduralVector),
    PROCEDURAL_CALL(INTERNAL_CALL_SetProceduralVector),
    PROCEDURAL_CALL(GetProceduralColor),
    PROCEDURAL_CALL(INTERNAL_CALL_SetProceduralColor),
    PROCEDURAL_CALL(GetProceduralEnum),
    PROCEDURAL_CALL(SetProceduralEnum),
    PROCEDURAL_CALL(GetProceduralTexture),
    PROCEDURAL_CALL(SetProceduralTexture),
    PROCEDURAL_CALL(IsProceduralPropertyCached),
    PROCEDURAL_CALL(CacheProceduralProperty),
    PROCEDURAL_CALL(ClearCache),
    PROCEDURAL_CALL(get_cacheSize),
    PROCEDURAL_CALL(set_cacheSize),
    PROCEDURAL_CALL(get_animationUpdateRate),
    PROCEDURAL_CALL(set_animationUpdateRate),
    PROCEDURAL_CALL(RebuildTextures),
    PROCEDURAL_CALL(RebuildTexturesImmediately),
    PROCEDURAL_CALL(get_isProcessing),
    PROCEDURAL_CALL(StopRebuilds),
    PROCEDURAL_CALL(get_isLoadTimeGenerated),
    PROCEDURAL_CALL(set_isLoadTimeGenerated),
    PROCEDURAL_CALL(get_loadingBehavior),
    PROCEDURAL_CALL(get_isSupported),
    PROCEDURAL_CALL(get_substanceProcessorUsage),
    PROCEDURAL_CALL(set_substanceProcessorUsage),
    PROCEDURAL_CALL(get_preset),
    PROCEDURAL_CALL(set_preset),
    PROCEDURAL_CALL(GetGeneratedTextures),
    PROCEDURAL_CALL(GetGeneratedTexture),
    PROCEDURAL_CALL(get_isReadable),
    PROCEDURAL_CALL(set_isReadable),
    OUTPUT_CALL(GetProceduralOutputType),
    OUTPUT_CALL(GetProceduralMaterial),
    OUTPUT_CALL(HasBeenGenerated),
    OUTPUT_CALL(GetPixels32),
};
}

// Needs to run before scripts use either class; it registers the names only and touches neither a
// material nor the substance system.
void RegisterProceduralMaterialInternalCalls()
{
    RegisterInternalCalls(kProceduralCalls);
}
