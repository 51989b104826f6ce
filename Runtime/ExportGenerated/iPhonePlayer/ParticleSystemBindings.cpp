// Internal calls of KorvaEngine.ParticleSystem and KorvaEngine.ParticleSystemRenderer. Every
// particle-system call but the collision-event ones and the collider look-up first finishes the
// frame's particle jobs.
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Lets managed scripts read and drive particle systems and their renderers. A call that goes
// through Self raises on a bad wrapper before it waits for the threaded update, then resolves the
// wrapper again, so the reference it works on was obtained after the wait. Renderer calls resolve
// their wrapper without that wait. Setters write straight into the settings, state or module data,
// and some of them also mark the system as script controlled. The register function at the end
// binds the functions to their managed names.
ParticleSystem& Self(MonoObject* self)
{
    ManagedWrapperToNativeOrThrow<ParticleSystem>(self);
    ParticleSystem::CompleteThreadedUpdate();
    return *ManagedWrapperToNativeOrThrow<ParticleSystem>(self);
}

ParticleSystemRenderer& RendererSelf(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<ParticleSystemRenderer>(self);
}

// A static call: it has no wrapper to resolve, so it does not go through Self.
MonoObject* InstanceIDToCollider(int instanceID)
{
    // Zero stands for no object, so it gives null without a look-up.
    if (instanceID == 0)
        return nullptr;
    return GetManagedWrapper(PPtr<Collider>::FromInstanceID(instanceID).Get());
}

float get_startDelay(MonoObject* self) { return Self(self).GetSettings().startDelay; }
// GetSettings hands out a reference, so the assignment lands in the system itself. The value is
// stored as given, with no range check here.
void set_startDelay(MonoObject* self, float value) { Self(self).GetSettings().startDelay = value; }
mono_bool get_isPlaying(MonoObject* self) { return Self(self).IsPlaying(); }
mono_bool get_isStopped(MonoObject* self) { return Self(self).IsStopped(); }
mono_bool get_isPaused(MonoObject* self) { return Self(self).IsPaused(); }
mono_bool get_loop(MonoObject* self) { return Self(self).GetSettings().looping; }
void set_loop(MonoObject* self, mono_bool value) { Self(self).GetSettings().looping = value != 0; }
mono_bool get_playOnAwake(MonoObject* self) { return Self(self).GetSettings().playOnAwake; }
void set_playOnAwake(MonoObject* self, mono_bool value) { Self(self).GetSettings().playOnAwake = value != 0; }
// The playback time is part of the running state, not of the settings, so setting it moves the
// current playback and leaves the configuration alone.
float get_time(MonoObject* self) { return Self(self).GetState().time; }
void set_time(MonoObject* self, float value) { Self(self).GetState().time = value; }
float get_duration(MonoObject* self) { return Self(self).GetSettings().lengthInSec; }
float get_playbackSpeed(MonoObject* self) { return Self(self).GetSettings().speed; }
void set_playbackSpeed(MonoObject* self, float value) { Self(self).GetSettings().speed = value; }
int get_particleCount(MonoObject* self) { return Self(self).GetParticleCount(); }
// The completed events, without waiting for the frame's jobs (they write the other buffer).
int get_safeCollisionEventSize(MonoObject* self)
{
    // This count takes no target object, while GetCollisionEvents asks the same buffer for the
    // events of one game object. A script can size its array by this count before that call.
    return ManagedWrapperToNativeOrThrow<ParticleSystem>(self)->GetParticles().collisionEvents.ReadableCount();
}
mono_bool get_enableEmission(MonoObject* self) { return Self(self).emission.enabled; }
void set_enableEmission(MonoObject* self, mono_bool value)
{
    // The reference is kept so that the write and the mark below share one wait; a second call of
    // Self would wait for the jobs again.
    ParticleSystem& system = Self(self);
    system.emission.enabled = value != 0;
    system.SetScriptControlled();
}
float get_emissionRate(MonoObject* self) { return Self(self).emission.rate.scalar; }
void set_emissionRate(MonoObject* self, float value)
{
    ParticleSystem& system = Self(self);
    // SetScalar is the counterpart of the getter above, which reads the scalar alone.
    system.emission.rate.SetScalar(value);
    system.SetScriptControlled();
}
float get_startSpeed(MonoObject* self) { return Self(self).initial.startSpeed.scalar; }
void set_startSpeed(MonoObject* self, float value)
{
    ParticleSystem& system = Self(self);
    system.initial.startSpeed.SetScalar(value);
    system.SetScriptControlled();
}
float get_startSize(MonoObject* self) { return Self(self).initial.startSize.scalar; }
// Start size, like start rotation and start colour, is stored without a call of
// SetScriptControlled, unlike start speed and start lifetime.
void set_startSize(MonoObject* self, float value) { Self(self).initial.startSize.SetScalar(value); }
void INTERNAL_get_startColor(MonoObject* self, ColorRGBAf* value)
{
    // The colour is held as bytes and scaled to the 0 to 1 range: a byte of 255 gives 1.0 and 51
    // gives 0.2.
    const ColorRGBA32 c = Self(self).initial.startColor.maxColor;
    *value = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}
void INTERNAL_set_startColor(MonoObject* self, const ColorRGBAf* value)
{
    // Storing bytes loses precision, so a script may not read back exactly what it set: 0.5 has no
    // byte of its own and comes back as a neighbouring step of 1/255. This writes maxColor, the
    // same field the getter reads.
    Self(self).initial.startColor.maxColor =
        ColorRGBA32(ParticleColorChannelToByte(value->r), ParticleColorChannelToByte(value->g),
                    ParticleColorChannelToByte(value->b), ParticleColorChannelToByte(value->a));
}
float get_startRotation(MonoObject* self) { return Self(self).initial.startRotation.scalar; }
void set_startRotation(MonoObject* self, float value) { Self(self).initial.startRotation.SetScalar(value); }
float get_startLifetime(MonoObject* self) { return Self(self).initial.startLifetime.scalar; }
void set_startLifetime(MonoObject* self, float value)
{
    ParticleSystem& system = Self(self);
    system.initial.startLifetime.SetScalar(value);
    system.SetScriptControlled();
}
float get_gravityModifier(MonoObject* self) { return Self(self).initial.gravityModifier; }
void set_gravityModifier(MonoObject* self, float value)
{
    ParticleSystem& system = Self(self);
    system.initial.gravityModifier = value;
    system.SetScriptControlled();
}
// The managed value is the inverse of the native flag: moving with the transform reads as 0, and
// not doing so as 1.
int get_simulationSpace(MonoObject* self) { return Self(self).GetSettings().moveWithTransform ? 0 : 1; }
// Anything but 0 clears the flag, so a value of 2 is accepted and reads back as 1.
void set_simulationSpace(MonoObject* self, int value) { Self(self).GetSettings().moveWithTransform = value == 0; }
UInt32 get_randomSeed(MonoObject* self) { return Self(self).GetSettings().randomSeed; }
void set_randomSeed(MonoObject* self, UInt32 value) { Self(self).GetSettings().randomSeed = value; }

void SetParticles(MonoObject* self, MonoArray* particles, int size)
{
    // The system is resolved before the array is looked at, so a destroyed one raises whatever the
    // other arguments are.
    ParticleSystem& system = Self(self);
    const int n = GetManagedArrayLength(particles);
    // A negative or too large size means the whole array, which keeps the read inside it. With 10
    // elements, sizes -1 and 25 both give 10, 4 gives 4, and 0 stays 0 and is passed on as an
    // empty set.
    const int count = size < 0 || size > n ? n : size;
    system.SetParticles(ManagedArrayElements<ParticleSystemScriptParticle>(particles), count);
}

int GetParticles(MonoObject* self, MonoArray* particles)
{
    ParticleSystem& system = Self(self);
    const int n = GetManagedArrayLength(particles);
    // An empty array has no first element to point at, so it is answered here.
    if (n == 0)
        return 0;
    // The array length goes in as the capacity; the result is the count the system reports, which
    // the script needs to know how much of its array was filled.
    return system.GetParticles(ManagedArrayElements<ParticleSystemScriptParticle>(particles), n);
}

int GetCollisionEvents(MonoObject* self, MonoObject* gameObject, MonoArray* events)
{
    // Self is not used here, so the call does not wait for the threaded update.
    ParticleSystem* system = ManagedWrapperToNativeOrThrow<ParticleSystem>(self);
    // Both wrappers are resolved before the capacity is tested, so a destroyed target raises even
    // when the array is empty.
    GameObject* target = ManagedWrapperToNativeOrThrow<GameObject>(gameObject);
    const int capacity = GetManagedArrayLength(events);
    if (capacity == 0)
        return 0;
    // Events are asked for by the target's instance ID, and the capacity bounds what may be
    // written to the managed array.
    return system->GetParticles().collisionEvents.GetEvents(target->GetInstanceID(),
                                                            ManagedArrayElements<ParticleCollisionScriptEvent>(events), capacity);
}

void Internal_Simulate(MonoObject* self, float t, mono_bool restart) { Self(self).Simulate(t, restart != 0); }
void Internal_Play(MonoObject* self) { Self(self).Play(true); }
void Internal_Stop(MonoObject* self) { Self(self).Stop(); }
void Internal_Pause(MonoObject* self) { Self(self).Pause(); }
void Internal_Clear(MonoObject* self) { Self(self).Clear(true); }
mono_bool Internal_IsAlive(MonoObject* self) { return Self(self).IsAlive(); }
void INTERNAL_CALL_Emit(MonoObject* self, int count) { Self(self).Emit(count); }
// The particle is a managed struct passed by address, so its native type must keep the same
// layout.
void Internal_Emit(MonoObject* self, const ParticleSystemScriptParticle* particle) { Self(self).EmitParticle(*particle); }

int get_renderMode(MonoObject* self) { return RendererSelf(self).GetRenderMode(); }
// The mode crosses as a plain integer and is not range checked on this side.
void set_renderMode(MonoObject* self, int value) { RendererSelf(self).SetRenderMode(value); }
float get_lengthScale(MonoObject* self) { return RendererSelf(self).GetLengthScale(); }
void set_lengthScale(MonoObject* self, float value) { RendererSelf(self).SetLengthScale(value); }
float get_velocityScale(MonoObject* self) { return RendererSelf(self).GetVelocityScale(); }
void set_velocityScale(MonoObject* self, float value) { RendererSelf(self).SetVelocityScale(value); }
float get_cameraVelocityScale(MonoObject* self) { return RendererSelf(self).GetCameraVelocityScale(); }
void set_cameraVelocityScale(MonoObject* self, float value) { RendererSelf(self).SetCameraVelocityScale(value); }
float get_maxParticleSize(MonoObject* self) { return RendererSelf(self).GetMaxParticleSize(); }
void set_maxParticleSize(MonoObject* self, float value) { RendererSelf(self).SetMaxParticleSize(value); }
MonoObject* get_mesh(MonoObject* self) { return GetManagedWrapper(RendererSelf(self).GetMesh().Get()); }
void set_mesh(MonoObject* self, MonoObject* mesh)
{
    // The renderer is given a reference by instance ID, not a native pointer.
    RendererSelf(self).SetMesh(PPtr<Mesh>::FromInstanceID(GetManagedObjectInstanceID(mesh)));
}
}

void RegisterParticleSystemInternalCalls()
{
// The function names carry no class prefix, so the two managed classes share one set of C++ names
// here. A member that exists on both classes with the same signature would need distinct function
// names and could not use these macros as they are.
#define PS_CALL(name) KORVA_ICALL("KorvaEngine.ParticleSystem::" #name, name)
#define PSR_CALL(name) KORVA_ICALL("KorvaEngine.ParticleSystemRenderer::" #name, name)
    // The table has automatic storage and is gone when this function returns, so no pointer to it
    // may be kept beyond the registration call.
    const InternalCall calls[] = {
        PS_CALL(InstanceIDToCollider), PS_CALL(get_startDelay), PS_CALL(set_startDelay), PS_CALL(get_isPlaying),
        PS_CALL(get_isStopped), PS_CALL(get_isPaused), PS_CALL(get_loop), PS_CALL(set_loop), PS_CALL(get_playOnAwake),
        PS_CALL(set_playOnAwake), PS_CALL(get_time), PS_CALL(set_time), PS_CALL(get_duration), PS_CALL(get_playbackSpeed),
        PS_CALL(set_playbackSpeed), PS_CALL(get_particleCount), PS_CALL(get_safeCollisionEventSize),
        PS_CALL(get_enableEmission), PS_CALL(set_enableEmission), PS_CALL(get_emissionRate), PS_CALL(set_emissionRate),
        PS_CALL(get_startSpeed), PS_CALL(set_startSpeed), PS_CALL(get_startSize), PS_CALL(set_startSize),
        PS_CALL(INTERNAL_get_startColor), PS_CALL(INTERNAL_set_startColor), PS_CALL(get_startRotation),
        PS_CALL(set_startRotation), PS_CALL(get_startLifetime), PS_CALL(set_startLifetime), PS_CALL(get_gravityModifier),
        PS_CALL(set_gravityModifier), PS_CALL(get_simulationSpace), PS_CALL(set_simulationSpace), PS_CALL(get_randomSeed),
        PS_CALL(set_randomSeed), PS_CALL(SetParticles), PS_CALL(GetParticles), PS_CALL(GetCollisionEvents),
        PS_CALL(Internal_Simulate), PS_CALL(Internal_Play), PS_CALL(Internal_Stop), PS_CALL(Internal_Pause),
        PS_CALL(Internal_Clear), PS_CALL(Internal_IsAlive), PS_CALL(INTERNAL_CALL_Emit), PS_CALL(Internal_Emit),
        PSR_CALL(get_renderMode), PSR_CALL(set_renderMode), PSR_CALL(get_lengthScale), PSR_CALL(set_lengthScale),
        PSR_CALL(get_velocityScale), PSR_CALL(set_velocityScale), PSR_CALL(get_cameraVelocityScale),
        PSR_CALL(set_cameraVelocityScale), PSR_CALL(get_maxParticleSize), PSR_CALL(set_maxParticleSize), PSR_CALL(get_mesh),
        PSR_CALL(set_mesh),
    };
#undef PS_CALL
#undef PSR_CALL
    // No count is passed along, so a new call needs just its entry in the table.
    RegisterInternalCalls(calls);
}
