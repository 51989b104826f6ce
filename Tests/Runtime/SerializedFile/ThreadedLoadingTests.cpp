/*
 * Checks loading on a second thread and the later integration of the results on the main thread. A
 * read leaves a record that holds the object, and the object enters the instance ID map only when
 * it is integrated. Integration happens in frames through IntegrateThreadedObjects, which needs
 * the loading thread to allow it by calling WaitForIntegration, or at once through
 * IntegrateAllThreadedObjects after the thread has been joined. Hooks on the loading-thread awake
 * let tests act in the middle of a batch, and AwakeLog gives the order of integration.
 */
#include <atomic>
#include <functional>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Runtime/SerializedFile/SerializedFileTestSupport.h"

namespace
{
// Runs work on an engine thread, the way the loading thread runs its operations.
class LoadingThread
{
public:
    // The thread starts in the constructor body, when all members, including those declared after
    // m_Work, are already initialised. It keeps a pointer to this object, so the object has to
    // stay at its address until the thread has ended.
    explicit LoadingThread(std::function<void()> work) : m_Work(std::move(work)) { m_Thread.Run(&Entry, this); }
    // Joining here keeps locals that the work captures by reference alive long enough, provided
    // they are declared before the LoadingThread.
    ~LoadingThread() { Join(); }
    // May be called more than once: the destructor calls it again after an explicit Join, and the
    // flag makes the thread be waited for only once.
    void Join()
    {
        if (!m_Joined)
            m_Thread.WaitForExit(false);
        m_Joined = true;
    }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

private:
    static void* Entry(void* self)
    {
        LoadingThread& thread = *static_cast<LoadingThread*>(self);
        thread.m_Work();
        // Set after the work has returned. The release store pairs with the acquire load in
        // IsDone, so a thread that sees true also sees what the work wrote.
        thread.m_Done.store(true, std::memory_order_release);
        return nullptr;
    }

    std::function<void()> m_Work;
    std::atomic<bool> m_Done{false};
    bool m_Joined = false;
    Thread m_Thread;
};

// Polls until the condition holds, for at most ten seconds.
bool WaitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 10000; ++i)
    {
        // The condition may do work of its own. Several tests integrate objects inside it, so that
        // each poll acts as one frame of the main thread.
        if (condition())
            return true;
        Thread::Sleep(0.001);
    }
    // One more check, for a condition that came true during the last sleep.
    return condition();
}

TestAsset* Mapped(int instanceID)
{
    // Looks only into the map and loads nothing, so null means not integrated yet or destroyed.
    // Dereferencing a PPtr would load the object and hide that difference. The cast is unchecked,
    // so the ID must belong to a TestAsset.
    return static_cast<TestAsset*>(Object::IDToPointer(instanceID));
}

class ThreadedLoadingTest : public PersistentManagerTest
{
protected:
    // A file of count assets, local identifiers 1 to count, each referring to the next.
    void WriteChain(const std::string& name, int count)
    {
        std::vector<TestAsset*> assets;
        for (int i = 1; i <= count; ++i)
            assets.push_back(&NewAsset(i));
        SerializedFileWriter writer;
        for (int i = 0; i < count; ++i)
        {
            // All assets exist before the first reference is set, because an asset points to a
            // later one. The modulo closes the chain into a ring: with a count of 5, the asset
            // valued 5 refers to the one valued 1.
            assets[i]->m_Reference = assets[(i + 1) % count];
            writer.AddObject(*assets[i], i + 1);
        }
        Write(writer, name);
        DeleteWriterObjects();
    }
    void LoadWholeFile(const std::string& name)
    {
        LoadProgress progress;
        // Null lists with a count of -1 ask for all objects of the file. False means success here:
        // the test with a missing file expects true.
        EXPECT_FALSE(Manager().LoadFileCompletelyThreaded(name, nullptr, nullptr, -1, false, progress));
    }
};
}

TEST_F(ThreadedLoadingTest, PreallocatedIDsFollowTheHighestPersistentID)
{
    WriteChain("scene.level", 5);
    for (SInt32 i = 1; i <= 50; ++i)
        Manager().GetInstanceIDFromPathAndFileID("other.assets", i);  // the highest ID is now 100

    const SInt32 localIdentifiers[] = {1, 2, 5};
    int instanceIDs[3] = {};
    LoadProgress progress;
    progress.totalCount = 3;
    EXPECT_FALSE(Manager().LoadFileCompletelyThreaded("scene.level", localIdentifiers, instanceIDs, 3, true, progress));
    // The load reserves a range behind the highest ID, 100, and gives identifier n the ID 102 + 2
    // * n. So 1, 2 and 5 become 104, 106 and 112.
    EXPECT_EQ(std::vector<int>(instanceIDs, instanceIDs + 3), (std::vector<int>{104, 106, 112}));
    // The next new ID follows the end of the range, although 108 and 110 belong to identifiers
    // that were not loaded.
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("other.assets", 51), 114);

    Manager().IntegrateAllThreadedObjects();
    TestAsset* fifth = Mapped(112);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->m_Value, 5);
    EXPECT_FALSE(fifth->IsPersistent());
    EXPECT_EQ(fifth->m_Reference.GetInstanceID(), 102 + 2 * 1) << "references inside the file use the range";
    EXPECT_EQ(fifth->awakeModes, std::vector<int>{kDidLoadThreaded});
    EXPECT_FALSE(Manager().IsObjectAvailable(112)) << "no file mapping once the call returns";
}

// Each object of a chain loads the next on demand while it is read; the whole-file load then
// skips those instead of reading them a second time.
TEST_F(ThreadedLoadingTest, WholeFileSkipsObjectsLoadedOnDemandMeanwhile)
{
    WriteChain("a.assets", 3);
    int instanceIDs[3];
    for (int i = 0; i < 3; ++i)
        instanceIDs[i] = Manager().GetInstanceIDFromPathAndFileID("a.assets", i + 1);
    std::vector<int> readOnLoadingThread;
    // Clears the log pointer when the scope ends, since it points to a local vector. It is
    // declared before the loading thread, so the thread has ended by the time the pointer goes
    // away.
    struct Hook
    {
        explicit Hook(std::vector<int>* log) { LoadReferenceAtLoadingThreadAwake(log); }
        ~Hook() { LoadReferenceAtLoadingThreadAwake(nullptr); }
    };
    {
        Hook hook(&readOnLoadingThread);
        LoadingThread loading([&] { LoadWholeFile("a.assets"); });
        loading.Join();
    }
    // Reading 1 asks for 2, which asks for 3, which refers back to 1, already being read. A second
    // read by the whole-file load would add more IDs to this log.
    EXPECT_EQ(readOnLoadingThread, std::vector<int>(instanceIDs, instanceIDs + 3));
    Manager().IntegrateAllThreadedObjects();
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(Mapped(instanceIDs[i]), nullptr) << i;
        EXPECT_EQ(Mapped(instanceIDs[i])->m_Value, i + 1);
        EXPECT_EQ(Mapped(instanceIDs[i])->awakeModes, std::vector<int>{kDidLoadThreaded});
    }
}

// Objects read on demand while a batch runs are integrated where their reads began: right
// after the object that asked for them, before the batch's later entries, whether the batch
// had made their records ahead (forward within its run of entries) or not (later runs). The
// expected order comes from that rule, walked over the entries.
TEST_F(ThreadedLoadingTest, ObjectsReadOnDemandKeepTheirPlaceInTheIntegrationOrder)
{
    const int kCount = 80;
    // Odd values load their reference on demand; a few of those are odd again (chains).
    std::vector<int> referenced(kCount + 1, 0);
    // Of the odd values, 1, 5, 9 and so on refer three ahead, such as 1 to 4. The others refer 41
    // ahead, such as 3 to 44, or 30 back where that would pass 80. The last kind makes chains: 79
    // refers to 49, and 49 to 52.
    for (int value = 1; value <= kCount; value += 2)
        referenced[value] = value % 4 == 1 ? value + 3 : (value + 41 <= kCount ? value + 41 : value - 30);
    std::vector<TestAsset*> assets(kCount + 1, nullptr);
    for (int value = 1; value <= kCount; ++value)
        assets[value] = &NewAsset(value);
    SerializedFileWriter writer;
    for (int value = 1; value <= kCount; ++value)
    {
        if (referenced[value] != 0)
            assets[value]->m_Reference = assets[referenced[value]];
        writer.AddObject(*assets[value], value);
    }
    Write(writer, "a.assets");
    DeleteWriterObjects();

    SetLoadingThreadAwakeAction([](TestAsset& asset) {
        if (asset.m_Value % 2 == 1)
            GetPersistentManager().LoadObjectThreaded(asset.m_Reference.GetInstanceID());
    });

    struct Case
    {
        const char* name;
        bool wholeFile;
        bool reversed;
    };
    for (const Case& c : {Case{"whole file", true, false}, Case{"list", false, false}, Case{"reversed list", false, true}})
    {
        std::vector<int> entries;
        for (int value = 1; value <= kCount; ++value)
            entries.push_back(c.reversed ? kCount + 1 - value : value);
        std::vector<int> expected;
        std::vector<bool> read(kCount + 1, false);
        // Models the expected order as a depth-first walk that marks a value before following its
        // reference. In file order it gives 1, 4, 2, 3, 44, 5, 8, and the later entry 4 is
        // skipped. The reversed list starts with 80, 79, 49, 52, 78.
        std::function<void(int)> readValue = [&](int value) {
            if (read[value])
                return;
            read[value] = true;
            expected.push_back(value);
            if (value % 2 == 1)
                readValue(referenced[value]);
        };
        for (int value : entries)
            readValue(value);

        // Destroyed objects lose their IDs: each case numbers the file anew.
        std::vector<int> instanceIDs(kCount + 1, 0);
        for (int value = 1; value <= kCount; ++value)
            instanceIDs[value] = Manager().GetInstanceIDFromPathAndFileID("a.assets", value);
        AwakeLog().clear();
        LoadingThread loading([&] {
            if (c.wholeFile)
                LoadWholeFile("a.assets");
            else
            {
                std::vector<int> list;
                for (int value : entries)
                    list.push_back(instanceIDs[value]);
                LoadProgress progress;
                Manager().LoadObjectsThreaded(list.data(), kCount, progress);
            }
            // Allows integration and holds the loading thread until it is finished, so the main
            // thread has to keep integrating in the poll below or neither side would get on.
            Manager().WaitForIntegration();
        });
        ASSERT_TRUE(WaitUntil([&] {
            Manager().IntegrateThreadedObjects(1.0);
            return loading.IsDone();
        })) << c.name;
        loading.Join();
        std::vector<int> integrated;
        for (int instanceID : AwakeLog())
            integrated.push_back(Mapped(instanceID)->m_Value);
        EXPECT_EQ(integrated, expected) << c.name;
        for (int value = 1; value <= kCount; ++value)
            DestroyObjectByInstanceID(instanceIDs[value]);
    }
}

// While a batch runs, its entries not yet read have no record for anyone: asked for from the
// loading thread (a script reading a reference does that), they are read on demand.
TEST_F(ThreadedLoadingTest, EntriesNotYetReadByABatchAreNotLoading)
{
    WriteAssets("a.assets", {1, 2, 3});
    const int third = Manager().GetInstanceIDFromPathAndFileID("a.assets", 3);
    // These start with the opposite of the expected results, so the test also fails if the awake
    // action never runs.
    bool loading = true;
    bool available = false;
    Object* peeked = reinterpret_cast<Object*>(1);
    int excluded = 0;
    Object* readOnDemand = nullptr;
    SetLoadingThreadAwakeAction([&](TestAsset& asset) {
        if (asset.m_Value != 1)
            return;
        PersistentManager& manager = GetPersistentManager();
        loading = manager.IsThreadLoadedOrLoading(third);
        available = manager.IsObjectAvailable(third);
        peeked = manager.PeekThreadLoadedObject(third);
        excluded = third;
        manager.ExcludeLoadedObjects(&excluded, 1);
        // Comes last, because this read creates a record for the object and would change the
        // answers to the queries above.
        readOnDemand = manager.LoadObjectThreaded(third);
    });
    LoadingThread thread([&] { LoadWholeFile("a.assets"); });
    thread.Join();
    EXPECT_FALSE(loading);
    EXPECT_TRUE(available) << "stored in a file that opens";
    EXPECT_EQ(peeked, nullptr);
    EXPECT_EQ(excluded, third);
    ASSERT_NE(readOnDemand, nullptr);
    EXPECT_EQ(static_cast<TestAsset*>(readOnDemand)->m_Value, 3);
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(Mapped(third), readOnDemand) << "read once";
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("a.assets", 3), third);
}

// A batch started inside another batch's read (an object whose loading-thread awake preloads
// more) leaves the outer batch's on-demand set alone: an object the outer batch lists and that
// was read on demand meanwhile is not read again, even one that gave no object.
TEST_F(ThreadedLoadingTest, ANestedBatchKeepsTheOuterOnDemandSet)
{
    DynamicArray<UInt8> bytes = [&] {
        SerializedFileWriter writer;
        writer.AddObject(NewAsset(1), 1);
        writer.AddObject(NewAsset(2), 2);
        return Bytes(writer);
    }();
    // The second object's class has no factory: reading it gives nothing, with an error.
    const size_t second = FileLayout::kFirstEntry + FileLayout::kEntrySize;
    Patch<SInt32>(bytes, second + FileLayout::kEntryTypeID, kTestComponentClassID);
    Patch<UInt16>(bytes, second + FileLayout::kEntryClassID, kTestComponentClassID);
    WriteBytes(bytes, "a.assets");
    WriteAssets("b.assets", {1});
    const int first = Manager().GetInstanceIDFromPathAndFileID("a.assets", 1);
    const int unproducible = Manager().GetInstanceIDFromPathAndFileID("a.assets", 2);
    int other = Manager().GetInstanceIDFromPathAndFileID("b.assets", 1);
    SetLoadingThreadAwakeAction([&](TestAsset& asset) {
        // The nested batch below runs this action again for its own object, and the check keeps
        // that from starting yet another batch.
        if (asset.GetInstanceID() != first)
            return;
        PersistentManager& manager = GetPersistentManager();
        EXPECT_EQ(manager.LoadObjectThreaded(unproducible), nullptr);
        LoadProgress progress;
        manager.LoadObjectsThreaded(&other, 1, progress);
    });
    ConsoleCapture console;
    LoadingThread thread([&] {
        const int list[] = {first, unproducible};
        LoadProgress progress;
        Manager().LoadObjectsThreaded(list, 2, progress);
    });
    thread.Join();
    // The failed read leaves no object to show that it took place, so only the on-demand set can
    // keep the outer batch from trying again. A second message would mean that the nested batch
    // had cleared the set.
    EXPECT_EQ(console.Count("Could not produce class with ID 215"), 1) << console.All();
    Manager().IntegrateAllThreadedObjects();
    ASSERT_NE(Mapped(other), nullptr);
    EXPECT_EQ(Mapped(other)->m_Value, 1);
    EXPECT_NE(Mapped(first), nullptr);
}

TEST_F(ThreadedLoadingTest, BatchSkipsLoadedObjectsAndStepsTheProgress)
{
    WriteAssets("a.assets", {1, 2, 3, 4});
    int instanceIDs[4];
    for (int i = 0; i < 4; ++i)
        instanceIDs[i] = Manager().GetInstanceIDFromPathAndFileID("a.assets", i + 1);
    // Loads the second object on the main thread beforehand, so the batch has to skip it.
    ASSERT_NE(PPtr<TestAsset>::FromInstanceID(instanceIDs[1]).Get(), nullptr);  // already in the map

    float value = 0;
    LoadProgress progress;
    progress.progress = &value;
    progress.scale = 0.9f;
    progress.totalCount = 4;
    WatchProgressAtLoadingThreadAwake(&value);
    Manager().LoadObjectsThreaded(instanceIDs, 4, progress);
    WatchProgressAtLoadingThreadAwake(nullptr);

    EXPECT_FLOAT_EQ(value, 0.9f);
    EXPECT_EQ(Manager().PeekThreadLoadedObject(instanceIDs[1]), nullptr);
    // One step is 0.9 / 4 = 0.225. The skipped second object counts as a step too, so the third
    // sees 0.45 and the fourth 0.675. The -1 belongs to the skipped object and is never compared.
    const float expectedBefore[] = {0.0f, -1.0f, 0.45f, 0.675f};
    for (int i : {0, 2, 3})
    {
        TestAsset* asset = static_cast<TestAsset*>(Manager().PeekThreadLoadedObject(instanceIDs[i]));
        ASSERT_NE(asset, nullptr) << i;
        EXPECT_TRUE(asset->awokeOnLoadingThread);
        EXPECT_FLOAT_EQ(asset->progressAtLoadingThreadAwake, expectedBefore[i]) << i;
        EXPECT_EQ(Mapped(instanceIDs[i]), nullptr) << "not integrated yet";
    }
    Manager().IntegrateAllThreadedObjects();
    EXPECT_FALSE(Manager().HasThreadLoadedObjects());
    EXPECT_NE(Mapped(instanceIDs[3]), nullptr);
}

TEST_F(ThreadedLoadingTest, ReadingAFinishedObjectIntegratesIt)
{
    WriteAssets("a.assets", {1});
    const int instanceID = Manager().GetInstanceIDFromPathAndFileID("a.assets", 1);
    LoadingThread loading([&] { Manager().LoadObjectThreaded(instanceID); });
    loading.Join();
    ASSERT_TRUE(Manager().IsThreadLoadedOrLoading(instanceID));
    EXPECT_TRUE(Manager().IsObjectAvailable(instanceID));
    EXPECT_EQ(Mapped(instanceID), nullptr);

    // There is no integration call in this test: dereferencing the pointer picks up the finished
    // record. The awake mode below shows that the object was not read again in the ordinary way.
    TestAsset* asset = PPtr<TestAsset>::FromInstanceID(instanceID);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(Mapped(instanceID), asset);
    EXPECT_EQ(asset->awakeModes, std::vector<int>{kDidLoadThreaded});
    EXPECT_FALSE(Manager().HasThreadLoadedObjects());
}

TEST_F(ThreadedLoadingTest, IntegrationWaitsUntilTheLoadingThreadAllowsIt)
{
    WriteAssets("a.assets", {1, 2, 3});
    std::atomic<bool> loaded{false};
    std::atomic<bool> allowIntegration{false};
    LoadingThread loading([&] {
        LoadWholeFile("a.assets");
        loaded.store(true);
        WaitUntil([&] { return allowIntegration.load(); });
        Manager().WaitForIntegration();
    });
    ASSERT_TRUE(WaitUntil([&] { return loaded.load(); }));
    // The budget of a full second leaves the missing permission as the only reason for nothing to
    // be integrated.
    Manager().IntegrateThreadedObjects(1.0);
    EXPECT_TRUE(AwakeLog().empty()) << "integration is not allowed yet";

    allowIntegration.store(true);
    int productiveCalls = 0;
    ASSERT_TRUE(WaitUntil([&] {
        const size_t before = AwakeLog().size();
        // Calls made before the loading thread reaches WaitForIntegration integrate nothing, so
        // only those that lengthen the log are counted.
        Manager().IntegrateThreadedObjects(0.0);
        productiveCalls += AwakeLog().size() > before ? 1 : 0;
        return AwakeLog().size() == 3;
    }));
    EXPECT_GE(productiveCalls, 2) << "a budget of 0 integrates one object per call";
    loading.Join();
    for (int instanceID : AwakeLog())
        EXPECT_EQ(Mapped(instanceID)->awakeModes, std::vector<int>{kDidLoadThreaded});
}

// The clock is read less often while objects integrate quickly; slow ones still stop the frame
// as soon as the budget is spent.
TEST_F(ThreadedLoadingTest, SlowObjectsStopTheFrameAtTheBudget)
{
    WriteAssets("a.assets", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    std::atomic<bool> loaded{false};
    LoadingThread loading([&] {
        LoadWholeFile("a.assets");
        loaded.store(true);
        Manager().WaitForIntegration();
    });
    ASSERT_TRUE(WaitUntil([&] { return loaded.load(); }));
    SleepAtAwake(0.001);
    // Stops at the first call that integrates anything, so the log holds the work of a single
    // frame. With twelve objects waiting, a frame that ignored its budget would go well past five.
    ASSERT_TRUE(WaitUntil([&] {
        Manager().IntegrateThreadedObjects(0.0045);
        return !AwakeLog().empty();
    }));
    // Each awake takes at least 1 ms: the fifth passes 4.5 ms.
    EXPECT_LE(AwakeLog().size(), 5u);
    // The remaining objects still have to be integrated, or the loading thread would not return
    // from WaitForIntegration.
    SleepAtAwake(0);
    ASSERT_TRUE(WaitUntil([&] {
        Manager().IntegrateThreadedObjects(1.0);
        return AwakeLog().size() == 12;
    }));
    loading.Join();
}

TEST_F(ThreadedLoadingTest, LoadingThreadReadsWhileTheMainThreadIntegratesEachFrame)
{
    const int kCount = 200;
    WriteChain("level.assets", kCount);
    WriteAssets("other.assets", {1});
    const int otherID = Manager().GetInstanceIDFromPathAndFileID("other.assets", 1);

    LoadingThread loading([&] {
        LoadWholeFile("level.assets");
        Manager().WaitForIntegration();
    });
    bool readOtherFile = false;
    ASSERT_TRUE(WaitUntil([&] {
        Manager().IntegrateThreadedObjects(0.002);  // one frame's budget
        if (!readOtherFile)
            readOtherFile = PPtr<TestAsset>::FromInstanceID(otherID).Get() != nullptr;  // waits for the main mutex
        return loading.IsDone();
    }));
    loading.Join();
    EXPECT_TRUE(readOtherFile);
    EXPECT_FALSE(Manager().HasThreadLoadedObjects());

    for (SInt32 i = 1; i <= kCount; ++i)
    {
        TestAsset* asset = Mapped(Manager().GetInstanceIDFromPathAndFileID("level.assets", i));
        ASSERT_NE(asset, nullptr) << i;
        EXPECT_EQ(asset->m_Value, i);
        EXPECT_TRUE(asset->awokeOnLoadingThread);
        EXPECT_EQ(asset->awakeModes, std::vector<int>{kDidLoadThreaded});
        // The identifiers count from 1, so the modulo comes before the addition: 1 refers to 2,
        // and 200 refers back to 1.
        EXPECT_EQ(asset->m_Reference.GetInstanceID(), Manager().GetInstanceIDFromPathAndFileID("level.assets", i % kCount + 1));
    }
}

TEST_F(ThreadedLoadingTest, UnfinishedRecordsAreNeitherActivatedNorIntegrated)
{
    const int instanceID = 700002;
    // A record made by hand, without an object and not completed, stands for a read that is still
    // under way. It already makes the ID available, but it must not be activated.
    ThreadLoadedObject* record = Manager().AddThreadLoadedRecord(instanceID);
    ASSERT_NE(record, nullptr);
    ConsoleCapture console;
    EXPECT_EQ(Manager().ActivateThreadLoadedObject(instanceID), nullptr);
    EXPECT_TRUE(console.Contains("Internal thread activation error. Activating object that has not been fully thread loaded."));
    EXPECT_TRUE(Manager().IsObjectAvailable(instanceID));

    // Integration has to be allowed before it can reach the record and stall on it.
    LoadingThread waiting([&] { Manager().WaitForIntegration(); });
    ASSERT_TRUE(WaitUntil([&] {
        Manager().IntegrateThreadedObjects(0.0);
        return console.Contains("Stalling Integration because ThreadAwake for object is not completed");
    }));
    EXPECT_TRUE(Manager().HasThreadLoadedObjects());
    // Completes the record while the other thread still waits. The next integration removes it, so
    // the pointer is not used after this line.
    record->completed.store(true, std::memory_order_release);
    ASSERT_TRUE(WaitUntil([&] {
        Manager().IntegrateThreadedObjects(0.0);
        return !Manager().HasThreadLoadedObjects();
    }));
    waiting.Join();
}

TEST_F(ThreadedLoadingTest, OtherThreadsReadUnmappedObjectsThemselves)
{
    WriteAssets("a.assets", {1});
    const int instanceID = Manager().GetInstanceIDFromPathAndFileID("a.assets", 1);
    Object* readThere = nullptr;
    LoadingThread worker([&] { readThere = InstanceIDToObjectThreadSafe(instanceID); });
    worker.Join();
    ASSERT_NE(readThere, nullptr);
    EXPECT_TRUE(static_cast<TestAsset*>(readThere)->awokeOnLoadingThread);
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(Mapped(instanceID), readThere);

    LoadProgress progress;
    EXPECT_TRUE(Manager().LoadFileCompletelyThreaded("missing.assets", nullptr, nullptr, -1, false, progress));
    EXPECT_EQ(progress.totalCount, 0.0f);
}

// The objects of a threaded load share chunks of storage; destroying them one by one, in any
// order, still gives every byte back.
TEST_F(ThreadedLoadingTest, ObjectsOfAThreadedLoadGiveTheirMemoryBackWhenDestroyed)
{
    const int kCount = 300;
    WriteChain("level.assets", kCount);
    MemoryManager& memory = GetMemoryManager();
    // Taken after WriteChain has deleted its own objects, so the difference comes from the loaded
    // ones alone.
    const size_t before = memory.GetAllocatedMemoryForLabel(kMemBaseObject);
    LoadingThread loading([&] { LoadWholeFile("level.assets"); });
    loading.Join();
    Manager().IntegrateAllThreadedObjects();
    EXPECT_GT(memory.GetAllocatedMemoryForLabel(kMemBaseObject), before);

    std::vector<int> instanceIDs;
    for (SInt32 i = 1; i <= kCount; ++i)
        instanceIDs.push_back(Manager().GetInstanceIDFromPathAndFileID("level.assets", i));
    for (size_t i = 0; i < instanceIDs.size(); ++i)
    {
        TestAsset* asset = Mapped(instanceIDs[i]);
        ASSERT_NE(asset, nullptr) << i;
        EXPECT_EQ(asset->m_Value, static_cast<SInt32>(i + 1));
        EXPECT_EQ(asset->m_Reference.GetInstanceID(), instanceIDs[(i + 1) % kCount]);
    }
    // Odd identifiers first, then the even ones from the back.
    for (size_t i = 0; i < instanceIDs.size(); i += 2)
        DestroyObjectByInstanceID(instanceIDs[i]);
    EXPECT_GT(memory.GetAllocatedMemoryForLabel(kMemBaseObject), before);
    // Runs over the indices 299, 297 and so on down to 1, which are the identifiers 300 to 2. Then
    // 1 - 2 wraps to a huge size_t and the comparison with the size ends the loop. The start is
    // odd because the count is even; an odd count would begin on objects already destroyed.
    for (size_t i = instanceIDs.size() - 1; i < instanceIDs.size(); i -= 2)
        DestroyObjectByInstanceID(instanceIDs[i]);
    for (int instanceID : instanceIDs)
        EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
    EXPECT_EQ(memory.GetAllocatedMemoryForLabel(kMemBaseObject), before);
}

// A table that holds an identifier twice gives one object for it: the second entry is not read
// into another object that would take the first one's place and be lost.
TEST_F(ThreadedLoadingTest, AnIdentifierListedTwiceIsReadOnce)
{
    SerializedFileWriter writer;
    writer.AddObject(NewAsset(10), 1);
    writer.AddObject(NewAsset(20), 2);
    writer.AddObject(NewAsset(30), 3);
    DynamicArray<UInt8> bytes = Bytes(writer);
    DeleteWriterObjects();
    // Turns the identifiers 1, 2, 3 into 1, 1, 3, so the asset valued 20 lies behind a repeated
    // identifier and must not be read.
    Patch<SInt32>(bytes, FileLayout::kFirstEntry + FileLayout::kEntrySize + FileLayout::kEntryLocalIdentifier, 1);
    WriteBytes(bytes, "twice.assets");

    MemoryManager& memory = GetMemoryManager();
    const size_t before = memory.GetAllocatedMemoryForLabel(kMemBaseObject);
    AwakeLog().clear();
    LoadingThread loading([&] { LoadWholeFile("twice.assets"); });
    loading.Join();
    Manager().IntegrateAllThreadedObjects();

    const int first = Manager().GetInstanceIDFromPathAndFileID("twice.assets", 1);
    const int third = Manager().GetInstanceIDFromPathAndFileID("twice.assets", 3);
    ASSERT_NE(Mapped(first), nullptr);
    EXPECT_EQ(Mapped(first)->m_Value, 10);
    ASSERT_NE(Mapped(third), nullptr);
    EXPECT_EQ(Mapped(third)->m_Value, 30);
    // Two awakes for three entries: the repeated entry adds neither an object nor a second awake
    // of the first.
    EXPECT_EQ(AwakeLog(), (std::vector<int>{first, third}));
    DestroyObjectByInstanceID(first);
    DestroyObjectByInstanceID(third);
    EXPECT_EQ(memory.GetAllocatedMemoryForLabel(kMemBaseObject), before) << "no object was lost";

    // The same for a preload list that names an ID twice.
    WriteAssets("list.assets", {1});
    const int listed = Manager().GetInstanceIDFromPathAndFileID("list.assets", 1);
    const size_t beforeList = memory.GetAllocatedMemoryForLabel(kMemBaseObject);
    const int twice[] = {listed, listed};
    LoadProgress progress;
    progress.totalCount = 2;
    LoadingThread list([&] { Manager().LoadObjectsThreaded(twice, 2, progress); });
    list.Join();
    // The repeated ID is skipped but still counts as a step, so the progress reaches its total.
    EXPECT_EQ(progress.doneCount, 2.0f);
    Manager().IntegrateAllThreadedObjects();
    ASSERT_NE(Mapped(listed), nullptr);
    DestroyObjectByInstanceID(listed);
    EXPECT_EQ(memory.GetAllocatedMemoryForLabel(kMemBaseObject), beforeList);
}
