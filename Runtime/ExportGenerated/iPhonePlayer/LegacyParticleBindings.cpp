// Internal calls of KorvaEngine.ParticleEmitter, KorvaEngine.ParticleAnimator and
// KorvaEngine.ParticleRenderer (main thread only: the legacy particles run on no job).
#include <algorithm>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// KorvaEngine.InternalEmitParticleArguments.
struct EmitArguments
{
    // The record is read straight from managed memory, so order and types of these fields must
    // match the managed struct.
    Vector3f pos;
    Vector3f velocity;
    float size;
    float energy;
    // Arrives as four floats and is reduced to bytes by ToBytes before it reaches the emitter.
    ColorRGBAf color;
    float rotation;
    float angularVelocity;
};
// Two vectors of 12 bytes, four single floats and a color of 16 bytes: 24 + 16 + 16 = 56. The
// check catches a changed size, but not two fields of equal size trading places.
static_assert(sizeof(EmitArguments) == 56, "InternalEmitParticleArguments is 56 bytes");

// Three resolvers take the place of a single Self because this namespace serves three managed
// classes. Which one a function calls decides the component type it accepts; each throws if the
// wrapper has no native object.
ParticleEmitter& Emitter(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<ParticleEmitter>(self); }
ParticleAnimator& Animator(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<ParticleAnimator>(self); }
ParticleRenderer& LegacyRenderer(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<ParticleRenderer>(self); }

// All four channels, alpha included, go through the same conversion, so color and opacity are
// rounded alike.
ColorRGBA32 ToBytes(const ColorRGBAf& c)
{
    return ColorRGBA32(ParticleColorChannelToByte(c.r), ParticleColorChannelToByte(c.g), ParticleColorChannelToByte(c.b),
                       ParticleColorChannelToByte(c.a));
}

mono_bool get_emit(MonoObject* self) { return Emitter(self).GetEmit(); }
void set_emit(MonoObject* self, mono_bool value) { Emitter(self).SetEmit(value != 0); }
// The ranges refuse negative values.
#define EMITTER_RANGE(name)                                                                   \
    float get_##name(MonoObject* self) { return Emitter(self).name; }                        \
    void set_##name(MonoObject* self, float value) { Emitter(self).name = std::max(value, 0.0f); }
// A negative input is stored as 0 instead of raising an error: set_minSize(-2) leaves minSize at
// 0, and set_minSize(0.5) stores 0.5.
EMITTER_RANGE(minSize)
EMITTER_RANGE(maxSize)
EMITTER_RANGE(minEnergy)
EMITTER_RANGE(maxEnergy)
EMITTER_RANGE(minEmission)
EMITTER_RANGE(maxEmission)
EMITTER_RANGE(rndAngularVelocity)
#undef EMITTER_RANGE
float get_emitterVelocityScale(MonoObject* self) { return Emitter(self).emitterVelocityScale; }
// Stored as given, without the clamp used for the ranges, so a negative scale is kept.
void set_emitterVelocityScale(MonoObject* self, float value) { Emitter(self).emitterVelocityScale = value; }
float get_angularVelocity(MonoObject* self) { return Emitter(self).angularVelocity; }
// Also unclamped, since a rotation speed may be negative; the random part, rndAngularVelocity, is
// one of the clamped ranges.
void set_angularVelocity(MonoObject* self, float value) { Emitter(self).angularVelocity = value; }
// Vectors cross by address: the getter fills the caller's storage and the setter copies from it
// into the emitter's field. The property name must equal the native field name, because the macro
// uses it for both.
#define EMITTER_VECTOR(name)                                                                                 \
    void INTERNAL_get_##name(MonoObject* self, Vector3f* value) { *value = Emitter(self).name; }             \
    void INTERNAL_set_##name(MonoObject* self, const Vector3f* value) { Emitter(self).name = *value; }
EMITTER_VECTOR(worldVelocity)
EMITTER_VECTOR(localVelocity)
EMITTER_VECTOR(rndVelocity)
#undef EMITTER_VECTOR
mono_bool get_useWorldSpace(MonoObject* self) { return Emitter(self).useWorldSpace; }
void set_useWorldSpace(MonoObject* self, mono_bool value) { Emitter(self).useWorldSpace = value != 0; }
mono_bool get_rndRotation(MonoObject* self) { return Emitter(self).rndRotation; }
void set_rndRotation(MonoObject* self, mono_bool value) { Emitter(self).rndRotation = value != 0; }
mono_bool get_enabled(MonoObject* self) { return Emitter(self).GetEnabled(); }
void set_enabled(MonoObject* self, mono_bool value) { Emitter(self).SetEnabled(value != 0); }
int get_particleCount(MonoObject* self) { return Emitter(self).GetParticleCount(); }

// Returns a new managed array holding the emitter's current particles. It is a snapshot: editing
// its elements changes nothing in the emitter until the array is assigned back through
// set_particles.
MonoArray* get_particles(MonoObject* self)
{
    ParticleEmitter& emitter = Emitter(self);
    MonoClass* klass = FindEngineClass("Particle");
    // Without the managed Particle class no array can be created, so the script receives null.
    if (klass == nullptr)
        return nullptr;
    // The count is read once and used for both the allocation and the fill, which keeps the native
    // write within the array.
    const int count = emitter.GetParticleCount();
    MonoArray* array = NewManagedArray(klass, size_t(count));
    // The emitter writes directly into the managed array's storage, so ScriptParticle must have
    // the same layout as the managed Particle struct.
    emitter.GetParticles(ManagedArrayElements<ScriptParticle>(array), 0, count);
    return array;
}

void set_particles(MonoObject* self, MonoArray* particles)
{
    ParticleEmitter& emitter = Emitter(self);
    // The elements are read in place as ScriptParticle records, with the array's own length as the
    // bound.
    emitter.SetParticles(ManagedArrayElements<ScriptParticle>(particles), GetManagedArrayLength(particles));
}

void INTERNAL_CALL_ClearParticles(MonoObject* self) { Emitter(self).ClearParticles(); }
// Emits a number of particles using the emitter's own settings, in contrast to Emit3, where the
// script supplies every value.
void Emit2(MonoObject* self, int count)
{
    ParticleEmitter& emitter = Emitter(self);
    // The reset has to come before the emission, so that the new particles do not depend on a
    // position left from earlier.
    emitter.ResetEmitterPos();
    emitter.EmitParticles(count, 0.0f);
}
// Emits from one explicit record, passed by address because it is too large for plain arguments.
// The emitter position is not reset here, as the record brings its own position.
void Emit3(MonoObject* self, const EmitArguments* arguments)
{
    Emitter(self).Emit(arguments->pos, arguments->velocity, arguments->size, arguments->energy,
                       ToBytes(arguments->color), arguments->rotation, arguments->angularVelocity);
}
// Runs the emitter's update at once for the given time step, on the calling thread.
void Simulate(MonoObject* self, float deltaTime) { Emitter(self).UpdateParticleSystem(deltaTime); }

mono_bool get_doesAnimateColor(MonoObject* self) { return Animator(self).doesAnimateColor; }
void set_doesAnimateColor(MonoObject* self, mono_bool value) { Animator(self).doesAnimateColor = value != 0; }
// Works like the emitter's vector macro and produces names of the same form. Since all these
// functions share one namespace, a vector name used for the emitter cannot be used again here: the
// definitions would collide.
#define ANIMATOR_VECTOR(name)                                                                               \
    void INTERNAL_get_##name(MonoObject* self, Vector3f* value) { *value = Animator(self).name; }           \
    void INTERNAL_set_##name(MonoObject* self, const Vector3f* value) { Animator(self).name = *value; }
ANIMATOR_VECTOR(worldRotationAxis)
ANIMATOR_VECTOR(localRotationAxis)
ANIMATOR_VECTOR(rndForce)
ANIMATOR_VECTOR(force)
#undef ANIMATOR_VECTOR
float get_sizeGrow(MonoObject* self) { return Animator(self).sizeGrow; }
void set_sizeGrow(MonoObject* self, float value) { Animator(self).sizeGrow = value; }
float get_damping(MonoObject* self) { return Animator(self).damping; }
void set_damping(MonoObject* self, float value) { Animator(self).damping = value; }
mono_bool get_autodestruct(MonoObject* self) { return Animator(self).GetAutodestruct(); }
void set_autodestruct(MonoObject* self, mono_bool value) { Animator(self).SetAutodestruct(value != 0); }

// Copies the animator's five colors to the stack and from there into a new managed array, so
// changes to the returned array take effect only when it is assigned back.
MonoArray* get_colorAnimation(MonoObject* self)
{
    // The size matches the length that set_colorAnimation demands, so an array obtained here can
    // be passed straight back.
    ColorRGBAf colors[5];
    Animator(self).GetColorAnimation(colors);
    MonoClass* klass = FindEngineClass("Color");
    return klass != nullptr ? NewManagedArrayCopy(klass, colors, 5) : nullptr;
}

// The animator is resolved first, then the array is checked for null and for length. Neither check
// is followed by a return, so both rely on the raising call not coming back.
void set_colorAnimation(MonoObject* self, MonoArray* colors)
{
    ParticleAnimator& animator = Animator(self);
    if (colors == nullptr)
        RaiseNullReferenceException("(null)");
    // The unchecked length is enough because null was ruled out just above. Arrays of 4 or 6
    // colors are both refused.
    if (GetManagedArrayLengthUnchecked(colors) != 5)
        RaiseKorvaException(" Array needs to contain exactly 5 Colors for colorAnimation.");
    // Only a pointer is passed, with no length, so the test for exactly 5 elements is what keeps
    // the native read within the array.
    animator.SetColorAnimation(ManagedArrayElements<ColorRGBAf>(colors));
}

// The mode is kept in m_StretchParticles as an integer, not as the flag its name suggests, and
// passes both ways unchanged.
int get_particleRenderMode(MonoObject* self) { return LegacyRenderer(self).m_StretchParticles; }
void set_particleRenderMode(MonoObject* self, int value) { LegacyRenderer(self).m_StretchParticles = value; }
// Takes the field as a second argument because the native names differ from the properties:
// lengthScale maps to m_LengthScale. Values are stored without a clamp.
#define RENDERER_FLOAT(name, field)                                                   \
    float get_##name(MonoObject* self) { return LegacyRenderer(self).field; }              \
    void set_##name(MonoObject* self, float value) { LegacyRenderer(self).field = value; }
RENDERER_FLOAT(lengthScale, m_LengthScale)
RENDERER_FLOAT(velocityScale, m_VelocityScale)
RENDERER_FLOAT(cameraVelocityScale, m_CameraVelocityScale)
RENDERER_FLOAT(maxParticleSize, m_MaxParticleSize)
#undef RENDERER_FLOAT
int get_uvAnimationXTile(MonoObject* self) { return LegacyRenderer(self).GetUVAnimationXTile(); }
void set_uvAnimationXTile(MonoObject* self, int value) { LegacyRenderer(self).SetUVAnimationXTile(value); }
int get_uvAnimationYTile(MonoObject* self) { return LegacyRenderer(self).GetUVAnimationYTile(); }
void set_uvAnimationYTile(MonoObject* self, int value) { LegacyRenderer(self).SetUVAnimationYTile(value); }
float get_uvAnimationCycles(MonoObject* self) { return LegacyRenderer(self).GetUVAnimationCycles(); }
void set_uvAnimationCycles(MonoObject* self, float value) { LegacyRenderer(self).SetUVAnimationCycles(value); }

// Builds a new array from the renderer's frame list. With no frames the script gets an empty
// array; null is returned only if the managed Rect class is not found.
MonoArray* get_uvTiles(MonoObject* self)
{
    const std::vector<Rectf>& frames = LegacyRenderer(self).GetUVFrames();
    MonoClass* klass = FindEngineClass("Rect");
    return klass != nullptr ? NewManagedArrayCopy(klass, frames.data(), frames.size()) : nullptr;
}

// Accepts an array of any length, zero included, but raises on null. The length travels with the
// pointer, so no fixed count is needed as it is for the colors.
void set_uvTiles(MonoObject* self, MonoArray* tiles)
{
    ParticleRenderer& renderer = LegacyRenderer(self);
    if (tiles == nullptr)
        RaiseNullReferenceException("(null)");
    // The unchecked length must stay behind the null test above. The rectangles are read in place,
    // so the managed Rect has to match Rectf.
    renderer.SetUVFrames(ManagedArrayElements<Rectf>(tiles), GetManagedArrayLengthUnchecked(tiles));
}
}

// Registers the calls of all three particle classes in one table. A function defined above stays
// invisible to scripts until it is listed here.
void RegisterLegacyParticleInternalCalls()
{
// The macro chosen sets the managed class: EMITTER_CALL(Emit2) registers
// KorvaEngine.ParticleEmitter::Emit2. Listing a function under the wrong macro still compiles but
// binds it to the wrong class, so the macro must agree with the resolver the function uses.
#define EMITTER_CALL(name) KORVA_ICALL("KorvaEngine.ParticleEmitter::" #name, name)
#define ANIMATOR_CALL(name) KORVA_ICALL("KorvaEngine.ParticleAnimator::" #name, name)
#define RENDERER_CALL(name) KORVA_ICALL("KorvaEngine.ParticleRenderer::" #name, name)
    // This table is an ordinary local array, not a static one as in the cloth and joint bindings,
    // so it exists only until this function returns.
    const InternalCall calls[] = {
        EMITTER_CALL(get_emit), EMITTER_CALL(set_emit), EMITTER_CALL(get_minSize), EMITTER_CALL(set_minSize),
        EMITTER_CALL(get_maxSize), EMITTER_CALL(set_maxSize), EMITTER_CALL(get_minEnergy), EMITTER_CALL(set_minEnergy),
        EMITTER_CALL(get_maxEnergy), EMITTER_CALL(set_maxEnergy), EMITTER_CALL(get_minEmission),
        EMITTER_CALL(set_minEmission), EMITTER_CALL(get_maxEmission), EMITTER_CALL(set_maxEmission),
        EMITTER_CALL(get_emitterVelocityScale), EMITTER_CALL(set_emitterVelocityScale),
        EMITTER_CALL(INTERNAL_get_worldVelocity), EMITTER_CALL(INTERNAL_set_worldVelocity),
        EMITTER_CALL(INTERNAL_get_localVelocity), EMITTER_CALL(INTERNAL_set_localVelocity),
        EMITTER_CALL(INTERNAL_get_rndVelocity), EMITTER_CALL(INTERNAL_set_rndVelocity), EMITTER_CALL(get_useWorldSpace),
        EMITTER_CALL(set_useWorldSpace), EMITTER_CALL(get_rndRotation), EMITTER_CALL(set_rndRotation),
        EMITTER_CALL(get_angularVelocity), EMITTER_CALL(set_angularVelocity), EMITTER_CALL(get_rndAngularVelocity),
        EMITTER_CALL(set_rndAngularVelocity), EMITTER_CALL(get_particles), EMITTER_CALL(set_particles),
        EMITTER_CALL(get_particleCount), EMITTER_CALL(INTERNAL_CALL_ClearParticles), EMITTER_CALL(Emit2),
        EMITTER_CALL(Emit3), EMITTER_CALL(Simulate), EMITTER_CALL(get_enabled), EMITTER_CALL(set_enabled),
        ANIMATOR_CALL(get_doesAnimateColor), ANIMATOR_CALL(set_doesAnimateColor),
        ANIMATOR_CALL(INTERNAL_get_worldRotationAxis), ANIMATOR_CALL(INTERNAL_set_worldRotationAxis),
        ANIMATOR_CALL(INTERNAL_get_localRotationAxis), ANIMATOR_CALL(INTERNAL_set_localRotationAxis),
        ANIMATOR_CALL(get_sizeGrow), ANIMATOR_CALL(set_sizeGrow), ANIMATOR_CALL(INTERNAL_get_rndForce),
        ANIMATOR_CALL(INTERNAL_set_rndForce), ANIMATOR_CALL(INTERNAL_get_force), ANIMATOR_CALL(INTERNAL_set_force),
        ANIMATOR_CALL(get_damping), ANIMATOR_CALL(set_damping),
        ANIMATOR_CALL(get_autodestruct), ANIMATOR_CALL(set_autodestruct),
        ANIMATOR_CALL(get_colorAnimation), ANIMATOR_CALL(set_colorAnimation),
        RENDERER_CALL(get_particleRenderMode), RENDERER_CALL(set_particleRenderMode), RENDERER_CALL(get_lengthScale),
        RENDERER_CALL(set_lengthScale), RENDERER_CALL(get_velocityScale), RENDERER_CALL(set_velocityScale),
        RENDERER_CALL(get_cameraVelocityScale), RENDERER_CALL(set_cameraVelocityScale),
        RENDERER_CALL(get_maxParticleSize), RENDERER_CALL(set_maxParticleSize), RENDERER_CALL(get_uvAnimationXTile),
        RENDERER_CALL(set_uvAnimationXTile), RENDERER_CALL(get_uvAnimationYTile), RENDERER_CALL(set_uvAnimationYTile),
        RENDERER_CALL(get_uvAnimationCycles), RENDERER_CALL(set_uvAnimationCycles), RENDERER_CALL(get_uvTiles),
        RENDERER_CALL(set_uvTiles),
    };
#undef EMITTER_CALL
#undef ANIMATOR_CALL
#undef RENDERER_CALL
    RegisterInternalCalls(calls);
}
