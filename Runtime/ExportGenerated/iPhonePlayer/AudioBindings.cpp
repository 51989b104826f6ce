// Internal calls of KorvaEngine.AudioSettings, AudioClip, AudioListener, Microphone and
// AudioSource.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Only the low 16 bits of a managed bool count, so 1 gives true while 0x10000 gives false. Setters
// that take a mono_bool pass it through here before handing it to native code; getters return a
// native bool directly, which converts to 0 or 1.
bool IsTrue(mono_bool value)
{
    return (value & 0xFFFF) != 0;
}

// The result is dereferenced at once, so this relies on the lookup raising an error rather than
// returning null when no native source stands behind the wrapper. Callers can therefore use the
// reference without a check of their own.
AudioSource& Source(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<AudioSource>(self);
}

// Same contract as Source, for clips. Use it where the clip is the object the call is made on; a
// clip that arrives as an argument and may be null goes through ManagedWrapperToNative instead.
AudioClip& Clip(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<AudioClip>(self);
}

// May be null, so each caller tests it and either falls back to a fixed answer or does nothing. No
// call here creates the manager.
AudioManager* Manager()
{
    return GetAudioManagerIfExists();
}

// Points straight at the first element of the managed array, without a copy, so what native code
// writes appears in the script's array. The 4 is the element size in bytes and must match float.
// Null stays null; the length has to be passed separately, since the pointer doesn't carry it.
float* ArrayElements(MonoArray* array)
{
    return array != nullptr ? reinterpret_cast<float*>(mono_array_addr_with_size(array, 4, 0)) : nullptr;
}

// --- AudioSettings ---
int AudioSettings_get_driverCaps()
{
    // Without a manager the answer is the constant 2, the same value get_speakerMode falls back
    // to, so the two agree.
    AudioManager* manager = Manager();
    return manager != nullptr ? manager->GetSpeakerModeCaps() : 2;
}

int AudioSettings_get_speakerMode()
{
    AudioManager* manager = Manager();
    return manager != nullptr ? manager->GetSpeakerMode() : 2;
}

// The mode is passed on without a range check here, and the write is dropped when there is no
// manager: a later get_speakerMode then still answers 2.
void AudioSettings_set_speakerMode(int mode)
{
    if (AudioManager* manager = Manager())
        manager->SetSpeakerMode(mode);
}

// Answers 0.0 when there is no manager, so a script can't tell that case from a clock that stands
// at zero.
double AudioSettings_get_dspTime()
{
    AudioManager* manager = Manager();
    return manager != nullptr ? manager->GetDSPTime() : 0.0;
}

// The rate is asked from the sound system each time, not remembered here. It starts at 0 and stays
// 0 when the manager or its system is absent, so 0 means that no rate is known.
int AudioSettings_get_outputSampleRate()
{
    AudioManager* manager = Manager();
    int rate = 0;
    if (manager != nullptr && manager->GetFMODSystem() != nullptr)
        manager->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

// Changing the rate means closing the sound system, setting the format and loading it again. The
// System pointer is taken before the close and used after it, so CloseFMOD has to leave that
// object alive.
void AudioSettings_set_outputSampleRate(int rate)
{
    AudioManager* manager = Manager();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    audiokit::System* system = manager->GetFMODSystem();
    int current = 0;
    system->getSoftwareFormat(&current, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Asking for the rate already in use ends here, which spares the close and reload. With 44100
    // in force, setting 44100 does nothing, while 48000 goes through the whole cycle.
    if (current == rate)
        return;
    // The close comes before setSoftwareFormat because the output format belongs to the setup of
    // the system and is not changed while it runs.
    manager->CloseFMOD();
    if (system->setSoftwareFormat(rate, audiokit::kFormatPCM16, 0, 8, 1) != audiokit::kOK)
        ErrorString(FormatString("%dHz is an invalid output samplerate for this platform", rate));
    // Reached after a refused rate too: the error is only logged, and the system closed above
    // still has to be brought back up.
    manager->ReloadFMOD();
}

// Uses the same close, set and reload cycle as the sample rate, but without comparing against the
// current size first. Each call that gets past the null checks therefore restarts the sound
// system, even with unchanged values.
void AudioSettings_SetDSPBufferSize(int bufferLength, int numBuffers)
{
    AudioManager* manager = Manager();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    // Limits the length to 64..4096 samples: 32 becomes 64 and 8192 becomes 4096, while 1024
    // stays. The number of buffers is not limited here and is left for the kit to accept or
    // refuse. The error text below shows the limited length, not the one the script passed.
    bufferLength = std::clamp(bufferLength, 64, 4096);
    manager->CloseFMOD();
    if (manager->GetFMODSystem()->setDSPBufferSize(unsigned(bufferLength), numBuffers) != audiokit::kOK)
        ErrorString(FormatString("DSP ringbuffer of %d samples (x %d) is invalid for this platform", bufferLength, numBuffers));
    // Runs whether or not the kit took the size, so a refused size doesn't leave the sound system
    // closed.
    manager->ReloadFMOD();
}

// Both outputs are written together or not at all. With no manager, no system or an error from the
// kit, the caller's two variables keep what they held before the call.
void AudioSettings_GetDSPBufferSize(int* bufferLength, int* numBuffers)
{
    AudioManager* manager = Manager();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    // The kit reports the length as unsigned while the script's variable is an int, so the value
    // is read into locals and converted only once the call has succeeded.
    unsigned length = 0;
    int count = 0;
    const int result = manager->GetFMODSystem()->getDSPBufferSize(&length, &count);
    if (result != audiokit::kOK)
    {
        // Unlike the setters, which log their own text with the refused values, this logs the
        // kit's description of the result code.
        ErrorString(GetFMODErrorString(result));
        return;
    }
    *bufferLength = int(length);
    *numBuffers = count;
}

// --- AudioClip ---
float AudioClip_get_length(MonoObject* self) { return Clip(self).GetLengthSeconds(); }
// The native count is converted to int for the script. GetData and SetData below also count in
// samples per channel, not in single floats.
int AudioClip_get_samples(MonoObject* self) { return int(Clip(self).GetSampleCount()); }
int AudioClip_get_channels(MonoObject* self) { return Clip(self).GetChannelCount(); }
int AudioClip_get_frequency(MonoObject* self) { return Clip(self).GetFrequency(); }
mono_bool AudioClip_get_isReadyToPlay(MonoObject* self) { return Clip(self).ReadyToPlay(); }

// Fills the script's array in place, starting at offsetSamples. How much is asked for follows from
// the array's length, so the script chooses the amount by sizing its array.
void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip& clip = Clip(self);
    const int channels = clip.GetChannelCount();
    // The channel count is the divisor below, so 0 has to be stopped here; a negative one would
    // turn into a huge number in the unsigned division. With a null array there is nothing to
    // fill.
    if (channels <= 0 || data == nullptr)
        return;
    // The array holds the channels interleaved, so its length is divided by the channel count:
    // 1000 floats of a stereo clip ask for 500 samples. A remainder is dropped, and 1001 floats
    // still ask for 500. The offset is passed on unchecked.
    clip.GetData(ArrayElements(data), unsigned(GetManagedArrayLength(data)) / unsigned(channels), offsetSamples);
}

// The mirror of GetData: the same guard and the same division, with the array as the source. For a
// stereo clip 4 floats are 2 samples, so a trailing odd float is not written to the clip.
void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip& clip = Clip(self);
    const int channels = clip.GetChannelCount();
    if (channels <= 0 || data == nullptr)
        return;
    clip.SetData(ArrayElements(data), unsigned(GetManagedArrayLength(data)) / unsigned(channels), offsetSamples);
}

// First half of creating a clip from script. It makes only the native object and its wrapper;
// Init_Internal then gives it a name, a length and a format.
MonoObject* AudioClip_Construct_Internal()
{
    // The cast relies on the class ID: CreateInstanceOfClass returns a general Object, and asking
    // for AudioClip::kClassID is what makes it an AudioClip.
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    return GetManagedWrapper(clip);
}

// Second half of creating a clip, called on the wrapper that Construct_Internal returned. Length,
// channel count and frequency are passed on without a range check here.
void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency, mono_bool is3D, mono_bool stream)
{
    // The channel count is narrowed to 16 bits, so only values up to 32767 arrive unchanged. Both
    // flags go through IsTrue like every other managed bool argument.
    Clip(self).CreateUserSound(ManagedStringArgToStdString(name), lengthSamples, int16_t(channels), frequency, IsTrue(is3D), IsTrue(stream));
}

// --- AudioListener ---
float AudioListener_get_volume()
{
    // The listener volume lives in the manager, not in a listener component, which is why this
    // call takes no object. Without a manager it answers 1, full volume.
    AudioManager* manager = Manager();
    return manager != nullptr ? manager->GetVolume() : 1.0f;
}

void AudioListener_set_volume(float volume)
{
    if (AudioManager* manager = Manager())
        manager->SetVolume(volume);
}

// Pause is global state of the manager as well. With no manager the answer is false, and the
// setter below then has no effect.
mono_bool AudioListener_get_pause()
{
    AudioManager* manager = Manager();
    return manager != nullptr && manager->GetPause();
}

void AudioListener_set_pause(mono_bool paused)
{
    if (AudioManager* manager = Manager())
        manager->SetPause(IsTrue(paused));
}

// Unlike volume and pause, this belongs to one listener component, so it needs a wrapper with a
// native listener behind it and doesn't go through the manager.
int AudioListener_get_velocityUpdateMode(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<AudioListener>(self)->GetVelocityUpdateMode();
}

void AudioListener_set_velocityUpdateMode(MonoObject* self, int mode)
{
    ManagedWrapperToNativeOrThrow<AudioListener>(self)->SetVelocityUpdateMode(mode);
}

// Reads the mixed output from the master group, while the AudioSource call of the same name reads
// one source. The array's whole length is requested. If the manager, the master group or the array
// is missing, nothing is written and the array keeps its contents.
void AudioListener_GetOutputDataHelper(MonoArray* samples, int channel)
{
    AudioManager* manager = Manager();
    if (manager != nullptr && manager->GetMasterGroup() != nullptr && samples != nullptr)
        manager->GetMasterGroup()->getWaveData(ArrayElements(samples), GetManagedArrayLength(samples), channel);
}

// Same guards as the output data call, for the spectrum. The channel, the window and the array's
// length are handed over as given, so it is up to the kit which sizes and windows it accepts.
void AudioListener_GetSpectrumDataHelper(MonoArray* samples, int channel, int window)
{
    AudioManager* manager = Manager();
    if (manager != nullptr && manager->GetMasterGroup() != nullptr && samples != nullptr)
        manager->GetMasterGroup()->getSpectrum(ArrayElements(samples), GetManagedArrayLength(samples), channel, window);
}

// --- Microphone ---
int MicrophoneDevice(MonoString* name)
{
    // Turns a script's device name into the ID that the manager's recording calls expect. The
    // Microphone calls below test the manager before they get here, so the fallback 0 only keeps
    // this function usable on its own.
    AudioManager* manager = Manager();
    return manager != nullptr ? manager->GetMicrophoneDeviceID(ManagedStringArgToStdString(name)) : 0;
}

MonoObject* Microphone_Start(MonoString* deviceName, mono_bool loop, int lengthSec, int frequency)
{
    AudioManager* manager = Manager();
    if (manager == nullptr)
        return nullptr;
    // StartRecord answers with the instance ID of the clip being recorded into, not with a
    // pointer. The next line resolves that ID to the native clip and then to its wrapper for the
    // script.
    const int id = manager->StartRecord(MicrophoneDevice(deviceName), IsTrue(loop), lengthSec, frequency);
    return GetManagedWrapper(PPtr<AudioClip>::FromInstanceID(id).Get());
}

void Microphone_End(MonoString* deviceName)
{
    if (AudioManager* manager = Manager())
        manager->EndRecord(MicrophoneDevice(deviceName));
}

// Without a manager an empty list is converted, so the script gets its array from the same
// conversion in both cases rather than a null.
MonoArray* Microphone_get_devices()
{
    AudioManager* manager = Manager();
    return StringVectorToManagedArray(manager != nullptr ? manager->GetMicrophoneDevices() : std::vector<std::string>());
}

mono_bool Microphone_IsRecording(MonoString* deviceName)
{
    AudioManager* manager = Manager();
    // The && keeps the device lookup from running without a manager; the answer is then false.
    return manager != nullptr && manager->IsRecording(MicrophoneDevice(deviceName));
}

// Answers 0 without a manager, the same number as a position at the very start, so the value alone
// doesn't show that recording runs. IsRecording answers that.
int Microphone_GetPosition(MonoString* deviceName)
{
    AudioManager* manager = Manager();
    return manager != nullptr ? int(manager->GetRecordPosition(MicrophoneDevice(deviceName))) : 0;
}

// The native call takes both limits by reference, so the script's variables are passed directly.
// Without a manager they are not written and keep their earlier values.
void Microphone_GetDeviceCaps(MonoString* deviceName, int* minFreq, int* maxFreq)
{
    if (AudioManager* manager = Manager())
        manager->GetRecordDriverCaps(MicrophoneDevice(deviceName), *minFreq, *maxFreq);
}

// --- AudioSource ---
float AudioSource_get_volume(MonoObject* self) { return Source(self).GetVolume(); }
void AudioSource_set_volume(MonoObject* self, float value) { Source(self).SetVolume(value); }
float AudioSource_get_pitch(MonoObject* self) { return Source(self).GetPitch(); }

// An infinite or NaN pitch is dropped with a warning and the old pitch stays. Zero and negative
// values are finite and are passed to the source. The source is looked up first because the
// warning names it by its instance ID.
void AudioSource_set_pitch(MonoObject* self, float value)
{
    AudioSource& source = Source(self);
    if (std::isinf(value))
        WarningStringObject("Attempt to set pitch to infinite value from script ignored!", source.GetInstanceID());
    else if (std::isnan(value))
        WarningStringObject("Attempt to set pitch to NaN value from script ignored!", source.GetInstanceID());
    else
        source.SetPitch(value);
}

float AudioSource_get_time(MonoObject* self) { return Source(self).GetTime(); }
void AudioSource_set_time(MonoObject* self, float value) { Source(self).SetTime(value); }
int AudioSource_get_timeSamples(MonoObject* self) { return int(Source(self).GetTimeSamples()); }
// The position is converted to unsigned, so a negative one arrives as a very large number: -1
// becomes 4294967295.
void AudioSource_set_timeSamples(MonoObject* self, int value) { Source(self).SetTimeSamples(unsigned(value)); }
MonoObject* AudioSource_get_clip(MonoObject* self) { return GetManagedWrapper(Source(self).GetAudioClip().Get()); }
// The source must exist, but the clip goes through the lookup that can answer null, as the check
// in PlayOneShot shows. Assigning null therefore raises nothing here and hands a null clip to
// SetAudioClip.
void AudioSource_set_clip(MonoObject* self, MonoObject* clip) { Source(self).SetAudioClip(ManagedWrapperToNative<AudioClip>(clip)); }

// The delay counts samples at a fixed 44100 per second, whatever the output rate is.
// AudioSource::Play takes one double for two meanings: a negative value is a delay in seconds from
// now, a positive one a point in time. All three play calls here follow that convention.
void AudioSource_Play(MonoObject* self, uint64_t delay)
{
    AudioSource& source = Source(self);
    if (delay != 0)
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", source.GetInstanceID());
    // A delay of 44100 gives -1.0, one second from now, and 22050 gives -0.5. Zero gives -0.0,
    // which compares equal to 0.0. The warning above doesn't stop playback.
    source.Play(-(double(delay) * (1.0 / 44100.0)));
}

// A delay or a time that is not a finite number names no moment to start at: the source is left
// as it was, with an error.
bool RefusedStartTime(AudioSource& source, double time, const char* call)
{
    // Both infinities and NaN fail this test. It has to come before the callers' own clamps, since
    // NaN < 0 is false and a NaN would pass through them to Play.
    if (std::isfinite(time))
        return false;
    // NaN is tested first because NaN > 0.0 is false, and the chain would otherwise report it as
    // -Infinity.
    ErrorStringObject(FormatString("AudioSource.%s: the time %s is not a finite number; the source does not play", call,
                                   std::isnan(time) ? "NaN" : time > 0.0 ? "+Infinity" : "-Infinity"),
                      source.GetInstanceID());
    return true;
}

// The float delay widens to double for the check and again for Play, so the helper serves this
// call and PlayScheduled alike.
void AudioSource_PlayDelayed(MonoObject* self, float delay)
{
    AudioSource& source = Source(self);
    // The sign is turned to mark a delay: 1.5 is passed as -1.5. A negative delay such as -2
    // becomes 0.0; turned round, it would be +2 and be read as a point in time.
    if (!RefusedStartTime(source, delay, "PlayDelayed"))
        source.Play(delay < 0.0f ? 0.0 : -double(delay));
}

void AudioSource_PlayScheduled(MonoObject* self, double time)
{
    AudioSource& source = Source(self);
    // A positive time keeps its sign, so 2.5 arrives as 2.5 where PlayDelayed(2.5) arrives as
    // -2.5. Negative times are raised to 0.0, because -3 would look exactly like a delay of three
    // seconds.
    if (!RefusedStartTime(source, time, "PlayScheduled"))
        source.Play(time < 0.0 ? 0.0 : time);
}

void AudioSource_SetScheduledStartTime(MonoObject* self, double time) { Source(self).SetScheduledStartTime(time); }
void AudioSource_SetScheduledEndTime(MonoObject* self, double time) { Source(self).SetScheduledEndTime(time); }
void AudioSource_Stop(MonoObject* self) { Source(self).Stop(true); }
void AudioSource_INTERNAL_CALL_Pause(MonoObject* self) { Source(self).Pause(); }
mono_bool AudioSource_get_isPlaying(MonoObject* self) { return Source(self).IsPlaying(); }

// The clip is checked before the source is looked up. A null clip thus returns quietly even when
// the source's native object is gone; only with a clip does a missing source raise an error.
void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale)
{
    AudioClip* native = ManagedWrapperToNative<AudioClip>(clip);
    if (native == nullptr)
        return;
    Source(self).PlayOneShot(*native, volumeScale);
}

mono_bool AudioSource_get_loop(MonoObject* self) { return Source(self).GetLoop(); }
// Bool setters of the source all clean the managed value with IsTrue first. A new one should do
// the same, so that each reads a script's bool in the same way.
void AudioSource_set_loop(MonoObject* self, mono_bool value) { Source(self).SetLoop(IsTrue(value)); }
mono_bool AudioSource_get_ignoreListenerVolume(MonoObject* self) { return Source(self).GetIgnoreListenerVolume(); }
void AudioSource_set_ignoreListenerVolume(MonoObject* self, mono_bool value) { Source(self).SetIgnoreListenerVolume(IsTrue(value)); }
mono_bool AudioSource_get_playOnAwake(MonoObject* self) { return Source(self).GetPlayOnAwake(); }
void AudioSource_set_playOnAwake(MonoObject* self, mono_bool value) { Source(self).SetPlayOnAwake(IsTrue(value)); }
mono_bool AudioSource_get_ignoreListenerPause(MonoObject* self) { return Source(self).GetIgnoreListenerPause(); }
void AudioSource_set_ignoreListenerPause(MonoObject* self, mono_bool value) { Source(self).SetIgnoreListenerPause(IsTrue(value)); }
int AudioSource_get_velocityUpdateMode(MonoObject* self) { return Source(self).GetVelocityUpdateMode(); }
void AudioSource_set_velocityUpdateMode(MonoObject* self, int value) { Source(self).SetVelocityUpdateMode(value); }
float AudioSource_get_panLevel(MonoObject* self) { return Source(self).GetPanLevel(); }
void AudioSource_set_panLevel(MonoObject* self, float value) { Source(self).SetPanLevel(value); }
mono_bool AudioSource_get_bypassEffects(MonoObject* self) { return Source(self).GetBypassEffects(); }
void AudioSource_set_bypassEffects(MonoObject* self, mono_bool value) { Source(self).SetBypassEffects(IsTrue(value)); }
mono_bool AudioSource_get_bypassListenerEffects(MonoObject* self) { return Source(self).GetBypassListenerEffects(); }
void AudioSource_set_bypassListenerEffects(MonoObject* self, mono_bool value) { Source(self).SetBypassListenerEffects(IsTrue(value)); }
mono_bool AudioSource_get_bypassReverbZones(MonoObject* self) { return Source(self).GetBypassReverbZones(); }
void AudioSource_set_bypassReverbZones(MonoObject* self, mono_bool value) { Source(self).SetBypassReverbZones(IsTrue(value)); }
float AudioSource_get_dopplerLevel(MonoObject* self) { return Source(self).GetDopplerLevel(); }
void AudioSource_set_dopplerLevel(MonoObject* self, float value) { Source(self).SetDopplerLevel(value); }
float AudioSource_get_spread(MonoObject* self) { return Source(self).GetSpread(); }
void AudioSource_set_spread(MonoObject* self, float value) { Source(self).SetSpread(value); }
int AudioSource_get_priority(MonoObject* self) { return Source(self).GetPriority(); }
void AudioSource_set_priority(MonoObject* self, int value) { Source(self).SetPriority(value); }
mono_bool AudioSource_get_mute(MonoObject* self) { return Source(self).GetMute(); }
void AudioSource_set_mute(MonoObject* self, mono_bool value) { Source(self).SetMute(IsTrue(value)); }
float AudioSource_get_minDistance(MonoObject* self) { return Source(self).GetMinDistance(); }
void AudioSource_set_minDistance(MonoObject* self, float value) { Source(self).SetMinDistance(value); }
float AudioSource_get_maxDistance(MonoObject* self) { return Source(self).GetMaxDistance(); }
void AudioSource_set_maxDistance(MonoObject* self, float value) { Source(self).SetMaxDistance(value); }
float AudioSource_get_pan(MonoObject* self) { return Source(self).GetPan(); }
void AudioSource_set_pan(MonoObject* self, float value) { Source(self).SetPan(value); }
int AudioSource_get_rolloffMode(MonoObject* self) { return Source(self).GetRolloffMode(); }
void AudioSource_set_rolloffMode(MonoObject* self, int value) { Source(self).SetRolloffMode(value); }

// The source is looked up before the array is tested, so a missing source raises an error even
// when the array is null. A null array alone is ignored.
void AudioSource_GetOutputDataHelper(MonoObject* self, MonoArray* samples, int channel)
{
    AudioSource& source = Source(self);
    if (samples != nullptr)
        source.GetOutputData(ArrayElements(samples), GetManagedArrayLength(samples), channel);
}

// Same order as above: source first, then the array. The window number is passed on without a
// check here.
void AudioSource_GetSpectrumDataHelper(MonoObject* self, MonoArray* samples, int channel, int window)
{
    AudioSource& source = Source(self);
    if (samples != nullptr)
        source.GetSpectrumData(ArrayElements(samples), GetManagedArrayLength(samples), channel, window);
}

// One body for three properties that are no longer supported: Which picks the message. The wrapper
// is ignored, so the call works without a native source, logs an error and answers 0.
template <int Which>
float AudioSource_DeprecatedGet(MonoObject*)
{
    // The order is tied to the table below: 0 is minVolume, 1 maxVolume and 2 rolloffFactor. Which
    // is used as the index without a check, so a new number needs a new message here.
    static const char* const kMessages[] = {
        "minVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead.",
        "maxVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead.",
        "rolloffFactor is not supported anymore. Use min-, maxDistance and rolloffMode instead.",
    };
    ErrorString(kMessages[Which]);
    return 0.0f;
}

// Writing logs the same message as reading, so it borrows the getter and drops both its result and
// the value passed in.
template <int Which>
void AudioSource_DeprecatedSet(MonoObject* self, float)
{
    AudioSource_DeprecatedGet<Which>(self);
}

// Ties each script method name to its function. The lookup goes by string, so the name has to
// match the managed declaration exactly, and the function's parameters and return type have to fit
// it too. A function missing here compiles but can't be reached from scripts.
const InternalCall kAudioCalls[] = {
    KORVA_ICALL("KorvaEngine.AudioSettings::get_driverCaps", AudioSettings_get_driverCaps),
    KORVA_ICALL("KorvaEngine.AudioSettings::get_speakerMode", AudioSettings_get_speakerMode),
    KORVA_ICALL("KorvaEngine.AudioSettings::set_speakerMode", AudioSettings_set_speakerMode),
    KORVA_ICALL("KorvaEngine.AudioSettings::get_dspTime", AudioSettings_get_dspTime),
    KORVA_ICALL("KorvaEngine.AudioSettings::get_outputSampleRate", AudioSettings_get_outputSampleRate),
    KORVA_ICALL("KorvaEngine.AudioSettings::set_outputSampleRate", AudioSettings_set_outputSampleRate),
    KORVA_ICALL("KorvaEngine.AudioSettings::SetDSPBufferSize", AudioSettings_SetDSPBufferSize),
    KORVA_ICALL("KorvaEngine.AudioSettings::GetDSPBufferSize", AudioSettings_GetDSPBufferSize),
    KORVA_ICALL("KorvaEngine.AudioClip::get_length", AudioClip_get_length),
    KORVA_ICALL("KorvaEngine.AudioClip::get_samples", AudioClip_get_samples),
    KORVA_ICALL("KorvaEngine.AudioClip::get_channels", AudioClip_get_channels),
    KORVA_ICALL("KorvaEngine.AudioClip::get_frequency", AudioClip_get_frequency),
    KORVA_ICALL("KorvaEngine.AudioClip::get_isReadyToPlay", AudioClip_get_isReadyToPlay),
    KORVA_ICALL("KorvaEngine.AudioClip::GetData", AudioClip_GetData),
    KORVA_ICALL("KorvaEngine.AudioClip::SetData", AudioClip_SetData),
    KORVA_ICALL("KorvaEngine.AudioClip::Construct_Internal", AudioClip_Construct_Internal),
    KORVA_ICALL("KorvaEngine.AudioClip::Init_Internal", AudioClip_Init_Internal),
    KORVA_ICALL("KorvaEngine.AudioListener::get_volume", AudioListener_get_volume),
    KORVA_ICALL("KorvaEngine.AudioListener::set_volume", AudioListener_set_volume),
    KORVA_ICALL("KorvaEngine.AudioListener::get_pause", AudioListener_get_pause),
    KORVA_ICALL("KorvaEngine.AudioListener::set_pause", AudioListener_set_pause),
    KORVA_ICALL("KorvaEngine.AudioListener::get_velocityUpdateMode", AudioListener_get_velocityUpdateMode),
    KORVA_ICALL("KorvaEngine.AudioListener::set_velocityUpdateMode", AudioListener_set_velocityUpdateMode),
    KORVA_ICALL("KorvaEngine.AudioListener::GetOutputDataHelper", AudioListener_GetOutputDataHelper),
    KORVA_ICALL("KorvaEngine.AudioListener::GetSpectrumDataHelper", AudioListener_GetSpectrumDataHelper),
    KORVA_ICALL("KorvaEngine.Microphone::Start", Microphone_Start),
    KORVA_ICALL("KorvaEngine.Microphone::End", Microphone_End),
    KORVA_ICALL("KorvaEngine.Microphone::get_devices", Microphone_get_devices),
    KORVA_ICALL("KorvaEngine.Microphone::IsRecording", Microphone_IsRecording),
    KORVA_ICALL("KorvaEngine.Microphone::GetPosition", Microphone_GetPosition),
    KORVA_ICALL("KorvaEngine.Microphone::GetDeviceCaps", Microphone_GetDeviceCaps),
    KORVA_ICALL("KorvaEngine.AudioSource::get_volume", AudioSource_get_volume),
    KORVA_ICALL("KorvaEngine.AudioSource::set_volume", AudioSource_set_volume),
    KORVA_ICALL("KorvaEngine.AudioSource::get_pitch", AudioSource_get_pitch),
    KORVA_ICALL("KorvaEngine.AudioSource::set_pitch", AudioSource_set_pitch),
    KORVA_ICALL("KorvaEngine.AudioSource::get_time", AudioSource_get_time),
    KORVA_ICALL("KorvaEngine.AudioSource::set_time", AudioSource_set_time),
    KORVA_ICALL("KorvaEngine.AudioSource::get_timeSamples", AudioSource_get_timeSamples),
    KORVA_ICALL("KorvaEngine.AudioSource::set_timeSamples", AudioSource_set_timeSamples),
    KORVA_ICALL("KorvaEngine.AudioSource::get_clip", AudioSource_get_clip),
    KORVA_ICALL("KorvaEngine.AudioSource::set_clip", AudioSource_set_clip),
    KORVA_ICALL("KorvaEngine.AudioSource::Play", AudioSource_Play),
    KORVA_ICALL("KorvaEngine.AudioSource::PlayDelayed", AudioSource_PlayDelayed),
    KORVA_ICALL("KorvaEngine.AudioSource::PlayScheduled", AudioSource_PlayScheduled),
    KORVA_ICALL("KorvaEngine.AudioSource::SetScheduledStartTime", AudioSource_SetScheduledStartTime),
    KORVA_ICALL("KorvaEngine.AudioSource::SetScheduledEndTime", AudioSource_SetScheduledEndTime),
    KORVA_ICALL("KorvaEngine.AudioSource::Stop", AudioSource_Stop),
    KORVA_ICALL("KorvaEngine.AudioSource::INTERNAL_CALL_Pause", AudioSource_INTERNAL_CALL_Pause),
    // Read without the mixer's lock: nothing to wait for.
    KORVA_RAW_ICALL("KorvaEngine.AudioSource::get_isPlaying", AudioSource_get_isPlaying),
    KORVA_ICALL("KorvaEngine.AudioSource::PlayOneShot", AudioSource_PlayOneShot),
    KORVA_ICALL("KorvaEngine.AudioSource::get_loop", AudioSource_get_loop),
    KORVA_ICALL("KorvaEngine.AudioSource::set_loop", AudioSource_set_loop),
    KORVA_ICALL("KorvaEngine.AudioSource::get_ignoreListenerVolume", AudioSource_get_ignoreListenerVolume),
    KORVA_ICALL("KorvaEngine.AudioSource::set_ignoreListenerVolume", AudioSource_set_ignoreListenerVolume),
    KORVA_ICALL("KorvaEngine.AudioSource::get_playOnAwake", AudioSource_get_playOnAwake),
    KORVA_ICALL("KorvaEngine.AudioSource::set_playOnAwake", AudioSource_set_playOnAwake),
    KORVA_ICALL("KorvaEngine.AudioSource::get_ignoreListenerPause", AudioSource_get_ignoreListenerPause),
    KORVA_ICALL("KorvaEngine.AudioSource::set_ignoreListenerPause", AudioSource_set_ignoreListenerPause),
    KORVA_ICALL("KorvaEngine.AudioSource::get_velocityUpdateMode", AudioSource_get_velocityUpdateMode),
    KORVA_ICALL("KorvaEngine.AudioSource::set_velocityUpdateMode", AudioSource_set_velocityUpdateMode),
    KORVA_ICALL("KorvaEngine.AudioSource::get_panLevel", AudioSource_get_panLevel),
    KORVA_ICALL("KorvaEngine.AudioSource::set_panLevel", AudioSource_set_panLevel),
    KORVA_ICALL("KorvaEngine.AudioSource::get_bypassEffects", AudioSource_get_bypassEffects),
    KORVA_ICALL("KorvaEngine.AudioSource::set_bypassEffects", AudioSource_set_bypassEffects),
    KORVA_ICALL("KorvaEngine.AudioSource::get_bypassListenerEffects", AudioSource_get_bypassListenerEffects),
    KORVA_ICALL("KorvaEngine.AudioSource::set_bypassListenerEffects", AudioSource_set_bypassListenerEffects),
    KORVA_ICALL("KorvaEngine.AudioSource::get_bypassReverbZones", AudioSource_get_bypassReverbZones),
    KORVA_ICALL("KorvaEngine.AudioSource::set_bypassReverbZones", AudioSource_set_bypassReverbZones),
    KORVA_ICALL("KorvaEngine.AudioSource::get_dopplerLevel", AudioSource_get_dopplerLevel),
    KORVA_ICALL("KorvaEngine.AudioSource::set_dopplerLevel", AudioSource_set_dopplerLevel),
    KORVA_ICALL("KorvaEngine.AudioSource::get_spread", AudioSource_get_spread),
    KORVA_ICALL("KorvaEngine.AudioSource::set_spread", AudioSource_set_spread),
    KORVA_ICALL("KorvaEngine.AudioSource::get_priority", AudioSource_get_priority),
    KORVA_ICALL("KorvaEngine.AudioSource::set_priority", AudioSource_set_priority),
    KORVA_ICALL("KorvaEngine.AudioSource::get_mute", AudioSource_get_mute),
    KORVA_ICALL("KorvaEngine.AudioSource::set_mute", AudioSource_set_mute),
    KORVA_ICALL("KorvaEngine.AudioSource::get_minDistance", AudioSource_get_minDistance),
    KORVA_ICALL("KorvaEngine.AudioSource::set_minDistance", AudioSource_set_minDistance),
    KORVA_ICALL("KorvaEngine.AudioSource::get_maxDistance", AudioSource_get_maxDistance),
    KORVA_ICALL("KorvaEngine.AudioSource::set_maxDistance", AudioSource_set_maxDistance),
    KORVA_ICALL("KorvaEngine.AudioSource::get_pan", AudioSource_get_pan),
    KORVA_ICALL("KorvaEngine.AudioSource::set_pan", AudioSource_set_pan),
    KORVA_ICALL("KorvaEngine.AudioSource::get_rolloffMode", AudioSource_get_rolloffMode),
    KORVA_ICALL("KorvaEngine.AudioSource::set_rolloffMode", AudioSource_set_rolloffMode),
    KORVA_ICALL("KorvaEngine.AudioSource::GetOutputDataHelper", AudioSource_GetOutputDataHelper),
    KORVA_ICALL("KorvaEngine.AudioSource::GetSpectrumDataHelper", AudioSource_GetSpectrumDataHelper),
    KORVA_ICALL("KorvaEngine.AudioSource::get_minVolume", AudioSource_DeprecatedGet<0>),
    KORVA_ICALL("KorvaEngine.AudioSource::set_minVolume", AudioSource_DeprecatedSet<0>),
    KORVA_ICALL("KorvaEngine.AudioSource::get_maxVolume", AudioSource_DeprecatedGet<1>),
    KORVA_ICALL("KorvaEngine.AudioSource::set_maxVolume", AudioSource_DeprecatedSet<1>),
    KORVA_ICALL("KorvaEngine.AudioSource::get_rolloffFactor", AudioSource_DeprecatedGet<2>),
    KORVA_ICALL("KorvaEngine.AudioSource::set_rolloffFactor", AudioSource_DeprecatedSet<2>),
};
// The sum counts the entries by class: 8 AudioSettings, 9 AudioClip, 8 AudioListener, 6 Microphone
// and 61 AudioSource, 92 in all. Adding or removing an entry means changing its term. Only the
// number is checked; a wrong name or a swapped function passes.
static_assert(sizeof(kAudioCalls) / sizeof(kAudioCalls[0]) == 8 + 9 + 8 + 6 + 61, "audio calls");
}  // namespace

// Entry point for all audio calls: the table above and, through the second call, the filter and
// reverb zone table, which therefore needs no separate registration when this one runs.
void RegisterAudioInternalCalls()
{
    RegisterInternalCalls(kAudioCalls);
    RegisterAudioFilterInternalCalls();
}
