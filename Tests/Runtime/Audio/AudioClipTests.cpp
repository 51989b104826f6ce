// Clips read from their stored form (written here byte by byte, independently of our writer),
// their load modes, sample access, and web-request set-up.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Support/AddressSpaceCap.h"
#include "Tests/Support/TestLogCapture.h"

using namespace audiotest;

namespace
{
void PutInt(DynamicArray<UInt8>& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(UInt8(uint32_t(value) >> (8 * i)));
}

void Align(DynamicArray<UInt8>& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// The stored clip: name, format, type, 3D, hardware, align, load mode, data, align.
DynamicArray<UInt8> StoredClip(const std::string& name, int format, int type, bool is3D, int stream, const std::vector<unsigned char>& data)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    PutInt(bytes, int32_t(name.size()));
    for (char c : name)
        bytes.push_back(UInt8(c));
    Align(bytes);
    PutInt(bytes, format);
    PutInt(bytes, type);
    bytes.push_back(is3D ? 1 : 0);
    bytes.push_back(0);
    Align(bytes);
    PutInt(bytes, stream);
    PutInt(bytes, int32_t(data.size()));
    for (unsigned char byte : data)
        bytes.push_back(byte);
    Align(bytes);
    return bytes;
}

size_t ReadClip(AudioClip& clip, const DynamicArray<UInt8>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    clip.VirtualTransferRead(transfer);
    return transfer.GetCachedReader().End();
}

DynamicArray<UInt8> WriteClip(AudioClip& clip)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    clip.VirtualTransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// A request with all of its body already there.
class FinishedRequest : public WWW
{
public:
    FinishedRequest(const std::string& url, std::vector<unsigned char> body) : WWW(false, 0, 0), m_Url(url), m_Body(std::move(body)) {}
    const uint8_t* GetData() override { return m_Body.data(); }
    const uint8_t* GetPartialData() override { return m_Body.data(); }
    int GetSize() override { return int(m_Body.size()); }
    int GetPartialSize() override { return int(m_Body.size()); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return 1.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return nullptr; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDone() override { return true; }
    void BlockUntilDone() override {}
    int GetKind() override { return kKindRequest; }
    bool IsDownloadDone() override { return true; }

private:
    std::string m_Url;
    std::vector<unsigned char> m_Body;
};
}  // namespace

TEST_F(AudioTest, ClipReadFromItsStoredFormDecodesItsSamples)
{
    const std::string wav = MakeSineWav(folder.Path(), "tone.wav", 440.0f, 22050, 0.25f, 0.5f, 2);
    const std::vector<unsigned char> data = ReadFileBytes(wav);
    const DynamicArray<UInt8> stored = StoredClip("tone", 0, 20, false, 0, data);
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    clips.push_back(clip);
    EXPECT_EQ(ReadClip(*clip, stored), stored.size());
    clip->AwakeFromLoad(0);
    EXPECT_STREQ(clip->GetName(), "tone");
    EXPECT_EQ(clip->GetType(), 20);
    EXPECT_EQ(clip->GetFormat(), 2);  // filled in from the sound
    EXPECT_EQ(clip->GetChannelCount(), 2);
    EXPECT_EQ(clip->GetFrequency(), 22050);
    EXPECT_EQ(clip->GetSampleCount(), 5512u);
    // Whole milliseconds: 5512 frames at 22050 Hz are 249.97 ms.
    EXPECT_FLOAT_EQ(clip->GetLengthSeconds(), 0.249f);
    EXPECT_FALSE(clip->Is3D());
    // Decoded on load: the kit has the samples, the clip lets go of the bytes.
    EXPECT_FALSE(clip->HasAudioData());
    const DecodedSamples reference = ReferenceDecode(wav);
    std::vector<float> ours(reference.samples.size());
    clip->GetData(ours.data(), unsigned(ours.size() / 2), 0);
    for (size_t i = 0; i < ours.size(); i += 97)
        EXPECT_NEAR(ours[i], reference.samples[i], 1e-6f) << i;
}

TEST_F(AudioTest, StoredClipWritesTheFieldsInTheirOrder)
{
    const std::string wav = MakeSineWav(folder.Path(), "tone.wav", 440.0f, 22050, 0.1f);
    ASSERT_TRUE(RunCommand("oggenc -Q '" + wav + "' -o '" + folder.File("tone.ogg") + "'"));
    const std::vector<unsigned char> data = ReadFileBytes(folder.File("tone.ogg"));
    // A compressed-in-memory Vorbis clip is a stream that keeps its bytes: they are written back.
    const DynamicArray<UInt8> stored = StoredClip("ogg", 2, 14, true, 1, data);
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    clips.push_back(clip);
    ReadClip(*clip, stored);
    clip->AwakeFromLoad(0);
    EXPECT_TRUE(clip->IsStreamedSound());
    EXPECT_TRUE(clip->HasAudioData());
    const DynamicArray<UInt8> written = WriteClip(*clip);
    ASSERT_EQ(written.size(), stored.size());
    EXPECT_EQ(std::memcmp(written.data(), stored.data(), stored.size()), 0);
}

TEST_F(AudioTest, LoadModesChooseSampleCompressedOrStream)
{
    const std::string wav = MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.2f);
    ASSERT_TRUE(RunCommand("lame --quiet '" + wav + "' '" + folder.File("tone.mp3") + "'"));
    struct Case
    {
        std::string path;
        int type;
        int stream;
        bool streamed;
        bool keepsBytes;
    };
    const Case cases[] = {
        {wav, 20, 0, false, false},
        {wav, 20, 1, false, false},
        {folder.File("tone.mp3"), 13, 1, false, false},
        // Load mode 2 without a streamed resource image reads the bytes from memory and decodes them.
        {wav, 20, 2, false, false},
    };
    for (const Case& c : cases)
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        clips.push_back(clip);
        const std::vector<unsigned char> bytes = ReadFileBytes(c.path);
        ASSERT_TRUE(clip->InitFromMemory(bytes.data(), bytes.size(), false, false, c.stream, false, c.type, 0)) << c.path;
        EXPECT_EQ(clip->IsStreamedSound(), c.streamed) << c.path << " " << c.stream;
        EXPECT_EQ(clip->HasAudioData(), c.keepsBytes) << c.path << " " << c.stream;
        EXPECT_GT(clip->GetSampleCount(), 8000u) << c.path;
    }
}

TEST_F(AudioTest, SetDataWrapsPastTheEndAndGetDataReadsItBack)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.1f));
    const unsigned frames = clip.GetSampleCount();
    const float written[4] = {0.5f, -0.25f, 0.125f, -1.0f};
    clip.SetData(written, 4, int(frames) - 2);
    float read[4] = {};
    clip.GetData(read, 4, int(frames) - 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(read[i], written[i], 1.0f / 32768.0f) << i;
    float start[2] = {};
    clip.GetData(start, 2, 0);
    EXPECT_NEAR(start[0], 0.125f, 1.0f / 32768.0f);
    EXPECT_NEAR(start[1], -1.0f, 1.0f / 32768.0f);
    // More frames than the clip has: the clip's length is read, with a warning.
    TestLogCapture log;
    std::vector<float> all(frames + 10, 7.0f);
    clip.GetData(all.data(), frames + 10, 0);
    EXPECT_TRUE(log.Contains("Data longer than the AudioClip"));
    EXPECT_EQ(all[frames + 5], 7.0f);
}

namespace
{
// Each job waits (a second at most) until every worker holds one, so that every worker thread
// has run its start-up: under load the workers of a fresh start begin after the cap, and their
// first allocations are refused.
struct WorkerBarrier
{
    std::atomic<int> arrived{0};
    int expected = 0;
};

int WaitAtTheBarrier(void* data)
{
    WorkerBarrier* barrier = static_cast<WorkerBarrier*>(data);
    barrier->arrived.fetch_add(1);
    for (int i = 0; i < 1000 && barrier->arrived.load() < barrier->expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

void LetEveryWorkerStart()
{
    JobScheduler& scheduler = GetJobScheduler();
    WorkerBarrier barrier;
    barrier.expected = scheduler.GetWorkerThreadCount();
    const JobScheduler::JobGroupID group = scheduler.BeginGroup(barrier.expected);
    if (group < 0)
        return;
    for (int i = 0; i < barrier.expected; ++i)
        scheduler.SubmitJob(group, &WaitAtTheBarrier, &barrier, nullptr);
    scheduler.WaitForGroup(group);
}

// A script's clip of 512 MiB (64 Mi samples of 2 float channels) under an address-space cap that
// leaves 64 MiB: the exit code says what failed.
int CreateAClipTheMemoryCannotHold()
{
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    LetEveryWorkerStart();
    if (!CapAddressSpace(size_t(64) << 20))
        return 2;
    TestLogCapture log;
    if (clip->CreateUserSound("Huge", 64 << 20, 2, 44100, false, false))
        return 3;
    if (!log.Contains("Could not allocate memory: System out of memory!"))
        return 4;
    if (!log.Contains("MemoryLabel: FMOD"))
        return 5;
    return 0;
}
}  // namespace

TEST_F(AudioTest, AClipTheMemoryCannotHoldIsReportedAndNotCreated)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators abort on a refused allocation";
#endif
    ExpectFreshChildExitsWithZero(&CreateAClipTheMemoryCannotHold);
}

TEST_F(AudioTest, AStoredFormatThatDoesNotStepAsTheSamplesIsNotConverted)
{
    // 16-bit samples whose file names float (4 bytes) or 8-bit: stepping by the stored format
    // would read and write past the sound's end, or garble it.
    const std::vector<unsigned char> bytes = ReadFileBytes(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.1f));
    for (const int format : {5, 1})
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        clips.push_back(clip);
        ASSERT_TRUE(clip->InitFromMemory(bytes.data(), bytes.size(), false, false, 0, false, 20, format));
        ASSERT_EQ(clip->GetFormat(), format);
        const unsigned frames = clip->GetSampleCount();
        TestLogCapture log;
        std::vector<float> read(4, 7.0f);
        clip->GetData(read.data(), 4, int(frames) - 2);
        EXPECT_TRUE(log.Contains("Conversion from this format NOT supported")) << format;
        EXPECT_EQ(read, std::vector<float>(4, 7.0f)) << format;
        const float written[4] = {0.5f, -0.25f, 0.125f, -1.0f};
        TestLogCapture setLog;
        clip->SetData(written, 4, int(frames) - 2);
        EXPECT_TRUE(setLog.Contains("Conversion from this format NOT supported")) << format;
    }
}

// Two clips streamed from one request: the request's clip is the later one, and the earlier one
// going does not take it away.
TEST_F(AudioTest, AnEarlierClipOfARequestLeavesTheLaterOneItsClip)
{
    const std::vector<unsigned char> body = ReadFileBytes(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.1f));
    FinishedRequest* request = new FinishedRequest("http://127.0.0.1/tone.wav", body);
    auto makeClip = [&] {
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        EXPECT_TRUE(clip->InitStream(request, false, 0));
        return clip;
    };
    AudioClip* earlier = makeClip();
    AudioClip* later = makeClip();
    EXPECT_EQ(request->GetAudioClip(), later);
    DeleteObject(earlier);
    EXPECT_EQ(request->GetAudioClip(), later);
    DeleteObject(later);
    EXPECT_EQ(request->GetAudioClip(), nullptr);
    request->Release();
}

// The audio thread seeks a request's stream while the main thread replaces and clears the
// request's clip: the seek reads nothing the main thread changes (the thread-sanitized build runs
// it to show a race).
TEST_F(AudioTest, SeekingAStreamWhileTheRequestsClipChangesIsSafe)
{
    const std::vector<unsigned char> body = ReadFileBytes(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.1f));
    FinishedRequest* request = new FinishedRequest("http://127.0.0.1/tone.wav", body);
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    ASSERT_TRUE(clip->InitStream(request, false, 0));
    AudioClipStreamHandle record;
    record.request = request;
    record.estimatedSize = uint32_t(body.size());
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::thread audioThread([&] {
        while (!stop.load())
        {
            if (AudioClip::StreamFileSeek(nullptr, 0, &record) != audiokit::kOK)
                refused.fetch_add(1);
        }
    });
    for (int i = 0; i < 20000; ++i)
        request->SetAudioClip(i % 2 == 0 ? nullptr : clip);
    stop.store(true);
    audioThread.join();
    EXPECT_EQ(refused.load(), 0) << "a clip that is not real-time seeks";
    EXPECT_EQ(request->GetAudioClip(), clip);
    DeleteObject(clip);
    request->Release();
}

// A stream seeks as the clip that opened it: the request's clip may since be a later clip of the
// other kind, or none (an earlier clip's destruction may be clearing it as the audio thread seeks).
TEST_F(AudioTest, AStreamSeeksAsTheClipThatOpenedIt)
{
    const std::vector<unsigned char> body = ReadFileBytes(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.1f));
    FinishedRequest* request = new FinishedRequest("http://127.0.0.1/tone.wav", body);
    auto makeClip = [&](bool realTime) {
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        EXPECT_TRUE(clip->InitStream(request, realTime, 0));
        return clip;
    };
    AudioClip* realTime = makeClip(true);
    AudioClip* decoded = makeClip(false);
    struct Case
    {
        AudioClip* opener;
        AudioClip* requestsClip;
        audiokit::Result seek;
    };
    const Case cases[] = {
        {realTime, decoded, audiokit::kErrFileCouldNotSeek},
        {realTime, nullptr, audiokit::kErrFileCouldNotSeek},
        {decoded, realTime, audiokit::kOK},
        {decoded, nullptr, audiokit::kOK},
    };
    for (const Case& c : cases)
    {
        // As the kit opens: the clip creating the sound gives itself as the file user data.
        void* userData = c.opener;
        void* handle = nullptr;
        unsigned size = 0;
        ASSERT_EQ(AudioClip::StreamFileOpen(reinterpret_cast<const char*>(static_cast<WWW*>(request)), 0, &size, &handle, &userData),
                  audiokit::kOK);
        request->SetAudioClip(c.requestsClip);
        EXPECT_EQ(AudioClip::StreamFileSeek(handle, 0, userData), c.seek) << (c.opener == realTime ? "real-time" : "decoded");
        EXPECT_EQ(AudioClip::StreamFileClose(handle, userData), audiokit::kOK);
    }
    request->SetAudioClip(decoded);
    DeleteObject(realTime);
    DeleteObject(decoded);
    request->Release();
}

TEST_F(AudioTest, WebRequestClipsNeedAKnownStreamableType)
{
    const std::vector<unsigned char> body = ReadFileBytes(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.1f));
    struct Case
    {
        const char* url;
        bool realTime;
        int type;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {"http://127.0.0.1/sound.bin", false, 0, false,
         "Unable to determine the audio type from the URL (http://127.0.0.1/sound.bin) . Please specify the type."},
        {"http://127.0.0.1/song.XM", true, 0, false,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."},
        {"http://127.0.0.1/music.ogg", false, 0, false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/music.ogg", true, 14, false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/tone.WAV?x=1", false, 0, true, ""},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        FinishedRequest* request = new FinishedRequest(c.url, body);
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
        clips.push_back(clip);
        EXPECT_EQ(clip->InitStream(request, c.realTime, c.type), c.accepted) << c.url;
        if (c.accepted)
        {
            EXPECT_TRUE(clip->ReadyToPlay());
            EXPECT_EQ(clip->GetType(), 20);
            EXPECT_EQ(clip->GetSampleCount(), 4410u);
            EXPECT_TRUE(clip->IsStreamedSound());
        }
        else
            EXPECT_TRUE(log.Contains(c.message)) << c.url;
        request->Release();
    }
    EXPECT_TRUE(AudioClip::IsStreamableExtension("MP3"));
    EXPECT_FALSE(AudioClip::IsStreamableExtension("ogg"));
}
