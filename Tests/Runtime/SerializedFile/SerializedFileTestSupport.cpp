/*
 * Supplies the test classes, awake hooks, console capture and fixture that the serialized file
 * tests share. Test files start as run-time assets from NewAsset, pass through a
 * SerializedFileWriter and end as bytes in the data folder. The setters store hooks and delays in
 * variables at namespace scope, and the awake methods of TestAsset read them, so a setting applies
 * to all TestAsset objects until it is changed. Captured console lines are shared in the same way,
 * under a mutex.
 */
#include "Tests/Runtime/SerializedFile/SerializedFileTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TemporaryFolder.h"

IMPLEMENT_CLASS(TestAsset, false)
IMPLEMENT_OBJECT_SERIALIZE(TestAsset)

template <class TransferFunction>
void TestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_Numbers, "m_Numbers");
    // The fields are stored in the order of these calls. The reference has to stay last, because a
    // test patches it as the final 8 bytes of the object.
    transfer.Transfer(m_Reference, "m_Reference");
}

IMPLEMENT_CLASS(TestPair, false)
IMPLEMENT_OBJECT_SERIALIZE(TestPair)

template <class TransferFunction>
void TestPair::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Count, "m_Count");
    transfer.Transfer(m_Enabled, "m_Enabled");
    // Four bytes for the count and one for the flag make 5, and the alignment pads them to 8.
    transfer.Align();
}

namespace
{
std::vector<int> gAwakeLog;
const float* gWatchedProgress = nullptr;
std::vector<int>* gLoadingThreadAwakeLog = nullptr;
double gAwakeSleepSeconds = 0;
std::function<void(TestAsset&)> gLoadingThreadAwakeAction;

// A local static is built on the first call, and C++ makes that step thread-safe, so the first
// message may come from any thread.
Mutex& CaptureMutex()
{
    static Mutex mutex;
    return mutex;
}

std::vector<std::string>& CapturedLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void CaptureConsole(int, const char* format, va_list args)
{
    // Longer messages are cut to 4095 characters plus the terminator. The text is formatted before
    // the lock is taken, which keeps the locked part short.
    char text[4096];
    vsnprintf(text, sizeof(text), format, args);
    Mutex::AutoLock lock(CaptureMutex());
    CapturedLines().emplace_back(text);
}

template <int ClassID, int BaseClassID>
void RegisterRecordOnly()
{
    // The base class record must exist before a record that names it as its base.
    RegisterBaseClassIfMissing(BaseClassID);
    Object::RegisterClassInfo(ClassID, BaseClassID, ClassID == kTestManagerClassID ? "TestManager" : "TestComponent", 0, nullptr, false);
}

void DeleteObjectsOfClass(int classID)
{
    // The list is complete before the first deletion, so the search never runs over objects that
    // are being removed.
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects, false);
    for (Object* object : objects)
        DeleteObject(object);
}
}

void TestAsset::AwakeFromLoad(int awakeMode)
{
    awakeModes.push_back(awakeMode);
    // Logged before the sleep, so the entry is there while a slow awake is still running.
    gAwakeLog.push_back(GetInstanceID());
    if (gAwakeSleepSeconds > 0)
        Thread::Sleep(gAwakeSleepSeconds);
}

void TestAsset::AwakeOnLoadingThread()
{
    awokeOnLoadingThread = true;
    if (gWatchedProgress != nullptr)
        progressAtLoadingThreadAwake = *gWatchedProgress;
    if (gLoadingThreadAwakeLog != nullptr)
    {
        // The ID is logged before the reference is loaded, so a referring asset comes ahead of an
        // asset that awakens during that load.
        gLoadingThreadAwakeLog->push_back(GetInstanceID());
        GetPersistentManager().LoadObjectThreaded(m_Reference.GetInstanceID());
    }
    // Calling an empty std::function throws, so the hook is tested first. It runs last and sees
    // the fields set above.
    if (gLoadingThreadAwakeAction)
        gLoadingThreadAwakeAction(*this);
}

void LoadReferenceAtLoadingThreadAwake(std::vector<int>* log)
{
    // Only the pointer is kept. The caller passes null again before its vector goes away, as
    // TearDown does not reset this hook.
    gLoadingThreadAwakeLog = log;
}

void SetLoadingThreadAwakeAction(std::function<void(TestAsset&)> action)
{
    gLoadingThreadAwakeAction = std::move(action);
}

void SleepAtAwake(double seconds)
{
    gAwakeSleepSeconds = seconds;
}

void RegisterSerializedFileTestClasses()
{
    // The record of TestAsset stands for the whole set: once it exists, everything below has been
    // done and later calls return at once.
    if (Object::ClassIDToClassInfo(TestAsset::kClassID) != nullptr)
        return;
    // The engine's classes come first because the test classes derive from them, and the
    // initialization comes last so that it covers all of them.
    RegisterAllClasses();
    RegisterClassCallbacks(TestAsset::kClassID, &TestAsset::RegisterClass);
    RegisterClassCallbacks(TestPair::kClassID, &TestPair::RegisterClass);
    RegisterClassCallbacks(kTestManagerClassID, &RegisterRecordOnly<kTestManagerClassID, 9>);
    RegisterClassCallbacks(kTestComponentClassID, &RegisterRecordOnly<kTestComponentClassID, 2>);
    Object::InitializeAllClasses();
}

std::vector<int>& AwakeLog()
{
    return gAwakeLog;
}

void WatchProgressAtLoadingThreadAwake(const float* progress)
{
    gWatchedProgress = progress;
}

ConsoleCapture::ConsoleCapture()
{
    {
        // Old lines are cleared before the hook is set, so none of the new ones are lost. The
        // lines and the hook are shared: a second capture would empty the first one's lines and,
        // when destroyed, unhook both, so use one at a time.
        Mutex::AutoLock lock(CaptureMutex());
        CapturedLines().clear();
    }
    SetConsoleHook(&CaptureConsole);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsoleHook(nullptr);
}

// Counts entries, not occurrences: an entry that holds the fragment twice adds 1.
int ConsoleCapture::Count(const std::string& fragment) const
{
    Mutex::AutoLock lock(CaptureMutex());
    int count = 0;
    for (const std::string& line : CapturedLines())
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

std::string ConsoleCapture::All() const
{
    Mutex::AutoLock lock(CaptureMutex());
    std::string all;
    for (const std::string& line : CapturedLines())
        all += line;
    return all;
}

void PersistentManagerTest::SetUp()
{
    RegisterSerializedFileTestClasses();
    // mkdtemp writes the final folder name into this string, so it must be modifiable and is
    // copied to m_RootFolder only afterwards.
    std::string root = TemporaryPattern("korva-serializedfile");
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    m_RootFolder = root;
    m_DataFolder = JoinPath(m_RootFolder, "Data");
    ASSERT_TRUE(CreateDirectoryAtPath(m_DataFolder));
    // Saved before the change, so that TearDown can put it back.
    m_PreviousCurrentDirectory = GetCurrentDirectoryString();
    SetCurrentDirectoryString(m_DataFolder);
    CreatePersistentManager();
    AwakeLog().clear();
}

void PersistentManagerTest::TearDown()
{
    SleepAtAwake(0);
    SetLoadingThreadAwakeAction(nullptr);
    DeleteWriterObjects();
    DestroyPersistentManager();
    // Objects loaded from files are not in m_WriterObjects, so they are found by class instead.
    DeleteObjectsOfClass(TestAsset::kClassID);
    DeleteObjectsOfClass(TestPair::kClassID);
    // The process leaves the data folder before that folder is deleted.
    SetCurrentDirectoryString(m_PreviousCurrentDirectory);
    DeleteRecursive(m_RootFolder);
}

std::string PersistentManagerTest::DataPath(const std::string& name) const
{
    return JoinPath(m_DataFolder, name);
}

TestAsset& PersistentManagerTest::NewAsset(SInt32 value, const std::string& text)
{
    TestAsset* asset = static_cast<TestAsset*>(Object::CreateInstanceOfClass(TestAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->m_Value = value;
    asset->m_Text = text;
    m_WriterObjects.push_back(asset->GetInstanceID());
    return *asset;
}

DynamicArray<UInt8> PersistentManagerTest::Bytes(SerializedFileWriter& writer)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    // An ASSERT macro returns without a value and would not compile in a function that returns
    // bytes, so this is an EXPECT.
    EXPECT_TRUE(writer.WriteToMemory(bytes));
    return bytes;
}

void PersistentManagerTest::WriteBytes(const DynamicArray<UInt8>& bytes, const std::string& name)
{
    // A name may contain a subfolder, such as shared/textures.assets, which has to exist before
    // the file is written.
    CreateDirectoryRecursive(RemoveLastPathComponent(DataPath(name)));
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), DataPath(name)));
}

void PersistentManagerTest::Write(SerializedFileWriter& writer, const std::string& name)
{
    WriteBytes(Bytes(writer), name);
}

void PersistentManagerTest::WriteAssets(const std::string& name, const std::vector<SInt32>& localIdentifiers)
{
    SerializedFileWriter writer;
    for (SInt32 localIdentifier : localIdentifiers)
        writer.AddObject(NewAsset(localIdentifier), localIdentifier);
    Write(writer, name);
}

void PersistentManagerTest::DeleteWriterObjects()
{
    for (int instanceID : m_WriterObjects)
        DeleteObject(Object::IDToPointer(instanceID));
    // Emptying the list lets a test call this early and TearDown call it again without deleting
    // anything twice.
    m_WriterObjects.clear();
}

MemoryBlocks::MemoryBlocks(const DynamicArray<UInt8>& bytes)
{
    for (size_t start = 0; start < bytes.size(); start += SerializedFile::kMemoryBlockSize)
    {
        std::vector<UInt8> block(SerializedFile::kMemoryBlockSize, 0);
        // The last block is usually shorter than the rest: a file of two and a half blocks gives
        // three, the third half filled with zeros. The minimum keeps the copy from reading past
        // the end of the bytes.
        std::memcpy(block.data(), bytes.data() + start, std::min(SerializedFile::kMemoryBlockSize, bytes.size() - start));
        m_Blocks.push_back(std::move(block));
    }
    // The pointers lead into the block vectors, so they hold only while this object lives and the
    // blocks are not resized.
    for (std::vector<UInt8>& block : m_Blocks)
        m_Pointers.push_back(block.data());
}

void PatchBigEndian32(DynamicArray<UInt8>& bytes, size_t offset, UInt32 value)
{
    // The shifts are 24, 16, 8 and 0, so 0x01020304 is stored as 01 02 03 04 on any host, whereas
    // Patch copies the host's own byte order.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<UInt8>(value >> (24 - 8 * i));
}
