/*
 * Answers queries about a sound, hands out its sample memory, and reads single frames from it for
 * the mixer. Sound's methods work on the record that System fills in, some of them under the
 * System's recursive lock. VoiceReader turns a frame index into floats: Open picks the source,
 * Frame looks the index up, and Fill decodes another block into a sliding window when the index
 * lies outside it. A sample held in memory needs no decoder and skips the window altogether.
 */
#include "Platform/AudioKit/KitSound.h"

#include <algorithm>
#include <cstring>

#include "Platform/AudioKit/KitDecoder.h"
#include "Platform/AudioKit/KitSystem.h"

namespace audiokit
{
// Defined here, where Decoder is a complete type, because the m_Decoder unique_ptr could not be
// destroyed in the header.
Sound::~Sound() = default;

Result Sound::release()
{
    m_System->ReleaseSound(this);
    return kOK;
}

Result Sound::getLength(unsigned* length, unsigned timeUnit)
{
    if (length == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    // A compressed sample has no fixed frame size, so its byte lengths are figured as 16-bit PCM:
    // a stereo one counts 4 bytes a frame. kTimeUnitRawBytes is the exception and gives the
    // encoded size.
    const uint64_t bytesPerFrame = uint64_t(m_Channels) * BitsOfFormat(m_Format == kFormatCompressed ? kFormatPCM16 : m_Format) / 8;
    uint64_t value = 0;
    switch (timeUnit)
    {
        case kTimeUnitPCM: value = m_LengthFrames; break;
        case kTimeUnitMS: value = m_Frequency > 0.0f ? uint64_t(double(m_LengthFrames) * 1000.0 / m_Frequency) : 0; break;
        case kTimeUnitPCMBytes: value = m_LengthFrames * bytesPerFrame; break;
        case kTimeUnitRawBytes: value = m_Kind == Kind::kCompressedSample ? m_Encoded.size() : m_LengthFrames * bytesPerFrame; break;
        default: return kErrInvalidParam;
    }
    *length = unsigned(std::min<uint64_t>(value, 0xFFFFFFFFu));
    return kOK;
}

Result Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    if (type != nullptr)
        *type = m_Type;
    if (format != nullptr)
        *format = m_Format;
    if (channels != nullptr)
        *channels = m_Channels;
    if (bits != nullptr)
        *bits = m_Format == kFormatCompressed ? 0 : BitsOfFormat(m_Format);
    return kOK;
}

Result Sound::getDefaults(float* frequency, int* priority)
{
    if (frequency != nullptr)
        *frequency = m_Frequency;
    if (priority != nullptr)
        *priority = m_Priority;
    return kOK;
}

Result Sound::setDefaults(float frequency, int priority)
{
    // The negated comparison also turns away NaN. Priority may be 256 itself. Voices already
    // playing keep their values, since playSound copies these defaults when a voice starts.
    if (!(frequency > 0.0f) || priority < 0 || priority > 256)
        return kErrInvalidParam;
    m_Frequency = frequency;
    m_Priority = priority;
    return kOK;
}

Result Sound::setMode(uint32_t mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    // Loop and dimension bits change; how the sound was opened does not.
    if (mode & (kModeLoopOff | kModeLoopNormal))
        m_Mode = (m_Mode & ~uint32_t(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    // With both dimension bits given, 3D wins, so exactly one of the two stays set. The custom
    // rolloff bit below can only be added here, not cleared.
    if (mode & (kMode2D | kMode3D))
        m_Mode = (m_Mode & ~uint32_t(kMode2D | kMode3D)) | (mode & kMode3D ? kMode3D : kMode2D);
    if (mode & kMode3DCustomRolloff)
        m_Mode |= kMode3DCustomRolloff;
    return kOK;
}

Result Sound::getMode(uint32_t* mode)
{
    if (mode == nullptr)
        return kErrInvalidParam;
    *mode = m_Mode;
    return kOK;
}

Result Sound::setUserData(void* userData)
{
    m_UserData = userData;
    return kOK;
}

Result Sound::getUserData(void** userData)
{
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}

Result Sound::lock(unsigned offset, unsigned length, void** pointer1, void** pointer2, unsigned* length1, unsigned* length2)
{
    if (pointer1 == nullptr || length1 == nullptr)
        return kErrInvalidParam;
    *pointer1 = nullptr;
    *length1 = 0;
    if (pointer2 != nullptr)
        *pointer2 = nullptr;
    if (length2 != nullptr)
        *length2 = 0;
    if (m_Kind != Kind::kSample)
        return kErrBadCommand;
    if (m_System != nullptr)
    {
        // A deferred sample has an empty m_Samples until it is decoded, so this must come before
        // the size is taken.
        if (const Result result = m_System->DecodeDeferredSamples(this); result != kOK)
            return result;
    }
    const size_t size = m_Samples.size();
    if (offset >= size || length == 0)
        return kErrInvalidParam;
    // With 1000 bytes of samples, offset 900 and length 300, the first piece is 100 bytes from
    // offset 900 and the second 200 bytes from the start. Without both second-piece pointers the
    // wrapped part is simply left out.
    const unsigned first = unsigned(std::min<size_t>(length, size - offset));
    *pointer1 = m_Samples.data() + offset;
    *length1 = first;
    if (first < length && pointer2 != nullptr && length2 != nullptr)
    {
        *pointer2 = m_Samples.data();
        *length2 = unsigned(std::min<size_t>(length - first, size));
    }
    return kOK;
}

Result Sound::unlock(void*, void*, unsigned, unsigned)
{
    return m_Kind == Kind::kSample ? kOK : kErrBadCommand;
}

Result Sound::getMemoryUsed(unsigned* bytes)
{
    if (bytes == nullptr)
        return kErrInvalidParam;
    size_t total = m_Samples.capacity() + m_Encoded.capacity();
    // For a stream the estimate adds one decode window of floats: 1024 stereo frames count 8192
    // bytes.
    if (m_Kind == Kind::kStream)
        total += size_t(m_DecodeFrames) * m_Channels * 4;
    *bytes = unsigned(std::min<size_t>(total, 0xFFFFFFFFu));
    return kOK;
}

// --- VoiceReader ---
Result VoiceReader::Open(Sound* playing)
{
    Close();
    sound = playing;
    knownLength = int64_t(playing->m_LengthFrames);
    if (playing->m_Kind == Sound::Kind::kCompressedSample)
    {
        CreateSoundExInfo info = playing->m_Info;
        const Result result = OpenDecoder(playing->m_Type, false, info,
                                          MakeMemorySource(playing->m_Encoded.data(), playing->m_Encoded.size()), ownDecoder);
        if (result != kOK)
            return result;
        decoder = ownDecoder.get();
    }
    else if (playing->m_Kind == Sound::Kind::kStream)
    {
        decoder = playing->m_Decoder.get();
        if (decoder == nullptr)
            return kErrInvalidHandle;
        // The stream's decoder is shared by successive voices and stands wherever the last one
        // left it.
        decoder->seekFrame(0);
    }
    windowStart = 0;
    windowFrames = 0;
    atEnd = false;
    return kOK;
}

void VoiceReader::Close()
{
    ownDecoder.reset();
    decoder = nullptr;
    sound = nullptr;
    window.clear();
    windowFrames = 0;
}

Result VoiceReader::Seek(int64_t frame)
{
    if (decoder == nullptr)
        return kOK;
    windowStart = frame;
    windowFrames = 0;
    atEnd = false;
    if (sound->m_Info.pcmSetPositionCallback != nullptr && sound->m_Kind == Sound::Kind::kStream && (sound->m_Mode & kModeOpenUser))
        sound->m_Info.pcmSetPositionCallback(sound, 0, unsigned(frame), kTimeUnitPCM);
    return decoder->seekFrame(uint64_t(frame));
}

VoiceReader::Status VoiceReader::Fill(int64_t index)
{
    const int channels = sound->m_Channels;
    // A step of at most one block past the window is read in sequence; anything further, or
    // backwards, seeks. With 1024-frame blocks, stepping back to frame 5000 seeks to 3977, so that
    // a full block ends exactly on 5000 and the frames before it are ready.
    if (index < windowStart || index > windowStart + windowFrames + int64_t(sound->m_DecodeFrames))
    {
        // A jump: decode from just before the frame so that a backwards walk stays in the window.
        const int64_t target = std::max<int64_t>(0, index - (index < windowStart ? int64_t(sound->m_DecodeFrames) - 1 : 0));
        if (Seek(target) != kOK)
            return kEnd;
    }
    else if (windowFrames > 0)
    {
        // Keep the window's last frame for interpolation across the refill.
        std::memmove(window.data(), window.data() + size_t(windowFrames - 1) * channels, sizeof(float) * channels);
        // A window over frames 0 to 1023 becomes frame 1023 alone, and the next block lands behind
        // it to cover 1023 to 2047.
        windowStart += windowFrames - 1;
        windowFrames = 1;
    }
    if (atEnd)
        return kEnd;
    const unsigned frames = sound->m_DecodeFrames;
    const int bytesPerFrame = decoder->BytesPerFrame();
    raw.resize(size_t(frames) * bytesPerFrame);
    window.resize(size_t(frames + 1) * channels);
    unsigned got = 0;
    const Result result = decoder->read(raw.data(), frames, &got);
    if (result == kErrNotReady)
        return kStall;
    if (result != kOK || got == 0)
    {
        // A read error counts as the end too. Where the data ran out before its stated length, the
        // frame count reached becomes the known length, which Frame then tests before it tries to
        // decode.
        atEnd = true;
        if (knownLength == 0 || windowStart + windowFrames < knownLength)
            knownLength = windowStart + windowFrames;
        return kEnd;
    }
    const int width = BitsOfFormat(decoder->format) / 8;
    const int decodedChannels = decoder->channels;
    for (unsigned f = 0; f < got; ++f)
        for (int c = 0; c < channels; ++c)
            window[size_t(windowFrames + f) * channels + c] =
                c < decodedChannels ? SampleToFloat(raw.data() + (size_t(f) * decodedChannels + c) * width, decoder->format) : 0.0f;
    windowFrames += got;
    return kFrame;
}

VoiceReader::Status VoiceReader::Frame(int64_t index, float* out)
{
    const int channels = sound->m_Channels;
    if (index < 0)
        return kEnd;
    if (decoder == nullptr)
    {
        if (uint64_t(index) >= sound->m_LengthFrames)
            return kEnd;
        const int width = BitsOfFormat(sound->m_Format) / 8;
        const uint8_t* frame = sound->m_Samples.data() + size_t(index) * channels * width;
        for (int c = 0; c < channels; ++c)
            out[c] = SampleToFloat(frame + c * width, sound->m_Format);
        return kFrame;
    }
    if (knownLength > 0 && index >= knownLength)
        return kEnd;
    // One Fill may not reach the index, since a decoder may return fewer frames than asked. A
    // stall is passed on with the window kept, so the same index can be asked for again.
    while (index < windowStart || index >= windowStart + windowFrames)
    {
        const Status status = Fill(index);
        if (status != kFrame)
            return status;
    }
    std::memcpy(out, window.data() + size_t(index - windowStart) * channels, sizeof(float) * channels);
    return kFrame;
}
}  // namespace audiokit
