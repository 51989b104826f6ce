/*
 * Writes small serialized files into a temporary data folder and reads them back through
 * PersistentManager, checking path names, instance IDs, loading on demand, references, streams and
 * deletion. A typical test writes its assets, asks GetInstanceIDFromPathAndFileID for an ID and
 * resolves that ID with AssetOf, which is the step that reads the object. Asking for an ID opens
 * no file, so what counts as loaded depends on which IDs were resolved earlier in the test. The
 * fixture gives each test a fresh manager and folder, which is why exact ID values can be
 * expected.
 */
#include <set>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/SerializedFile/SerializedFileTestSupport.h"

namespace
{
// Converting the PPtr to a pointer reads the object from its file if it is not in memory yet. The
// result is null when the object cannot be loaded, so callers check it before use.
TestAsset* AssetOf(int instanceID)
{
    return PPtr<TestAsset>::FromInstanceID(instanceID);
}

// Linux lists one entry per open descriptor in this folder. The listing may add entries of its
// own, so only the difference between two calls means something, not a single count.
int OpenFileDescriptorCount()
{
    std::set<std::string> entries;
    ListDirectory("/proc/self/fd", entries);
    return static_cast<int>(entries.size());
}
}

TEST_F(PersistentManagerTest, PathNamesMatchIgnoringCaseAndKeepTheirFirstSpelling)
{
    const int index = Manager().InsertPathName("Assets/Level One.assets", true);
    // With create set to false an existing name is still found. Only an unknown name gives -1.
    EXPECT_EQ(Manager().InsertPathName("assets/LEVEL ONE.ASSETS", false), index);
    EXPECT_EQ(Manager().PathIDToPathName(index), "Assets/Level One.assets");
    EXPECT_EQ(Manager().InsertPathName("never/inserted", false), -1);
    EXPECT_EQ(Manager().InsertPathName("next.assets", true), index + 1) << "a lookup without create makes no index";
}

TEST_F(PersistentManagerTest, PersistentIDsCountUpByTwoWithoutOpeningFiles)
{
    WriteAssets("a.assets", {1, 7});
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("a.assets", 1), 2);
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("a.assets", 7), 4);
    // This file was never written, yet its object gets the next ID, 6, after 2 and 4. An ID stands
    // for a path and a local identifier, whether or not anything is stored there.
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("b.assets", 1), 6);
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("A.assets", 1), 2);
    EXPECT_FALSE(Manager().IsStreamLoaded("a.assets"));
    Manager().ReserveInstanceIDRange();
    // Counting on by two would give 8 here. The reservation moves the counter, so the next new ID
    // is 10002, while IDs handed out earlier stay as they are.
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("b.assets", 2), 10002);
}

TEST_F(PersistentManagerTest, ObjectsLoadOnDemandThroughReferencesAcrossFiles)
{
    TestAsset& first = NewAsset(10);
    TestAsset& second = NewAsset(20);
    TestAsset& texture = NewAsset(50, "texture");
    first.m_Reference = &second;
    second.m_Reference = &texture;
    SerializedFileWriter level;
    level.AddObject(first, 1);
    level.AddObject(second, 2);
    // Declares where the texture will be stored, so that the reference from the second asset is
    // written as object 5 of the other file. An undeclared target would be written as null.
    level.AddExternalObject(texture.GetInstanceID(), "shared/textures.assets", 5);
    Write(level, "level.assets");
    SerializedFileWriter shared;
    shared.AddObject(texture, 5);
    Write(shared, "shared/textures.assets");
    // With the sources gone, whatever the test finds from here on must have come from the files.
    DeleteWriterObjects();

    const int firstID = Manager().GetInstanceIDFromPathAndFileID("level.assets", 1);
    TestAsset* loaded = AssetOf(firstID);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Value, 10);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(loaded->awakeModes, std::vector<int>{kDidLoadFromDisk});
    EXPECT_FALSE(Manager().IsStreamLoaded("shared/textures.assets")) << "only what is resolved is read";

    // Get resolves the reference and so triggers the read. The second asset comes from the file
    // already open, and the texture below is what opens the shared file.
    TestAsset* loadedSecond = static_cast<TestAsset*>(loaded->m_Reference.Get());
    ASSERT_NE(loadedSecond, nullptr);
    EXPECT_EQ(loadedSecond->m_Value, 20);
    TestAsset* loadedTexture = static_cast<TestAsset*>(loadedSecond->m_Reference.Get());
    ASSERT_NE(loadedTexture, nullptr);
    EXPECT_EQ(loadedTexture->m_Text, "texture");
    // The path differs from the stored one in case only and must lead to the same ID, otherwise
    // one stored object could be loaded twice.
    EXPECT_EQ(loadedTexture->GetInstanceID(), Manager().GetInstanceIDFromPathAndFileID("Shared/Textures.assets", 5));
    // Each object is awakened when it is resolved, so the log follows the chain of Get calls and
    // holds no entry for the deleted sources.
    EXPECT_EQ(AwakeLog(), (std::vector<int>{firstID, loadedSecond->GetInstanceID(), loadedTexture->GetInstanceID()}));
    EXPECT_EQ(AssetOf(firstID), loaded) << "read once";
}

TEST_F(PersistentManagerTest, ReferenceThroughAnUnknownExternalIndexIsNull)
{
    TestAsset& asset = NewAsset(1);
    asset.m_Reference = &asset;
    SerializedFileWriter writer;
    writer.AddObject(asset, 1);
    writer.AddExternalFile("x.assets");
    writer.AddExternalFile("y.assets");
    DynamicArray<UInt8> bytes = Bytes(writer);
    // The reference is the last 8 bytes of the object: make its file index 3.
    UInt32 byteStart = 0, byteSize = 0;
    // The entry fields are copied in the host's byte order, whereas the data offset in the header
    // is stored with its highest byte first and has to be put together by hand: bytes 00 00 10 00
    // give 4096.
    std::memcpy(&byteStart, bytes.data() + FileLayout::kFirstEntry + FileLayout::kEntryByteStart, 4);
    std::memcpy(&byteSize, bytes.data() + FileLayout::kFirstEntry + FileLayout::kEntryByteSize, 4);
    const UInt32 dataOffset = (UInt32(bytes[12]) << 24) | (UInt32(bytes[13]) << 16) | (UInt32(bytes[14]) << 8) | bytes[15];
    // The object's start counts from the data offset. With offset 4096, start 0 and size 40, the
    // patch lands at 4128, where the 4-byte file index precedes the 4-byte local identifier. The
    // file declares two external files, so index 3 lies past them.
    Patch<SInt32>(bytes, dataOffset + byteStart + byteSize - 8, 3);
    WriteBytes(bytes, "a.assets");

    TestAsset* loaded = AssetOf(Manager().GetInstanceIDFromPathAndFileID("a.assets", 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Reference.GetInstanceID(), 0);
}

TEST_F(PersistentManagerTest, ExternalReferencesStayInsideTheDataFolder)
{
    struct Case
    {
        const char* referencedName;  // as stored in the referring file
        std::string filePath;        // where that name would lead
        bool resolves;
    };
    const Case cases[] = {
        {"sub/inside.assets", DataPath("sub/inside.assets"), true},
        {"../outside.assets", JoinPath(m_RootFolder, "outside.assets"), false},
        {"sub/../../outside2.assets", JoinPath(m_RootFolder, "outside2.assets"), false},
        {nullptr, DataPath("absolute.assets"), false},  // the absolute path itself
    };
    SerializedFileWriter level;
    SInt32 localIdentifier = 0;
    for (const Case& c : cases)
    {
        TestAsset& target = NewAsset(0, "target");
        SerializedFileWriter targetFile;
        targetFile.AddObject(target, 1);
        CreateDirectoryRecursive(RemoveLastPathComponent(c.filePath));
        // The targets outside the folder are really written and could be read, so a null reference
        // later shows that the path was refused and not that the file was missing.
        ASSERT_TRUE(targetFile.WriteToFile(c.filePath));
        TestAsset& referrer = NewAsset(0);
        referrer.m_Reference = &target;
        // Case n is stored under local identifier n, starting at 1. The loop that reads the cases
        // back restarts the counter and relies on the same order.
        level.AddObject(referrer, ++localIdentifier);
        level.AddExternalObject(target.GetInstanceID(), c.referencedName != nullptr ? c.referencedName : c.filePath, 1);
    }
    Write(level, "level.assets");
    DeleteWriterObjects();

    // The capture has to start before the first reference is resolved, because the refusals are
    // reported while the files are being looked up.
    ConsoleCapture console;
    localIdentifier = 0;
    for (const Case& c : cases)
    {
        TestAsset* referrer = AssetOf(Manager().GetInstanceIDFromPathAndFileID("level.assets", ++localIdentifier));
        ASSERT_NE(referrer, nullptr);
        TestAsset* target = static_cast<TestAsset*>(referrer->m_Reference.Get());
        EXPECT_EQ(target != nullptr && target->m_Text == "target", c.resolves) << c.filePath;
        EXPECT_EQ(referrer->m_Reference.IsNull(), !c.resolves) << c.filePath;
    }
    // Three of the four cases are refused. Each is reported once, although both Get and IsNull
    // look at the reference.
    EXPECT_EQ(console.Count("which is outside the data folder"), 3) << console.All();
}

TEST_F(PersistentManagerTest, UnloadingUnusedFilesKeepsExplicitAndMemoryStreams)
{
    WriteAssets("lazy.assets", {1, 2});
    WriteAssets("explicit.assets", {1});
    SerializedFileWriter memoryWriter;
    memoryWriter.AddObject(NewAsset(1), 1);
    const DynamicArray<UInt8> memoryBytes = Bytes(memoryWriter);
    MemoryBlocks blocks(memoryBytes);

    const int lazyID = Manager().GetInstanceIDFromPathAndFileID("lazy.assets", 1);
    // Only the ID is taken here and the object stays unread, so that it can be resolved after its
    // file has been unloaded.
    const int notYetReadID = Manager().GetInstanceIDFromPathAndFileID("lazy.assets", 2);
    // Resolving the ID opens lazy.assets as a side effect. The two files below are opened by
    // explicit calls, and that is the difference UnloadNonDirtyStreams goes by.
    ASSERT_NE(AssetOf(lazyID), nullptr);
    ASSERT_TRUE(Manager().LoadExternalStream("explicit.assets", DataPath("explicit.assets")));
    ASSERT_TRUE(Manager().LoadMemoryStream("memory.assets", blocks.Blocks(), 0, memoryBytes.size()));
    EXPECT_TRUE(Manager().IsExplicitlyLoadedStream("explicit.assets"));

    ConsoleCapture console;
    Manager().UnloadNonDirtyStreams();
    // Three files are loaded at this point: the lazy one is dropped, the explicit one and the
    // memory one remain.
    EXPECT_TRUE(console.Contains("Unloading 1 Unused Serialized files (Serialized files now loaded: 2 / Dirty serialized files: 0)\n"))
        << console.All();
    EXPECT_FALSE(Manager().IsStreamLoaded("lazy.assets"));
    EXPECT_TRUE(Manager().IsStreamLoaded("explicit.assets"));
    EXPECT_TRUE(Manager().IsStreamLoaded("memory.assets"));

    // The ID is still valid after the unload, and resolving it opens the file again. The value is
    // 2 because WriteAssets stores each identifier as the value.
    TestAsset* reread = AssetOf(notYetReadID);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetInstanceID(), notYetReadID);
    EXPECT_EQ(reread->m_Value, 2);
    EXPECT_TRUE(Manager().IsStreamLoaded("lazy.assets"));

    // An explicitly loaded stream goes away when it is named, and its explicit mark goes with it.
    Manager().UnloadStream("explicit.assets");
    EXPECT_FALSE(Manager().IsStreamLoaded("explicit.assets"));
    EXPECT_FALSE(Manager().IsExplicitlyLoadedStream("explicit.assets"));
}

TEST_F(PersistentManagerTest, LoadingAStreamTwiceReplacesTheFirst)
{
    WriteAssets("a.assets", {1});
    // Taken before the first load, so it serves as the base for both checks: one more descriptor
    // after two loads, none left after the unload.
    const int before = OpenFileDescriptorCount();
    ConsoleCapture console;
    ASSERT_TRUE(Manager().LoadExternalStream("a.assets", DataPath("a.assets")));
    ASSERT_TRUE(Manager().LoadExternalStream("a.assets", DataPath("a.assets")));
    EXPECT_EQ(console.Count("Tryng to load a stream which is already loaded."), 1);
    EXPECT_EQ(OpenFileDescriptorCount(), before + 1) << "the first file's reader is released";
    Manager().UnloadStream("a.assets");
    EXPECT_EQ(OpenFileDescriptorCount(), before);
}

TEST_F(PersistentManagerTest, DeletingAnObjectMarksItDestroyedInItsFile)
{
    WriteAssets("a.assets", {1, 2});
    const int deletedID = Manager().GetInstanceIDFromPathAndFileID("a.assets", 1);
    Object* deleted = AssetOf(deletedID);
    ASSERT_NE(deleted, nullptr);
    EXPECT_TRUE(Object::InstanceIDExists(deletedID));
    // Deleting a persistent object also marks its entry in the loaded file as destroyed and
    // releases its ID. The same path and identifier then get a new ID that resolves to nothing,
    // and the class lookup gives -1.
    DeleteObject(deleted);
    const int againID = Manager().GetInstanceIDFromPathAndFileID("a.assets", 1);
    EXPECT_NE(againID, deletedID) << "the identifiers were released";
    EXPECT_EQ(AssetOf(againID), nullptr);
    EXPECT_FALSE(Object::InstanceIDExists(againID));
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("a.assets", 1), -1);

    const int destroyedID = Manager().GetInstanceIDFromPathAndFileID("a.assets", 2);
    ASSERT_NE(AssetOf(destroyedID), nullptr);
    // In contrast to DeleteObject above, this removes just the object in memory. The entry in the
    // file stays usable, so the next lookup reads a new copy.
    DestroyObjectByInstanceID(destroyedID);
    EXPECT_EQ(Object::IDToPointer(destroyedID), nullptr);
    TestAsset* fresh = AssetOf(Manager().GetInstanceIDFromPathAndFileID("a.assets", 2));
    ASSERT_NE(fresh, nullptr) << "the file keeps its copy";
    EXPECT_EQ(fresh->m_Value, 2);
}

TEST_F(PersistentManagerTest, ObjectAvailability)
{
    WriteAssets("a.assets", {1});
    DynamicArray<UInt8> abstractFile = [&] {
        SerializedFileWriter writer;
        writer.AddObject(NewAsset(1), 1);
        return Bytes(writer);
    }();
    const int kTextureClassID = 27;  // abstract
    // The class is stored twice in an entry, as a 32-bit type ID and a 16-bit class ID. Both are
    // changed so that they agree. The second patch must be two bytes wide, since the destroyed
    // field follows at offset 18.
    Patch<SInt32>(abstractFile, FileLayout::kFirstEntry + FileLayout::kEntryTypeID, kTextureClassID);
    Patch<UInt16>(abstractFile, FileLayout::kFirstEntry + FileLayout::kEntryClassID, kTextureClassID);
    WriteBytes(abstractFile, "abstract.assets");

    struct Case
    {
        const char* path;
        SInt32 localIdentifier;
        bool available;
    };
    const Case cases[] = {
        {"a.assets", 1, true}, {"a.assets", 99, false}, {"missing.assets", 1, false}, {"abstract.assets", 1, false},
    };
    for (const Case& c : cases)
    {
        // An ID is handed out in all four cases, even for the missing file, so having an ID says
        // nothing about whether the object can be loaded.
        const int instanceID = Manager().GetInstanceIDFromPathAndFileID(c.path, c.localIdentifier);
        EXPECT_EQ(Manager().IsObjectAvailable(instanceID), c.available) << c.path << " " << c.localIdentifier;
        EXPECT_EQ(Object::InstanceIDExists(instanceID), c.available) << c.path << " " << c.localIdentifier;
    }
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("a.assets", 1), TestAsset::kClassID);
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("missing.assets", 1), -1);
}

TEST_F(PersistentManagerTest, ReloadFromDiskRestoresTheStoredData)
{
    WriteAssets("a.assets", {4});
    TestAsset* asset = AssetOf(Manager().GetInstanceIDFromPathAndFileID("a.assets", 4));
    ASSERT_NE(asset, nullptr);
    asset->m_Value = 99;
    EXPECT_TRUE(Manager().ReloadFromDisk(asset));
    EXPECT_EQ(asset->m_Value, 4);
    // The reload fills the same object again instead of making a new one, so its list holds one
    // entry for the first load and one for the reload.
    EXPECT_EQ(asset->awakeModes, (std::vector<int>{kDidLoadFromDisk, kDidLoadFromDisk}));

    ConsoleCapture console;
    EXPECT_FALSE(Manager().ReloadFromDisk(&NewAsset(5)));
    EXPECT_TRUE(console.Contains("Trying to reload asset from disk that is not stored on disk"));
    // The stream is unloaded before the file is deleted, so the reload has to open the file again
    // and finds it gone.
    Manager().UnloadNonDirtyStreams();
    DeleteRecursive(DataPath("a.assets"));
    EXPECT_FALSE(Manager().ReloadFromDisk(asset));
    EXPECT_TRUE(console.Contains("Trying to reload asset but can't find object on disk"));
}

TEST_F(PersistentManagerTest, ForgettingAFileKeepsItsLoadedObjects)
{
    WriteAssets("a.assets", {1, 2, 3});
    const int first = Manager().GetInstanceIDFromPathAndFileID("a.assets", 1);
    const int second = Manager().GetInstanceIDFromPathAndFileID("a.assets", 2);
    const int third = Manager().GetInstanceIDFromPathAndFileID("a.assets", 3);
    ASSERT_NE(AssetOf(first), nullptr);
    // The second object is never resolved: it has an ID but is not in memory, so the set of loaded
    // objects must leave it out.
    ASSERT_NE(AssetOf(third), nullptr);
    std::set<int> loaded;
    Manager().CollectLoadedObjectsOfPath("a.assets", loaded);
    EXPECT_EQ(loaded, (std::set<int>{first, third}));

    EXPECT_TRUE(Manager().ForgetFileIdentifiers("a.assets"));
    EXPECT_FALSE(Manager().ForgetFileIdentifiers("unknown.assets"));
    EXPECT_NE(Object::IDToPointer(first), nullptr);
    const int renewed = Manager().GetInstanceIDFromPathAndFileID("a.assets", 2);
    EXPECT_NE(renewed, second);
    // A fresh manager gave out 2, 4 and 6, so the renewed ID must be above 6. Forgotten IDs are
    // not handed out again here, and objects still in memory keep theirs.
    EXPECT_GT(renewed, third);
}

TEST_F(PersistentManagerTest, WriterWritesUndeclaredReferencesAsNull)
{
    TestAsset& stranger = NewAsset(0);
    TestAsset& asset = NewAsset(1);
    asset.m_Reference = &stranger;
    SerializedFileWriter writer;
    writer.AddObject(asset, 1);
    // The refused call leaves the stranger out of the file. The reference to it therefore has no
    // target when the file is written, and that is when the message appears.
    EXPECT_FALSE(writer.AddObject(stranger, 1)) << "the identifier is taken";
    ConsoleCapture console;
    Write(writer, "a.assets");
    EXPECT_TRUE(console.Contains("is neither in the serialized file being written nor declared in another file"));
    TestAsset* loaded = AssetOf(Manager().GetInstanceIDFromPathAndFileID("a.assets", 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_Reference.IsNull());
}
