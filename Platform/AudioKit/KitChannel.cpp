// The voice handle's operations: each looks the voice up under the kit lock.
#include <cmath>

#include "Platform/AudioKit/KitSystem.h"

namespace audiokit
{
namespace
{
bool Finite(float value) { return std::isfinite(value); }
// A null vector passes, because set3DAttributes takes null as "leave unchanged". A method that
// needs the vector must test for null itself.
bool Finite(const Vector* v) { return v == nullptr || (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z)); }
}  // namespace

// Declares lock and voice in the calling method's own scope, so the lock is held until that method
// returns and the voice cannot be mixed or ended by another thread meanwhile. It returns from the
// method when the handle no longer names a voice, so outputs that must be set even then are
// written before it. The mutex is recursive, so a callback already running under the lock can call
// these methods.
#define KIT_VOICE()                                                   \
    if (m_System == nullptr)                                          \
        return kErrInvalidHandle;                                     \
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());     \
    ChannelState* voice = m_System->Voice(m_Handle);                  \
    if (voice == nullptr)                                             \
        return kErrInvalidHandle

Result Channel::stop()
{
    KIT_VOICE();
    m_System->StopVoice(*voice);
    return kOK;
}

Result Channel::setPaused(bool paused)
{
    KIT_VOICE();
    voice->paused = paused;
    // isPlayingWithoutLock reads the published state, not voice->paused, so without this call it
    // would go on reporting the old flag.
    m_System->PublishVoice(*voice);
    return kOK;
}

Result Channel::getPaused(bool* paused)
{
    if (paused == nullptr)
        return kErrInvalidParam;
    KIT_VOICE();
    *paused = voice->paused;
    return kOK;
}

bool Channel::isPlayingWithoutLock(bool* paused) const
{
    // The flag goes through a local so that the caller may pass null, and so that *paused stays
    // untouched when the voice is gone.
    bool voicePaused = false;
    if (m_System == nullptr || !m_System->ReadPublishedVoice(m_Handle, &voicePaused))
        return false;
    if (paused != nullptr)
        *paused = voicePaused;
    return true;
}

// A paused voice still counts as playing. For an ended voice the caller gets both false and
// kErrInvalidHandle, which is why the output is cleared before the lookup.
Result Channel::isPlaying(bool* playing)
{
    if (playing == nullptr)
        return kErrInvalidParam;
    *playing = false;
    KIT_VOICE();
    *playing = true;
    return kOK;
}

Result Channel::setVolume(float volume)
{
    // NaN has to be refused here: it compares false with 0, so the clamp below would store it.
    if (!Finite(volume))
        return kErrInvalidFloat;
    KIT_VOICE();
    // Negative volumes become 0; there is no upper limit, so values above 1 are kept.
    voice->volume = volume < 0.0f ? 0.0f : volume;
    return kOK;
}

Result Channel::getVolume(float* volume)
{
    if (volume == nullptr)
        return kErrInvalidParam;
    KIT_VOICE();
    *volume = voice->volume;
    return kOK;
}

Result Channel::setFrequency(float frequency)
{
    if (!Finite(frequency))
        return kErrInvalidFloat;
    KIT_VOICE();
    voice->frequency = frequency;
    return kOK;
}

Result Channel::getFrequency(float* frequency)
{
    if (frequency == nullptr)
        return kErrInvalidParam;
    KIT_VOICE();
    *frequency = voice->frequency;
    return kOK;
}

Result Channel::setPan(float pan)
{
    if (!Finite(pan))
        return kErrInvalidFloat;
    KIT_VOICE();
    // Out-of-range pans are clamped, not refused: -1.5 is stored as -1.
    voice->pan = pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan;
    return kOK;
}

Result Channel::setMute(bool mute)
{
    KIT_VOICE();
    voice->mute = mute;
    return kOK;
}

Result Channel::setPriority(int priority)
{
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    KIT_VOICE();
    voice->priority = priority;
    return kOK;
}

// Changes only the loop pair and the 2D/3D pair; other bits passed in are ignored, and a pair with
// neither bit given keeps its setting. If both bits of a pair are given, kModeLoopNormal and
// kMode3D win. A voice with mode 0x51 given 0x2 ends up with 0x52.
Result Channel::setMode(uint32_t mode)
{
    KIT_VOICE();
    if (mode & (kModeLoopOff | kModeLoopNormal))
        voice->mode = (voice->mode & ~uint32_t(kModeLoopOff | kModeLoopNormal)) | (mode & kModeLoopNormal ? kModeLoopNormal : kModeLoopOff);
    if (mode & (kMode2D | kMode3D))
        voice->mode = (voice->mode & ~uint32_t(kMode2D | kMode3D)) | (mode & kMode3D ? kMode3D : kMode2D);
    return kOK;
}

Result Channel::getMode(uint32_t* mode)
{
    if (mode == nullptr)
        return kErrInvalidParam;
    KIT_VOICE();
    *mode = voice->mode;
    return kOK;
}

// Converts the position to frames of the sound. Milliseconds use the sound's own rate, not the
// voice's current frequency, so setFrequency does not change where a time lands: 500 ms of a 44100
// Hz sound is frame 22050.
Result Channel::setPosition(unsigned position, unsigned timeUnit)
{
    KIT_VOICE();
    if (voice->sound == nullptr)
        return kErrBadCommand;
    double frames = 0.0;
    if (timeUnit == kTimeUnitPCM)
        frames = position;
    else if (timeUnit == kTimeUnitMS)
        frames = double(position) * voice->sound->m_Frequency / 1000.0;
    else if (timeUnit == kTimeUnitPCMBytes)
        frames = double(position) / (voice->sound->m_Channels * BitsOfFormat(voice->sound->m_Format) / 8);
    else
        return kErrInvalidParam;
    // The length itself is already out of range: frame 22050 of a 22050-frame sound is refused. A
    // length of 0 or less sets no upper limit.
    const int64_t length = voice->reader.Length();
    if (length > 0 && frames >= double(length))
        return kErrInvalidParam;
    voice->position = frames;
    return kOK;
}

Result Channel::getPosition(unsigned* position, unsigned timeUnit)
{
    if (position == nullptr)
        return kErrInvalidParam;
    KIT_VOICE();
    // A negative position reads as 0, since converting a negative double to unsigned is undefined.
    const double frames = voice->position < 0.0 ? 0.0 : voice->position;
    if (timeUnit == kTimeUnitPCM)
        *position = unsigned(frames);
    else if (timeUnit == kTimeUnitMS)
    {
        // A voice without a sound has no rate of its own, so its time is measured at the output
        // rate. Byte positions need a sound and give kErrInvalidParam without one.
        const float frequency = voice->sound != nullptr ? voice->sound->m_Frequency : float(m_System->OutputRate());
        *position = unsigned(frames * 1000.0 / frequency);
    }
    else if (timeUnit == kTimeUnitPCMBytes && voice->sound != nullptr)
        *position = unsigned(frames) * unsigned(voice->sound->m_Channels * BitsOfFormat(voice->sound->m_Format) / 8);
    else
        return kErrInvalidParam;
    return kOK;
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    KIT_VOICE();
    // A null group is refused, so a voice cannot be detached from its group this way.
    if (group == nullptr)
        return kErrInvalidParam;
    m_System->SetVoiceGroup(*voice, group);
    return kOK;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return kErrInvalidParam;
    KIT_VOICE();
    *group = voice->group;
    return kOK;
}

Result Channel::setDelay(int delayType, unsigned clockHigh, unsigned clockLow)
{
    KIT_VOICE();
    // The cast must come before the shift, as shifting a 32-bit value by 32 is undefined. High 1
    // and low 0 give clock 4294967296.
    const uint64_t clock = uint64_t(clockHigh) << 32 | clockLow;
    if (delayType == kDelayDSPClockStart)
    {
        voice->startClock = clock;
        // Clock 0 removes the delay, so 0 cannot be used as a real start or end time.
        voice->hasStart = clock != 0;
    }
    else if (delayType == kDelayDSPClockEnd)
    {
        voice->endClock = clock;
        voice->hasEnd = clock != 0;
    }
    else
        return kErrInvalidParam;
    return kOK;
}

Result Channel::getDelay(int delayType, unsigned* clockHigh, unsigned* clockLow)
{
    if (clockHigh == nullptr || clockLow == nullptr)
        return kErrInvalidParam;
    KIT_VOICE();
    uint64_t clock;
    if (delayType == kDelayDSPClockStart)
        clock = voice->startClock;
    else if (delayType == kDelayDSPClockEnd)
        clock = voice->endClock;
    else
        return kErrInvalidParam;
    *clockHigh = unsigned(clock >> 32);
    *clockLow = unsigned(clock & 0xFFFFFFFFu);
    return kOK;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    // Both vectors are checked before either is stored, so a bad velocity leaves the position
    // unchanged too.
    if (!Finite(position) || !Finite(velocity))
        return kErrInvalidFloat;
    KIT_VOICE();
    if (position != nullptr)
        voice->position3D = *position;
    if (velocity != nullptr)
        voice->velocity3D = *velocity;
    return kOK;
}

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    // Either output may be null; with both null the call only tests whether the handle is still
    // valid.
    KIT_VOICE();
    if (position != nullptr)
        *position = voice->position3D;
    if (velocity != nullptr)
        *velocity = voice->velocity3D;
    return kOK;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    // Equal distances are allowed. NaN and infinity are reported as kErrInvalidParam here, not as
    // kErrInvalidFloat.
    if (!Finite(minDistance) || !Finite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
        return kErrInvalidParam;
    KIT_VOICE();
    voice->minDistance = minDistance;
    voice->maxDistance = maxDistance;
    return kOK;
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    // The angles must satisfy 0 <= inside <= outside <= 360, so 90 with 60 is refused. Nothing is
    // stored unless the whole set passes.
    if (!Finite(insideAngle) || !Finite(outsideAngle) || insideAngle < 0.0f || insideAngle > 360.0f || outsideAngle < insideAngle ||
        outsideAngle > 360.0f || outsideVolume < 0.0f || outsideVolume > 1.0f)
        return kErrInvalidParam;
    KIT_VOICE();
    voice->coneInside = insideAngle;
    voice->coneOutside = outsideAngle;
    voice->coneOutsideVolume = outsideVolume;
    return kOK;
}

Result Channel::set3DConeOrientation(const Vector* orientation)
{
    // The null test is needed because Finite accepts null. The vector is stored as given, without
    // being normalised.
    if (orientation == nullptr || !Finite(orientation))
        return kErrInvalidParam;
    KIT_VOICE();
    voice->coneOrientation = *orientation;
    return kOK;
}

Result Channel::set3DSpread(float degrees)
{
    if (!Finite(degrees) || degrees < 0.0f || degrees > 360.0f)
        return kErrInvalidParam;
    KIT_VOICE();
    voice->spread = degrees;
    return kOK;
}

Result Channel::set3DPanLevel(float level)
{
    if (!Finite(level) || level < 0.0f || level > 1.0f)
        return kErrInvalidParam;
    KIT_VOICE();
    voice->panLevel = level;
    return kOK;
}

Result Channel::set3DDopplerLevel(float level)
{
    if (!Finite(level) || level < 0.0f || level > 5.0f)
        return kErrInvalidParam;
    KIT_VOICE();
    voice->dopplerLevel = level;
    return kOK;
}

Result Channel::setReverbRoomLevel(int roomLevel)
{
    KIT_VOICE();
    // Clamped, unlike the 3D setters above, which refuse values out of range: 500 is stored as 0
    // and -20000 as -10000.
    voice->reverbRoom = roomLevel < -10000 ? -10000 : roomLevel > 0 ? 0 : roomLevel;
    return kOK;
}

Result Channel::setUserData(void* userData)
{
    KIT_VOICE();
    voice->userData = userData;
    return kOK;
}

Result Channel::getUserData(void** userData)
{
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = nullptr;
    KIT_VOICE();
    *userData = voice->userData;
    return kOK;
}

Result Channel::getCurrentSound(Sound** sound)
{
    if (sound == nullptr)
        return kErrInvalidParam;
    *sound = nullptr;
    KIT_VOICE();
    *sound = voice->sound;
    // A live voice can have no sound; the caller then gets null and kErrBadCommand, as distinct
    // from kErrInvalidHandle for an ended voice.
    return voice->sound != nullptr ? kOK : kErrBadCommand;
}

Result Channel::getWaveData(float* values, int count, int channelOffset)
{
    KIT_VOICE();
    voice->ClearUnwrittenHistory();
    // The history is interleaved by output channel, so channelOffset picks an output channel, not
    // a channel of the sound. The lock is still held, so the mixer cannot write while the samples
    // are copied. The arguments are checked in ReadWaveHistory, after the handle, so an ended
    // voice is reported before a null buffer.
    return ReadWaveHistory(voice->history.data(), voice->history.size(), voice->historyWrite, m_System->OutputChannels(), values, count, channelOffset);
}

Result Channel::getSpectrum(float* values, int count, int channelOffset, int window)
{
    KIT_VOICE();
    voice->ClearUnwrittenHistory();
    // Count must be a power of two from 64 to 8192. The whole FFT runs under the kit lock, so
    // mixing waits until it is done.
    return ReadSpectrumHistory(voice->history.data(), voice->history.size(), voice->historyWrite, m_System->OutputChannels(), values, count, channelOffset, window);
}
}  // namespace audiokit
