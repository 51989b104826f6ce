// The audio kit alone: each decoder against an independent decode, the mixer's level, pitch,
// pan, delays and filters measured in its WAV capture, voice handles and errors.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/AudioKit/KitDecoder.h"
#include "Platform/AudioKit/KitLimiter.h"
#include "Platform/AudioKit/KitSystem.h"
#include "Tests/Support/AudioReference.h"

using namespace audiokit;
using namespace audiotest;

namespace
{
constexpr int kRate = 44100;

class AudioKitTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }
    void TearDown() override
    {
        if (system != nullptr)
            system->release();
        SetOutputConfiguration(OutputConfiguration());
    }

    // A system writing its mix to capture.wav (or to nothing).
    void Start(bool capture = true, unsigned bufferLength = 1024)
    {
        OutputConfiguration configuration;
        if (capture)
        {
            configuration.device = OutputDevice::kWav;
            configuration.wavPath = CapturePath();
        }
        SetOutputConfiguration(configuration);
        ASSERT_EQ(CreateSystem(&system), kOK);
        ASSERT_EQ(system->setDSPBufferSize(bufferLength, 4), kOK);
        ASSERT_EQ(system->init(32, 0, nullptr), kOK);
    }
    std::string CapturePath() const { return folder.File("capture.wav"); }
    // Ends the capture so that the file is complete.
    void Finish()
    {
        system->close();
    }

    Sound* LoadFile(const std::string& path, uint32_t mode = kMode2D | kModeCreateSample)
    {
        bytes.push_back(ReadFileBytes(path));
        CreateSoundExInfo info;
        info.length = unsigned(bytes.back().size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.back().data()), mode | kModeOpenMemory, &info, &sound), kOK) << path;
        return sound;
    }

    // The sound's samples as floats, through the lock.
    std::vector<float> Samples(Sound* sound)
    {
        int format = 0;
        int channels = 0;
        sound->getFormat(nullptr, &format, &channels, nullptr);
        unsigned bytesLength = 0;
        sound->getLength(&bytesLength, kTimeUnitPCMBytes);
        void* first = nullptr;
        void* second = nullptr;
        unsigned firstLength = 0;
        unsigned secondLength = 0;
        EXPECT_EQ(sound->lock(0, bytesLength, &first, &second, &firstLength, &secondLength), kOK);
        const int width = BitsOfFormat(format) / 8;
        std::vector<float> values;
        for (unsigned i = 0; i + width <= firstLength; i += width)
            values.push_back(SampleToFloat(static_cast<uint8_t*>(first) + i, format));
        sound->unlock(first, second, firstLength, secondLength);
        return values;
    }

    TemporaryFolder folder;
    System* system = nullptr;
    std::vector<std::vector<unsigned char>> bytes;
};

// The mean absolute difference of two signals at the best shift of b within +-maxLag samples.
double BestAlignedError(const std::vector<float>& a, const std::vector<float>& b, int maxLag, size_t count)
{
    double best = 1e9;
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        size_t used = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const long j = long(i) + lag;
            if (i >= a.size() || j < 0 || size_t(j) >= b.size())
                continue;
            sum += std::fabs(double(a[i]) - double(b[size_t(j)]));
            ++used;
        }
        if (used > count / 2)
            best = std::min(best, sum / double(used));
    }
    return best;
}
}  // namespace

TEST_F(AudioKitTest, DecodersMatchAnIndependentDecode)
{
    Start(false);
    const std::string wav16 = MakeSineWav(folder.Path(), "mono16.wav", 440.0f, kRate, 0.5f, 0.8f, 1, 16);
    const std::string wav8 = MakeSineWav(folder.Path(), "stereo8.wav", 300.0f, 22050, 0.5f, 0.7f, 2, 8);
    ASSERT_TRUE(RunCommand("sox '" + wav16 + "' '" + folder.File("tone.aiff") + "'"));
    ASSERT_TRUE(RunCommand("oggenc -Q '" + wav16 + "' -o '" + folder.File("tone.ogg") + "'"));
    ASSERT_TRUE(RunCommand("lame --quiet -b 192 '" + wav16 + "' '" + folder.File("tone.mp3") + "'"));
    struct Case
    {
        std::string path;
        int type;
        int channels;
        int rate;
        double tolerance;  // mean absolute difference
        int maxLag;        // encoder delay the two decoders may handle apart
    };
    const Case cases[] = {
        {wav16, kSoundTypeWAV, 1, kRate, 1e-6, 0},
        {wav8, kSoundTypeWAV, 2, 22050, 1e-6, 0},
        {folder.File("tone.aiff"), kSoundTypeAIFF, 1, kRate, 1e-6, 0},
        {folder.File("tone.ogg"), kSoundTypeOGGVORBIS, 1, kRate, 0.002, 0},
        {folder.File("tone.mp3"), kSoundTypeMPEG, 1, kRate, 0.01, 2400},
    };
    for (const Case& c : cases)
    {
        Sound* sound = LoadFile(c.path);
        ASSERT_NE(sound, nullptr) << c.path;
        int type = 0;
        int channels = 0;
        float frequency = 0.0f;
        sound->getFormat(&type, nullptr, &channels, nullptr);
        sound->getDefaults(&frequency, nullptr);
        EXPECT_EQ(type, c.type) << c.path;
        EXPECT_EQ(channels, c.channels) << c.path;
        EXPECT_EQ(int(frequency), c.rate) << c.path;
        const DecodedSamples reference = ReferenceDecode(c.path);
        ASSERT_FALSE(reference.samples.empty()) << c.path;
        const std::vector<float> ours = Samples(sound);
        EXPECT_NEAR(double(ours.size()) / c.channels, double(reference.frames), c.maxLag + 1152.0 * (c.maxLag > 0)) << c.path;
        EXPECT_LT(BestAlignedError(reference.samples, ours, c.maxLag, std::min<size_t>(8192, reference.samples.size())), c.tolerance) << c.path;
        sound->release();
    }
}

TEST_F(AudioKitTest, TrackerModulePlaysItsNoteAtThePeriodsPitch)
{
    Start(false);
    const std::string path = folder.File("tone.mod");
    RunAudioReference("mod '" + path + "'");
    Sound* sound = LoadFile(path);
    ASSERT_NE(sound, nullptr);
    int type = 0;
    sound->getFormat(&type, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, kSoundTypeMOD);
    // Period 428 on a PAL Amiga clocks 3546895 / 428 samples a second through a 32-sample cycle:
    // 259 Hz. Count rising zero crossings over one second of the left channel.
    const std::vector<float> samples = Samples(sound);
    ASSERT_GE(samples.size(), size_t(2 * kRate));
    int crossings = 0;
    for (size_t frame = 1; frame < size_t(kRate); ++frame)
        crossings += samples[2 * (frame - 1)] < 0.0f && samples[2 * frame] >= 0.0f;
    EXPECT_NEAR(crossings, 3546895.0 / 428.0 / 32.0, 2.0);
}

TEST_F(AudioKitTest, JunkAndCutOffFilesAreRefused)
{
    Start(false);
    const std::string wav = MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 0.1f);
    std::vector<unsigned char> cut = ReadFileBytes(wav);
    cut.resize(30);
    const std::vector<unsigned char> junk(512, 0x5A);
    for (const std::vector<unsigned char>* data : std::initializer_list<const std::vector<unsigned char>*>{&cut, &junk})
    {
        CreateSoundExInfo info;
        info.length = unsigned(data->size());
        Sound* sound = nullptr;
        EXPECT_NE(system->createSound(reinterpret_cast<const char*>(data->data()), kModeOpenMemory, &info, &sound), kOK);
        EXPECT_EQ(sound, nullptr);
    }
    // A file region that claims more bytes than the file has.
    CreateSoundExInfo region;
    region.fileOffset = 0;
    region.length = unsigned(ReadFileBytes(wav).size() + 100);
    Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(wav.c_str(), kModeCreateStream, &region, &sound), kErrFileEOF);
    // A user sound without samples.
    CreateSoundExInfo user;
    user.numChannels = 1;
    user.defaultFrequency = kRate;
    user.format = kFormatPCMFloat;
    user.length = 0;
    EXPECT_EQ(system->createSound(nullptr, kModeOpenUser, &user, &sound), kErrInvalidParam);
}

// File callbacks: the open finds the creator's file user data, and every later call gets the
// user data the open set.
TEST_F(AudioKitTest, FileCallbacksCarryTheirUserData)
{
    Start(false);
    struct Reader
    {
        std::vector<unsigned char> bytes;
        unsigned position = 0;
        void* givenToOpen = nullptr;
        int calls = 0, foreign = 0;
    };
    Reader reader;
    reader.bytes = ReadFileBytes(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 0.1f));
    static Reader* current = nullptr;
    current = &reader;
    CreateSoundExInfo info;
    info.fileUserData = &info;
    info.fileOpen = [](const char*, int, unsigned* size, void** handle, void** userData) {
        current->givenToOpen = *userData;
        *size = unsigned(current->bytes.size());
        *handle = current;
        *userData = current;
        return kOK;
    };
    info.fileClose = [](void*, void* userData) {
        current->foreign += userData != current;
        return kOK;
    };
    info.fileRead = [](void*, void* buffer, unsigned wanted, unsigned* bytesRead, void* userData) {
        Reader& self = *static_cast<Reader*>(userData);
        ++self.calls;
        *bytesRead = std::min(wanted, unsigned(self.bytes.size()) - self.position);
        std::memcpy(buffer, self.bytes.data() + self.position, *bytesRead);
        self.position += *bytesRead;
        return *bytesRead < wanted ? kErrFileEOF : kOK;
    };
    info.fileSeek = [](void*, unsigned position, void* userData) {
        static_cast<Reader*>(userData)->position = position;
        return kOK;
    };
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound("tone", kMode2D | kModeCreateSample, &info, &sound), kOK);
    EXPECT_EQ(reader.givenToOpen, &info);
    EXPECT_GT(reader.calls, 0);
    sound->release();
    EXPECT_EQ(reader.foreign, 0);
    current = nullptr;
}

TEST_F(AudioKitTest, MixHasTheVolumePanAndPitchOfTheVoice)
{
    struct Case
    {
        float volume;
        float pan;
        float pitch;
        double leftRms;
        double rightRms;
        double peak;
    };
    const double full = 0.8 / std::sqrt(2.0);
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, full, full, 440.0},
        {0.5f, 0.0f, 1.0f, full * 0.5, full * 0.5, 440.0},
        {1.0f, -1.0f, 1.0f, full, 0.0, 440.0},
        {1.0f, 0.5f, 1.0f, full * 0.5, full, 440.0},
        {1.0f, 0.0f, 2.0f, full, full, 880.0},
        {1.0f, 0.0f, 0.5f, full, full, 220.0},
    };
    const std::string tone = MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 4.0f, 0.8f);
    for (const Case& c : cases)
    {
        Start();
        Sound* sound = LoadFile(tone);
        Channel channel;
        ASSERT_EQ(system->playSound(-1, sound, true, &channel), kOK);
        channel.setVolume(c.volume);
        channel.setPan(c.pan);
        channel.setFrequency(kRate * c.pitch);
        channel.setPaused(false);
        system->mixFrames(kRate);
        Finish();
        const Analysis analysis = AnalyzeWav(CapturePath(), 1024, kRate - 2048);
        ASSERT_EQ(analysis.rms.size(), 2u);
        EXPECT_NEAR(analysis.rms[0], c.leftRms, 0.01) << c.volume << " " << c.pan << " " << c.pitch;
        EXPECT_NEAR(analysis.rms[1], c.rightRms, 0.01) << c.volume << " " << c.pan << " " << c.pitch;
        EXPECT_NEAR(analysis.peakHz[c.leftRms > 0 ? 0 : 1], c.peak, analysis.binHz) << c.pitch;
        system->release();
        system = nullptr;
    }
}

TEST_F(AudioKitTest, StartDelayHoldsTheVoiceUntilItsClock)
{
    Start();
    Sound* sound = LoadFile(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 1.0f, 0.8f));
    Channel channel;
    ASSERT_EQ(system->playSound(-1, sound, false, &channel), kOK);
    ASSERT_EQ(channel.setDelay(kDelayDSPClockStart, 0, 10000), kOK);
    system->mixFrames(20480);
    // The master limiter's look-ahead: 2 ms.
    const long latency = long(system->OutputLatencyFrames());
    EXPECT_EQ(latency, 87);
    Finish();
    // The sine's first sample is 0; its second is the first above the threshold.
    const Analysis analysis = AnalyzeWav(CapturePath());
    EXPECT_EQ(analysis.firstFrame[0], 10001 + latency);
}

// The lock-free read answers as isPlaying and getPaused do, through every change of a voice: a
// play paused or not, a pause and its end, the voice's end in the mix, its slot's next voice, a
// stop, a play on a chosen channel that takes a voice, and the system's close.
TEST_F(AudioKitTest, TheReadWithoutTheLockAnswersAsTheLockedCallsThroughEveryChange)
{
    Start(false);
    Sound* sound = LoadFile(MakeSineWav(folder.Path(), "short.wav", 440.0f, kRate, 0.05f));
    const auto expectSame = [](Channel& channel, bool playing, bool paused, const char* when) {
        bool lockedPlaying = false, lockedPaused = false, readPaused = !paused;
        const bool locked = channel.isPlaying(&lockedPlaying) == kOK && channel.getPaused(&lockedPaused) == kOK;
        EXPECT_EQ(locked && lockedPlaying, playing) << when;
        EXPECT_EQ(channel.isPlayingWithoutLock(&readPaused), playing) << when;
        if (playing)
        {
            EXPECT_EQ(lockedPaused, paused) << when;
            EXPECT_EQ(readPaused, paused) << when;
        }
    };
    Channel channel;
    expectSame(channel, false, false, "no voice");
    ASSERT_EQ(system->playSound(-1, sound, true, &channel), kOK);
    expectSame(channel, true, true, "played paused");
    ASSERT_EQ(channel.setPaused(false), kOK);
    expectSame(channel, true, false, "unpaused");
    system->mixFrames(kRate / 10);
    expectSame(channel, false, false, "ended in the mix");
    Channel next;
    ASSERT_EQ(system->playSound(-1, sound, false, &next), kOK);
    expectSame(channel, false, false, "the slot's next voice, the old handle");
    expectSame(next, true, false, "the slot's next voice");
    ASSERT_EQ(next.setPaused(true), kOK);
    expectSame(next, true, true, "paused");
    ASSERT_EQ(next.stop(), kOK);
    expectSame(next, false, false, "stopped");
    Channel first, taker;
    ASSERT_EQ(system->playSound(0, sound, false, &first), kOK);
    ASSERT_EQ(system->playSound(0, sound, false, &taker), kOK);
    expectSame(first, false, false, "its channel taken");
    expectSame(taker, true, false, "the taker");
    ASSERT_EQ(system->close(), kOK);
    expectSame(taker, false, false, "closed");
}

TEST_F(AudioKitTest, EndedVoiceHandlesAreInvalid)
{
    Start(false);
    Sound* sound = LoadFile(MakeSineWav(folder.Path(), "short.wav", 440.0f, kRate, 0.05f));
    Channel channel;
    ASSERT_EQ(system->playSound(-1, sound, false, &channel), kOK);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), kOK);
    EXPECT_TRUE(playing);
    system->mixFrames(kRate / 10);
    bool paused = false;
    EXPECT_EQ(channel.isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(channel.getPaused(&paused), kErrInvalidHandle);
    // The slot's next voice has another handle: the old one stays dead.
    Channel next;
    ASSERT_EQ(system->playSound(-1, sound, false, &next), kOK);
    EXPECT_FALSE(next == channel);
    EXPECT_EQ(channel.setVolume(0.5f), kErrInvalidHandle);
    EXPECT_STREQ(GetErrorText(kErrInvalidHandle), "An invalid object handle was used. ");
    EXPECT_STREQ(GetErrorText(0), "No errors.");
    EXPECT_STREQ(GetErrorText(200), "Unknown error.");
    EXPECT_STREQ(GetErrorText(-1), "Unknown error.");
}

TEST_F(AudioKitTest, LowPassAttenuatesAsTheCookbookFilterDoes)
{
    Start(true, 1024);
    Sound* sound = LoadFile(MakeSineWav(folder.Path(), "high.wav", 5000.0f, kRate, 2.0f, 0.5f));
    DSP* lowPass = nullptr;
    ASSERT_EQ(system->createDSPByType(kDSPTypeLowPass, &lowPass), kOK);
    lowPass->setParameter(0, 1000.0f);
    lowPass->setParameter(1, 1.0f);
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    master->addDSP(lowPass);
    Channel channel;
    system->playSound(-1, sound, false, &channel);
    system->mixFrames(kRate);
    Finish();
    const double expected = BiquadGain("lowpass", 1000.0, 1.0, 5000.0, kRate);
    ASSERT_GT(expected, 0.0);
    const Analysis analysis = AnalyzeWav(CapturePath(), 4096, kRate - 8192);
    EXPECT_NEAR(analysis.rms[0] / (0.5 / std::sqrt(2.0)), expected, 0.05 * expected + 0.002);
}

TEST_F(AudioKitTest, CustomDSPSeesWholeBlocksAndItsOutputIsMixed)
{
    Start(true, 256);
    struct Seen
    {
        unsigned length = 0;
        int channels = 0;
        int calls = 0;
    };
    static Seen seen;
    seen = Seen();
    DSPDescription description;
    description.read = [](DSPState*, float* in, float* out, unsigned length, int inChannels, int) -> Result {
        seen.length = length;
        seen.channels = inChannels;
        ++seen.calls;
        for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
            out[i] = 0.25f;
        return kOK;
    };
    DSP* dsp = nullptr;
    ASSERT_EQ(system->createDSP(&description, &dsp), kOK);
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    master->addDSP(dsp);
    system->mixFrames(256 * 8);
    Finish();
    EXPECT_EQ(seen.length, 256u);
    EXPECT_EQ(seen.channels, 2);
    EXPECT_EQ(seen.calls, 8);
    // From where the master stage's look-ahead lets the mix out.
    const Analysis analysis = AnalyzeWav(CapturePath(), long(system->OutputLatencyFrames()));
    EXPECT_NEAR(analysis.rms[0], 0.25, 0.001);
}

TEST_F(AudioKitTest, LockWrapsPastTheEndAndSpectrumFindsTheTone)
{
    Start(false);
    Sound* sound = LoadFile(MakeSineWav(folder.Path(), "tone.wav", 1000.0f, kRate, 1.0f, 0.9f));
    unsigned size = 0;
    sound->getLength(&size, kTimeUnitPCMBytes);
    void* first = nullptr;
    void* second = nullptr;
    unsigned firstLength = 0;
    unsigned secondLength = 0;
    ASSERT_EQ(sound->lock(size - 100, 300, &first, &second, &firstLength, &secondLength), kOK);
    EXPECT_EQ(firstLength, 100u);
    EXPECT_EQ(secondLength, 200u);
    EXPECT_NE(second, nullptr);

    Channel channel;
    system->playSound(-1, sound, false, &channel);
    system->mixFrames(16384);
    std::vector<float> spectrum(1024);
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    EXPECT_EQ(master->getSpectrum(spectrum.data(), 100, 0, kFFTHanning), kErrInvalidParam);
    ASSERT_EQ(master->getSpectrum(spectrum.data(), 1024, 0, kFFTHanning), kOK);
    size_t peak = 0;
    for (size_t i = 1; i < spectrum.size(); ++i)
        if (spectrum[i] > spectrum[peak])
            peak = i;
    const double binHz = double(kRate) / 2048.0;
    EXPECT_NEAR(double(peak) * binHz, 1000.0, binHz);
    EXPECT_NEAR(spectrum[peak], 0.9, 0.15);
    EXPECT_EQ(master->getWaveData(spectrum.data(), 8, 2), kErrInvalidParam);
}

TEST_F(AudioKitTest, MasterLimiterKeepsTheMixUnderFullScaleAsTheLookAheadModelDoes)
{
    // Three voices of one tone sum to three times it: the quiet parts stay under the ceiling
    // and must pass untouched, the loud ones go far over it.
    struct Case
    {
        float frequency;
        const char* parts;  // amplitude:seconds of the tone, one voice
        bool limits;
    };
    const Case cases[] = {
        {440.0f, "0.2:0.4,0.6:0.5,0.2:0.8", true},
        {55.0f, "0.1:0.3,0.9:0.6,0.25:0.8", true},
        {1000.0f, "0.29:1.0", false},
    };
    for (const Case& c : cases)
    {
        const std::string tone = folder.File("bursts.wav");
        ASSERT_FALSE(RunAudioReference("bursts '" + tone + "' --freq " + std::to_string(c.frequency) + " --rate " + std::to_string(kRate) +
                                       " --parts " + c.parts)
                         .empty());
        Start();
        Sound* sound = LoadFile(tone);
        for (int voice = 0; voice < 3; ++voice)
        {
            Channel channel;
            ASSERT_EQ(system->playSound(-1, sound, true, &channel), kOK);
            channel.setPaused(false);
        }
        system->mixFrames(unsigned(kRate * 2));
        Finish();
        std::map<std::string, double> measured;
        std::istringstream output(RunAudioReference("limit '" + tone + "' '" + CapturePath() + "' --scale 3"));
        std::string name;
        double value = 0.0;
        while (output >> name >> value)
            measured[name] = value;
        ASSERT_EQ(measured.count("error"), 1u) << c.parts;
        // 16-bit rounding of the capture and float arithmetic in the mix.
        EXPECT_LT(measured["error"], 1e-4) << c.parts;
        EXPECT_EQ(measured["full"], 0.0) << c.parts;
        EXPECT_LE(measured["peak"], MasterLimiter::kCeiling + 1.0 / 32768.0) << c.parts;
        EXPECT_EQ(measured["limited"] > 0.0, c.limits) << c.parts;
        system->release();
        system = nullptr;
    }
}

// A parameter that is not a number (a script's or a file's) takes the unit's lower bound: passed
// on, it sized the echo's delay line and indexed the reverb's delay buffer with garbage.
TEST_F(AudioKitTest, ParametersThatAreNotNumbersTakeTheLowerBound)
{
    Start(false, 256);
    struct Case
    {
        int type, parameter;
        float lowerBound;
    };
    const Case cases[] = {{kDSPTypeLowPass, 0, 10.0f},   {kDSPTypeLowPass, 1, 1.0f},  {kDSPTypeHighPass, 0, 10.0f},
                          {kDSPTypeEcho, 0, 10.0f},      {kDSPTypeEcho, 1, 0.0f},     {kDSPTypeEcho, 4, 0.0f},
                          {kDSPTypeDistortion, 0, 0.0f}, {kDSPTypeChorus, 4, 0.1f},   {kDSPTypeChorus, 5, 0.0f}};
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    for (const Case& c : cases)
    {
        DSP* dsp = nullptr;
        ASSERT_EQ(system->createDSPByType(c.type, &dsp), kOK);
        ASSERT_EQ(dsp->setParameter(c.parameter, std::nanf("")), kOK);
        float value = -1.0f;
        ASSERT_EQ(dsp->getParameter(c.parameter, &value), kOK);
        EXPECT_EQ(value, c.lowerBound) << "type " << c.type << " parameter " << c.parameter;
        master->addDSP(dsp);
    }
    // Every delay and level of the reverb at once; the mix through all units stays numbers.
    DSP* reverb = nullptr;
    ASSERT_EQ(system->createDSPByType(kDSPTypeSFXReverb, &reverb), kOK);
    for (int parameter : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12})
        reverb->setParameter(parameter, std::nanf(""));
    master->addDSP(reverb);
    DSPDescription description;
    description.read = [](DSPState*, float*, float* out, unsigned length, int channels, int) -> Result {
        for (unsigned i = 0; i < length * unsigned(channels); ++i)
            out[i] = (i / unsigned(channels)) % 32 < 16 ? 0.25f : -0.25f;
        return kOK;
    };
    DSP* source = nullptr;
    ASSERT_EQ(system->createDSP(&description, &source), kOK);
    master->addDSP(source);
    EXPECT_NO_THROW(system->mixFrames(256 * 16));
}

TEST_F(AudioKitTest, MasterLimiterSilencesSamplesThatAreNotNumbers)
{
    Start(true, 256);
    DSPDescription description;
    description.read = [](DSPState*, float*, float* out, unsigned length, int channels, int) -> Result {
        for (unsigned i = 0; i < length * unsigned(channels); ++i)
            out[i] = i % 64 == 0 ? std::nanf("") : (i % 64 == 1 ? INFINITY : 0.5f);
        return kOK;
    };
    DSP* dsp = nullptr;
    ASSERT_EQ(system->createDSP(&description, &dsp), kOK);
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    master->addDSP(dsp);
    system->mixFrames(256 * 8);
    const long latency = long(system->OutputLatencyFrames());
    Finish();
    // The bad samples are silence; the rest keeps its level, nothing is turned down.
    const DecodedSamples samples = ReferenceDecode(CapturePath());
    ASSERT_EQ(samples.channels, 2);
    long silent = 0;
    long kept = 0;
    long expectedSilent = 0;
    for (long i = latency * 2; i < long(samples.samples.size()); ++i)
    {
        const float value = samples.samples[size_t(i)];
        silent += value == 0.0f ? 1 : 0;
        kept += std::fabs(value - 0.5f) < 1e-4f ? 1 : 0;
        expectedSilent += (i - latency * 2) % 64 < 2 ? 1 : 0;
    }
    EXPECT_GT(expectedSilent, 0);
    EXPECT_EQ(silent, expectedSilent);
    EXPECT_EQ(kept, long(samples.samples.size()) - latency * 2 - expectedSilent);
}

namespace
{
// The host's memory hooks: blocks from the C heap, refused while gRefuseBlocks is set.
std::atomic<bool> gRefuseBlocks{false};
std::atomic<int> gBlocksAsked{0};
void* RefusingAllocate(unsigned size, unsigned)
{
    ++gBlocksAsked;
    return gRefuseBlocks ? nullptr : std::malloc(size);
}
void* RefusingReallocate(void* pointer, unsigned size, unsigned)
{
    ++gBlocksAsked;
    return gRefuseBlocks ? nullptr : std::realloc(pointer, size);
}
void RefusingFree(void* pointer, unsigned) { std::free(pointer); }

struct RefusingMemoryHooks
{
    RefusingMemoryHooks() { SetMemoryHooks(&RefusingAllocate, &RefusingReallocate, &RefusingFree); }
    // The C heap's blocks stay the default hooks' to free.
    ~RefusingMemoryHooks()
    {
        gRefuseBlocks = false;
        SetMemoryHooks(nullptr, nullptr, nullptr);
    }
};
}  // namespace

// The mixer's buffers, the limiter's and a channel group's are asked of the host when the system
// starts and when the group is made: a refused one fails that call with the memory error, and a
// mix (on the mixer thread with a real-time device) asks for nothing.
// A released group's playing voices go on in the master group, heard there; a voice moved out of
// it, or stopped while in it, is not touched, and the voices played after it start in the master.
TEST_F(AudioKitTest, AReleasedGroupsVoicesPlayOnInTheMasterGroup)
{
    Start(false);
    Sound* sound = LoadFile(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 2.0f, 0.8f));
    ChannelGroup* master = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
    ChannelGroup* released = nullptr;
    ChannelGroup* kept = nullptr;
    ASSERT_EQ(system->createChannelGroup("Released", &released), kOK);
    ASSERT_EQ(system->createChannelGroup("Kept", &kept), kOK);
    ASSERT_EQ(released->setMute(true), kOK);
    ASSERT_EQ(kept->setMute(true), kOK);
    Channel playing, stopped, moved, other;
    for (Channel* channel : {&playing, &stopped, &moved, &other})
        ASSERT_EQ(system->playSound(-1, sound, false, channel), kOK);
    for (Channel* channel : {&playing, &stopped, &moved})
        ASSERT_EQ(channel->setChannelGroup(released), kOK);
    ASSERT_EQ(other.setChannelGroup(kept), kOK);
    ASSERT_EQ(moved.setChannelGroup(kept), kOK);
    ASSERT_EQ(stopped.stop(), kOK);
    // Both groups muted: nothing is heard.
    std::vector<float> wave(1024);
    system->mixFrames(4096);
    ASSERT_EQ(master->getWaveData(wave.data(), int(wave.size()), 0), kOK);
    EXPECT_EQ(*std::max_element(wave.begin(), wave.end()), 0.0f);

    ASSERT_EQ(released->release(), kOK);
    ChannelGroup* group = nullptr;
    ASSERT_EQ(playing.getChannelGroup(&group), kOK);
    EXPECT_EQ(group, master);
    ASSERT_EQ(moved.getChannelGroup(&group), kOK);
    EXPECT_EQ(group, kept);
    ASSERT_EQ(other.getChannelGroup(&group), kOK);
    EXPECT_EQ(group, kept);
    EXPECT_EQ(stopped.getChannelGroup(&group), kErrInvalidHandle);
    system->mixFrames(4096);
    ASSERT_EQ(master->getWaveData(wave.data(), int(wave.size()), 0), kOK);
    EXPECT_GT(*std::max_element(wave.begin(), wave.end()), 0.5f) << "the released group's voice is heard in the master";

    // The kept group released too, after its voices stopped: a new voice takes a freed slot in
    // the master group, and releasing the last group leaves it there.
    ASSERT_EQ(moved.stop(), kOK);
    ASSERT_EQ(other.stop(), kOK);
    ASSERT_EQ(kept->release(), kOK);
    Channel next;
    ASSERT_EQ(system->playSound(-1, sound, false, &next), kOK);
    ASSERT_EQ(next.getChannelGroup(&group), kOK);
    EXPECT_EQ(group, master);
    ASSERT_EQ(playing.stop(), kOK);
    ASSERT_EQ(next.stop(), kOK);
    system->mixFrames(4096);
    ASSERT_EQ(master->getWaveData(wave.data(), int(wave.size()), 0), kOK);
    EXPECT_EQ(*std::max_element(wave.begin(), wave.end()), 0.0f);
}

TEST_F(AudioKitTest, BuffersTheHostRefusesFailTheCallThatAskedForThemAndMixingAsksForNone)
{
    RefusingMemoryHooks hooks;
    SetOutputConfiguration(OutputConfiguration());
    ASSERT_EQ(CreateSystem(&system), kOK);
    ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPCMFloat, 8, 16, 1), kOK);
    gRefuseBlocks = true;
    Result result = kOK;
    EXPECT_NO_THROW(result = system->init(32, 0, nullptr));
    EXPECT_EQ(result, kErrMemory);
    gRefuseBlocks = false;
    ASSERT_EQ(system->init(32, 0, nullptr), kOK) << "a refused start can be tried again";

    ChannelGroup* refused = reinterpret_cast<ChannelGroup*>(&result);
    gRefuseBlocks = true;
    EXPECT_NO_THROW(result = system->createChannelGroup("Refused", &refused));
    EXPECT_EQ(result, kErrMemory);
    EXPECT_EQ(refused, nullptr);
    gRefuseBlocks = false;

    // A sound of the most channels a sound may have, in a group made while memory was given, with
    // the reverb bus on: every buffer a block touches on its first mix.
    ChannelGroup* group = nullptr;
    ASSERT_EQ(system->createChannelGroup("Given", &group), kOK);
    CreateSoundExInfo info;
    info.numChannels = 16;
    info.defaultFrequency = kRate;
    info.format = kFormatPCMFloat;
    info.length = unsigned(kRate) * 16 * 4;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(nullptr, kMode2D | kModeOpenUser | kModeCreateSample, &info, &sound), kOK);
    ReverbProperties reverb;
    reverb.room = 0;
    ASSERT_EQ(system->setReverbAmbientProperties(&reverb), kOK);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, sound, true, &channel), kOK);
    channel.setChannelGroup(group);
    channel.setPaused(false);
    gRefuseBlocks = true;
    gBlocksAsked = 0;
    EXPECT_NO_THROW(result = system->mixFrames(4096));
    EXPECT_EQ(result, kOK);
    EXPECT_EQ(gBlocksAsked, 0);
    gRefuseBlocks = false;
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), kOK);
    EXPECT_TRUE(playing);
    sound->release();
    system->release();
    system = nullptr;
}

TEST_F(AudioKitTest, AVoiceTakenAgainReadsSilenceWhereItHasNotPlayedYet)
{
    Start(false);
    Sound* loud = LoadFile(MakeSineWav(folder.Path(), "loud.wav", 1000.0f, kRate, 2.0f, 0.9f));
    Sound* quiet = LoadFile(MakeSineWav(folder.Path(), "quiet.wav", 440.0f, kRate, 1.0f, 0.5f));
    const int kFrames = 16384;  // the voice's whole history
    const auto loudest = [](const std::vector<float>& values, size_t begin, size_t end) {
        float peak = 0.0f;
        for (size_t i = begin; i < end; ++i)
            peak = std::max(peak, std::fabs(values[i]));
        return peak;
    };
    Channel first;
    ASSERT_EQ(system->playSound(-1, loud, false, &first), kOK);
    system->mixFrames(2 * kFrames);
    std::vector<float> wave(kFrames);
    ASSERT_EQ(first.getWaveData(wave.data(), kFrames, 0), kOK);
    EXPECT_GT(loudest(wave, 0, kFrames), 0.5f);
    ASSERT_EQ(first.stop(), kOK);

    // The first free voice is the one the loud tone had: none of its samples may come back.
    Channel second;
    ASSERT_EQ(system->playSound(-1, quiet, false, &second), kOK);
    ASSERT_EQ(second.getWaveData(wave.data(), kFrames, 0), kOK);
    EXPECT_EQ(loudest(wave, 0, kFrames), 0.0f);
    system->mixFrames(1024);
    ASSERT_EQ(second.getWaveData(wave.data(), kFrames, 0), kOK);
    EXPECT_EQ(loudest(wave, 0, kFrames - 1024), 0.0f);
    EXPECT_GT(loudest(wave, kFrames - 1024, kFrames), 0.2f);
    EXPECT_LT(loudest(wave, kFrames - 1024, kFrames), 0.6f);
    // Read twice with more played between: the silence stays where nothing was written.
    system->mixFrames(1024);
    std::vector<float> spectrum(1024);
    ASSERT_EQ(second.getSpectrum(spectrum.data(), 1024, 0, kFFTHanning), kOK);
    ASSERT_EQ(second.getWaveData(wave.data(), kFrames, 0), kOK);
    EXPECT_EQ(loudest(wave, 0, kFrames - 2048), 0.0f);
    EXPECT_GT(loudest(wave, kFrames - 2048, kFrames), 0.2f);
}

// A sample decoded from an Ogg file in memory holds that file, several times smaller than its
// samples, until it is first played or read: its length is known at once, the samples it then has
// are the independent decode's by either way, and a decode the host's memory refuses fails that
// play alone.
TEST_F(AudioKitTest, AnOggSampleHoldsItsFileUntilFirstPlayedOrRead)
{
    RefusingMemoryHooks hooks;
    Start(false);
    const std::string wav = MakeSineWav(folder.Path(), "voice.wav", 440.0f, kRate, 1.0f, 0.8f, 1, 16);
    ASSERT_TRUE(RunCommand("oggenc -Q '" + wav + "' -o '" + folder.File("voice.ogg") + "'"));
    const DecodedSamples reference = ReferenceDecode(folder.File("voice.ogg"));
    ASSERT_FALSE(reference.samples.empty());
    const unsigned fileBytes = unsigned(ReadFileBytes(folder.File("voice.ogg")).size());
    Sound* read = LoadFile(folder.File("voice.ogg"));
    Sound* played = LoadFile(folder.File("voice.ogg"));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(played, nullptr);
    unsigned frames = 0;
    for (Sound* sound : {read, played})
    {
        unsigned held = 0;
        ASSERT_EQ(sound->getMemoryUsed(&held), kOK);
        EXPECT_EQ(held, fileBytes);
        ASSERT_EQ(sound->getLength(&frames, kTimeUnitPCM), kOK);
        EXPECT_NEAR(double(frames), double(reference.frames), 1.0);
    }
    const unsigned sampleBytes = frames * 2;
    ASSERT_GT(sampleBytes, 4 * fileBytes);

    const std::vector<float> ours = Samples(read);
    ASSERT_EQ(ours.size(), size_t(frames));
    EXPECT_LT(BestAlignedError(reference.samples, ours, 0, std::min<size_t>(8192, reference.samples.size())), 0.002);
    unsigned held = 0;
    read->getMemoryUsed(&held);
    EXPECT_EQ(held, sampleBytes);

    Channel channel;
    gRefuseBlocks = true;
    Result result = kOK;
    EXPECT_NO_THROW(result = system->playSound(-1, played, false, &channel));
    gRefuseBlocks = false;
    EXPECT_EQ(result, kErrMemory);
    played->getMemoryUsed(&held);
    EXPECT_EQ(held, fileBytes) << "a refused decode keeps the file";
    ASSERT_EQ(system->playSound(-1, played, false, &channel), kOK);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), kOK);
    EXPECT_TRUE(playing);
    played->getMemoryUsed(&held);
    EXPECT_EQ(held, sampleBytes);
    EXPECT_EQ(Samples(played), ours);
}
