/*
 * Delivers blocks of interleaved float frames to a destination picked by the factory functions at
 * the end. The file and device sinks both convert through ToPCM16 into a buffer they keep between
 * blocks, so steady block sizes do not allocate again. A factory opens its file or device first
 * and builds the sink only on success, so a sink holds an open handle until its destructor closes
 * it. The sinks take no lock, so calls to one sink must not overlap.
 */
#include "Platform/AudioKit/KitOutput.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace audiokit
{
namespace
{
class NullOutput : public OutputSink
{
public:
    void Write(const float*, unsigned) override {}
};

// Stores byte by byte, so the result does not depend on the host's byte order or on alignment:
// 0x01020304 becomes 04 03 02 01.
void PutLE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void PutLE16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Full scale is 32767 both ways, so -1.0 gives -32767 and only louder input reaches -32768. The
// clamp comes before the cast because converting an out-of-range float to an integer is undefined:
// 1.5 scales to about 49150 and leaves as 32767.
int16_t ToPCM16(float value)
{
    const float scaled = std::nearbyint(value * 32767.0f);
    return int16_t(scaled > 32767.0f ? 32767.0f : scaled < -32768.0f ? -32768.0f : scaled);
}

// 16-bit PCM; the header's sizes are rewritten after every block, so the file stays valid when
// the process stops at any point.
class WavOutput : public OutputSink
{
public:
    // Takes over the open file. The size fields at offsets 4 and 40 stay zero until WriteSizes
    // fills them, which already makes a valid file with no audio.
    WavOutput(FILE* file, int sampleRate, int channels) : m_File(file), m_Channels(channels)
    {
        uint8_t header[44] = {};
        std::memcpy(header, "RIFF", 4);
        std::memcpy(header + 8, "WAVEfmt ", 8);
        PutLE32(header + 16, 16);
        PutLE16(header + 20, 1);
        PutLE16(header + 22, uint16_t(channels));
        PutLE32(header + 24, uint32_t(sampleRate));
        // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
        PutLE32(header + 28, uint32_t(sampleRate * channels * 2));
        PutLE16(header + 32, uint16_t(channels * 2));
        PutLE16(header + 34, 16);
        std::memcpy(header + 36, "data", 4);
        std::fwrite(header, 1, sizeof(header), m_File);
        WriteSizes();
    }
    ~WavOutput() override { std::fclose(m_File); }

    void Write(const float* frames, unsigned count) override
    {
        const size_t samples = size_t(count) * m_Channels;
        m_Buffer.resize(samples * 2);
        for (size_t i = 0; i < samples; ++i)
            PutLE16(m_Buffer.data() + i * 2, uint16_t(ToPCM16(frames[i])));
        // Beyond 4 GiB the RIFF sizes cannot count the data: the capture stops growing there.
        if (m_DataBytes + m_Buffer.size() > 0xFFFFFFFFull - 44)
            return;
        // WriteSizes leaves the position just behind the header, so without this seek each block
        // would overwrite the start of the audio.
        std::fseek(m_File, 0, SEEK_END);
        std::fwrite(m_Buffer.data(), 1, m_Buffer.size(), m_File);
        m_DataBytes += m_Buffer.size();
        WriteSizes();
    }

private:
    // The RIFF size counts what follows its own field, 36 header bytes plus the data: after 100
    // stereo frames the fields hold 436 and 400. The limit in Write keeps both within 32 bits.
    void WriteSizes()
    {
        uint8_t size[4];
        PutLE32(size, uint32_t(36 + m_DataBytes));
        std::fseek(m_File, 4, SEEK_SET);
        std::fwrite(size, 1, 4, m_File);
        PutLE32(size, uint32_t(m_DataBytes));
        std::fseek(m_File, 40, SEEK_SET);
        std::fwrite(size, 1, 4, m_File);
        std::fflush(m_File);
    }

    FILE* m_File;
    int m_Channels;
    uint64_t m_DataBytes = 0;
    std::vector<uint8_t> m_Buffer;
};

class AlsaOutput : public OutputSink
{
public:
    AlsaOutput(snd_pcm_t* pcm, int channels) : m_Pcm(pcm), m_Channels(channels) {}
    ~AlsaOutput() override
    {
        // Waits until the queued frames have played; closing at once would cut off the end of the
        // sound.
        snd_pcm_drain(m_Pcm);
        snd_pcm_close(m_Pcm);
    }
    bool IsRealTime() const override { return true; }

    // Blocks while the device's buffer is full, which is what paces the mixer thread.
    void Write(const float* frames, unsigned count) override
    {
        m_Buffer.resize(size_t(count) * m_Channels);
        for (size_t i = 0; i < m_Buffer.size(); ++i)
            m_Buffer[i] = ToPCM16(frames[i]);
        const int16_t* data = m_Buffer.data();
        snd_pcm_uframes_t left = count;
        // ALSA counts in frames and may take fewer than offered. If it takes 300 of 512 stereo
        // frames, data moves on by 600 samples and 212 frames are left.
        while (left > 0)
        {
            const snd_pcm_sframes_t written = snd_pcm_writei(m_Pcm, data, left);
            if (written < 0)
            {
                // An underrun or a suspend: recover and go on; anything else drops this block.
                if (snd_pcm_recover(m_Pcm, int(written), 1) < 0)
                    return;
                // Neither data nor left has moved, so the same frames are offered again.
                continue;
            }
            data += size_t(written) * m_Channels;
            left -= snd_pcm_uframes_t(written);
        }
    }

private:
    snd_pcm_t* m_Pcm;
    int m_Channels;
    std::vector<int16_t> m_Buffer;
};
}  // namespace

std::unique_ptr<OutputSink> MakeNullOutput()
{
    return std::make_unique<NullOutput>();
}

std::unique_ptr<OutputSink> MakeWavOutput(const std::string& path, int sampleRate, int channels)
{
    // This mode empties an existing file at the path.
    FILE* file = std::fopen(path.c_str(), "w+b");
    if (file == nullptr)
        return nullptr;
    return std::make_unique<WavOutput>(file, sampleRate, channels);
}

std::unique_ptr<OutputSink> MakeAlsaOutput(int sampleRate, int channels, unsigned bufferFrames, int bufferCount)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return nullptr;
    // In microseconds: 1024 frames x 4 buffers at 48000 Hz is 85333. The product is taken in
    // double, so large buffers do not overflow an int.
    const unsigned latency = unsigned(1000000.0 * double(bufferFrames) * bufferCount / sampleRate);
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(channels), unsigned(sampleRate), 1,
                           latency) < 0)
    {
        // No sink owns the handle yet, so it has to be closed here.
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaOutput>(pcm, channels);
}

bool AlsaDeviceAvailable()
{
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so a busy device fails at once instead of holding up the caller. The answer
    // holds for this moment only; MakeAlsaOutput can still return null later.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    snd_pcm_close(pcm);
    return true;
}
}  // namespace audiokit
