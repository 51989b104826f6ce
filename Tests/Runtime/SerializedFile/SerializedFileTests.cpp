/*
 * Builds small serialized files in memory, patches chosen fields of their bytes, and checks what
 * the reader accepts, prints and returns. The usual path is that a writer gives bytes, Open stores
 * them on disk and has a new SerializedFile parse them, and Read or the table queries examine the
 * result. The last two tests go through the persistent manager instead, which opens a stream by
 * name and loads objects by instance ID.
 */
#include <memory>

#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Runtime/SerializedFile/SerializedFileTestSupport.h"

namespace
{
// Keeps the file under test in m_File, so a test can query it after Open returns. Open has to run
// first, because Read and the direct table queries dereference m_File.
class SerializedFileTest : public PersistentManagerTest
{
protected:
    // Assets with the given local identifiers, each valued 7 with the text "seven".
    DynamicArray<UInt8> AssetFile(const std::vector<SInt32>& localIdentifiers, const SerializedFileWriter::Settings& settings = {})
    {
        SerializedFileWriter writer(settings);
        for (SInt32 localIdentifier : localIdentifiers)
            writer.AddObject(NewAsset(7, "seven"), localIdentifier);
        writer.AddExternalFile("shared/other.assets");
        return Bytes(writer);
    }
    // Returns what InitializeRead returns and leaves m_File set either way, so a test can check
    // that a rejected file holds no objects.
    bool Open(const DynamicArray<UInt8>& bytes, int options = 0)
    {
        WriteBytes(bytes, "file.assets");
        // A new reader per call keeps the table of an earlier file out of the next one, which
        // matters to tests that open several files.
        m_File = std::make_unique<SerializedFile>();
        return m_File->InitializeRead(DataPath("file.assets"), nullptr, 7168, 2, options, 0);
    }
    // Reads a new object of the file under a fresh instance ID.
    Object* Read(SInt32 localIdentifier)
    {
        // A null object asks ReadObject to create one, and it stays null when nothing could be
        // read. The destroyed-entry test passes an existing object instead.
        Object* object = nullptr;
        m_NextInstanceID += 2;
        m_File->ReadObject(localIdentifier, m_NextInstanceID, kCreateObjectDefault, true, nullptr, nullptr, object);
        return object;
    }
    // Puts four bytes together with the highest first, so 00 00 01 02 gives 258. The casts come
    // before the shifts, since a byte would otherwise be promoted to signed int and a top byte of
    // 0x80 or more would shift into the sign bit.
    static UInt32 HeaderWord(const DynamicArray<UInt8>& bytes, size_t offset)
    {
        return (UInt32(bytes[offset]) << 24) | (UInt32(bytes[offset + 1]) << 16) | (UInt32(bytes[offset + 2]) << 8) | bytes[offset + 3];
    }

    std::unique_ptr<SerializedFile> m_File;
    int m_NextInstanceID = 500000;
};

const char* const kCorrupted = "because it is corrupted";
}

TEST_F(SerializedFileTest, BrokenHeadersAreRejected)
{
    struct Case
    {
        const char* name;
        void (*mutate)(DynamicArray<UInt8>& bytes);
        const char* message;  // null: rejected without a message
    };
    // A metadata size of 0xFFFFFFFF is refused silently, while 0xFFFFFFF0 gets as far as the
    // corruption message. The latter plus the 20-byte header would wrap to 4 in 32 bits and look
    // as if it fitted into the file.
    const Case cases[] = {
        {"19 bytes", [](DynamicArray<UInt8>& b) { b.resize(19); }, nullptr},
        {"20 bytes of version 1", [](DynamicArray<UInt8>& b) { b.resize(20); PatchBigEndian32(b, FileLayout::kVersion, 1); }, nullptr},
        {"version 10", [](DynamicArray<UInt8>& b) { PatchBigEndian32(b, FileLayout::kVersion, 10); }, nullptr},
        {"metadata size 0xFFFFFFFF", [](DynamicArray<UInt8>& b) { PatchBigEndian32(b, FileLayout::kMetadataSize, 0xFFFFFFFF); }, nullptr},
        {"file size past the data", [](DynamicArray<UInt8>& b) { PatchBigEndian32(b, FileLayout::kFileSize, b.size() + 1); }, nullptr},
        {"data offset past the file size", [](DynamicArray<UInt8>& b) { PatchBigEndian32(b, FileLayout::kDataOffset, b.size() + 4); }, nullptr},
        {"endianness 2", [](DynamicArray<UInt8>& b) { b[FileLayout::kEndianness] = 2; }, nullptr},
        {"metadata past the file", [](DynamicArray<UInt8>& b) { PatchBigEndian32(b, FileLayout::kMetadataSize, b.size()); }, kCorrupted},
        {"metadata of 4 GB", [](DynamicArray<UInt8>& b) { PatchBigEndian32(b, FileLayout::kMetadataSize, 0xFFFFFFF0); }, kCorrupted},
        {"big-endian data", [](DynamicArray<UInt8>& b) { b[FileLayout::kEndianness] = 1; }, "big-endian"},
    };
    for (const Case& c : cases)
    {
        DynamicArray<UInt8> bytes = AssetFile({1});
        c.mutate(bytes);
        ConsoleCapture console;
        EXPECT_FALSE(Open(bytes)) << c.name;
        if (c.message == nullptr)
            EXPECT_EQ(console.All(), "") << c.name;
        else
            EXPECT_TRUE(console.Contains(c.message)) << c.name << ": " << console.All();
        EXPECT_TRUE(m_File->GetObjectTable().empty()) << c.name;
    }
}

TEST_F(SerializedFileTest, CorruptMetadataRejectsTheWholeFile)
{
    using namespace FileLayout;
    struct Case
    {
        const char* name;
        void (*mutate)(DynamicArray<UInt8>& bytes);
    };
    // Each case changes one field of a valid file with two objects. Setting the first identifier
    // to 3 gives the order 3, 2, which is unsorted. A type ID changed without the class ID makes
    // the two disagree. In the last case the metadata, which starts at byte 20, ends right behind
    // the first entry although the count still says two.
    const Case cases[] = {
        {"object past the file", [](DynamicArray<UInt8>& b) { Patch<UInt32>(b, kFirstEntry + kEntryByteSize, b.size()); }},
        {"negative byte start", [](DynamicArray<UInt8>& b) { Patch<UInt32>(b, kFirstEntry + kEntryByteStart, 0x80000000u); }},
        {"byte start far past the file", [](DynamicArray<UInt8>& b) { Patch<UInt32>(b, kFirstEntry + kEntryByteStart, 0x7FFFFFF0u); }},
        {"object count larger than the table", [](DynamicArray<UInt8>& b) { Patch<SInt32>(b, kObjectCount, 0x10000000); }},
        {"negative object count", [](DynamicArray<UInt8>& b) { Patch<SInt32>(b, kObjectCount, -1); }},
        {"table not sorted", [](DynamicArray<UInt8>& b) { Patch<SInt32>(b, kFirstEntry + kEntryLocalIdentifier, 3); }},
        {"type not the class", [](DynamicArray<UInt8>& b) { Patch<SInt32>(b, kFirstEntry + kEntrySize + kEntryTypeID, TestPair::kClassID); }},
        {"metadata cut short", [](DynamicArray<UInt8>& b) { PatchBigEndian32(b, kMetadataSize, kFirstEntry + kEntrySize - 20); }},
    };
    for (const Case& c : cases)
    {
        DynamicArray<UInt8> bytes = AssetFile({1, 2});
        c.mutate(bytes);
        ConsoleCapture console;
        EXPECT_FALSE(Open(bytes)) << c.name;
        EXPECT_EQ(console.Count(kCorrupted), 1) << c.name << ": " << console.All();
        EXPECT_FALSE(m_File->IsAvailable(2)) << c.name;
    }
}

TEST_F(SerializedFileTest, EngineVersionMustMatch)
{
    struct Case
    {
        const char* version;
        bool opens;
    };
    // A plain version must match as a whole: "4.2.1f" is a prefix of the expected text and still
    // fails. Where there is a line break, the text behind it decides: a lone 1 opens the file
    // whatever stands before it, while a 2 fails even after the right version, and so does a 1
    // with another line break behind it.
    const Case cases[] = {
        {"4.2.1f4", true}, {"4.2.1f5", false}, {"4.2.1f", false}, {"anything\n1", true}, {"4.2.1f4\n2", false}, {"x\n1\n", false},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter::Settings settings;
        settings.engineVersion = c.version;
        DynamicArray<UInt8> bytes = AssetFile({1}, settings);
        ConsoleCapture console;
        EXPECT_EQ(Open(bytes), c.opens) << c.version;
        const std::string message = "Invalid serialized file version. File: \"" + DataPath("file.assets") +
                                    "\". Expected version: 4.2.1f4. Actual version: " + c.version + ".";
        EXPECT_EQ(console.Count(message), c.opens ? 0 : 1) << c.version << ": " << console.All();
    }
}

TEST_F(SerializedFileTest, OldFilesWithObjectsFailTheVersionCheckUnlessBuiltin)
{
    for (UInt32 version : {0u, 5u, 6u})
    {
        SerializedFileWriter::Settings settings;
        settings.version = version;
        ConsoleCapture console;
        EXPECT_FALSE(Open(AssetFile({1}, settings))) << version;
        // The empty value at the end of the message shows that the reader has no version text to
        // compare for these formats.
        EXPECT_TRUE(console.Contains("Expected version: 4.2.1f4. Actual version: .")) << version;
        EXPECT_TRUE(Open(AssetFile({}, settings))) << "an empty table is not checked, version " << version;
        EXPECT_TRUE(Open(AssetFile({1}, settings), kIsBuiltinResourcesFile)) << version;
    }
}

TEST_F(SerializedFileTest, EveryVersionReadsItsObjectsAndReferences)
{
    for (UInt32 version : {0u, 2u, 5u, 6u, 7u, 8u, 9u})
    {
        SerializedFileWriter::Settings settings;
        settings.version = version;
        // Without the flag the files of versions 0, 5 and 6 would fail the engine version check,
        // as the test above shows.
        ASSERT_TRUE(Open(AssetFile({3, 8}, settings), kIsBuiltinResourcesFile)) << version;
        EXPECT_EQ(m_File->GetHighestID(), 8) << version;
        ASSERT_EQ(m_File->GetExternalRefs().size(), 1u) << version;
        EXPECT_EQ(m_File->GetExternalRefs()[0].pathName, "shared/other.assets") << version;
        TestAsset* asset = static_cast<TestAsset*>(Read(8));
        ASSERT_NE(asset, nullptr) << version;
        EXPECT_EQ(asset->m_Value, 7);
        EXPECT_EQ(asset->m_Text, "seven");
        EXPECT_TRUE(asset->IsPersistent());
        EXPECT_EQ(asset->GetHideFlags(), 0xF) << "objects of built-in resources are hidden";
    }
}

TEST_F(SerializedFileTest, BuildTargetOtherThan9IsRefused)
{
    SerializedFileWriter::Settings settings;
    settings.buildTarget = 8;
    ConsoleCapture console;
    EXPECT_FALSE(Open(AssetFile({1}, settings)));
    EXPECT_TRUE(console.Contains("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                                 "Please make sure to build asset bundles using the build target platform that it is used by.\n"
                                 "File's Build target is: 8\n"));
    EXPECT_TRUE(console.Contains(kCorrupted));
}

TEST_F(SerializedFileTest, TypeTreesAreReportedAndSkipped)
{
    SerializedFileWriter::Settings settings;
    settings.writeTypeTrees = true;
    settings.engineVersion = "3.5.0";  // not checked when the file has type trees
    // The writer is used directly because AssetFile stores objects of one class only, while this
    // file needs two trees for the count patched below.
    SerializedFileWriter writer(settings);
    TestAsset& asset = NewAsset(11, "typed");
    asset.m_Numbers = {4, 5};
    writer.AddObject(asset, 1);
    TestPair* pair = static_cast<TestPair*>(Object::CreateInstanceOfClass(TestPair::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    pair->m_Count = 3;
    writer.AddObject(*pair, 2);
    DynamicArray<UInt8> bytes = Bytes(writer);
    // The pair is not made by NewAsset, so the test deletes it itself, and only after Bytes, when
    // the writer is finished with it.
    DeleteObject(pair);

    ConsoleCapture console;
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(console.Count("Serialized file contains typetrees but the target can't use them. Will ignore typetrees."), 1);
    TestAsset* read = static_cast<TestAsset*>(Read(1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Value, 11);
    EXPECT_EQ(read->m_Numbers, (std::vector<SInt32>{4, 5}));
    EXPECT_EQ(static_cast<TestPair*>(Read(2))->m_Count, 3);

    // A count that claims one tree more than stored runs into the fields after the trees.
    Patch<SInt32>(bytes, 20 + std::strlen("3.5.0") + 1 + 4, 3);
    EXPECT_FALSE(Open(bytes));
    EXPECT_TRUE(console.Contains(kCorrupted));
}

TEST_F(SerializedFileTest, LongIdentifiersTakeTwentyFourBytesPerEntry)
{
    SerializedFileWriter::Settings settings;
    settings.longIdentifiers = true;
    const DynamicArray<UInt8> shortBytes = AssetFile({5, 9});
    const DynamicArray<UInt8> longBytes = AssetFile({5, 9}, settings);
    // Both files hold the same two objects, so the difference comes from the entries alone: two
    // entries with 4 more bytes each make 8.
    EXPECT_EQ(HeaderWord(longBytes, FileLayout::kMetadataSize), HeaderWord(shortBytes, FileLayout::kMetadataSize) + 2 * 4);
    ASSERT_TRUE(Open(longBytes));
    EXPECT_TRUE(m_File->IsAvailable(5));
    EXPECT_TRUE(m_File->IsAvailable(9));
    EXPECT_EQ(static_cast<TestAsset*>(Read(9))->m_Text, "seven");
}

TEST_F(SerializedFileTest, ObsoleteClassID1012ReadsAs1011)
{
    DynamicArray<UInt8> bytes = AssetFile({1});
    // Both IDs are changed together, because an entry whose type ID and class ID disagree gets the
    // whole file rejected.
    Patch<SInt32>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryTypeID, 1012);
    Patch<UInt16>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryClassID, 1012);
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(m_File->GetClassID(1), 1011);
}

TEST_F(SerializedFileTest, DestroyedEntriesAreNeverRead)
{
    DynamicArray<UInt8> bytes = AssetFile({1});
    Patch<UInt16>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryDestroyed, 1);
    ASSERT_TRUE(Open(bytes));
    EXPECT_FALSE(m_File->IsAvailable(1));
    EXPECT_EQ(Read(1), nullptr);

    // An object handed in by the caller must come back untouched: its value stays 42 and does not
    // become the stored 7.
    TestAsset& given = NewAsset(42);
    Object* object = &given;
    m_File->ReadObject(1, given.GetInstanceID(), kCreateObjectDefault, true, nullptr, nullptr, object);
    EXPECT_EQ(given.m_Value, 42);
    EXPECT_FALSE(given.IsPersistent());
    std::vector<SInt32> live;
    m_File->GetAllFileIDs(live);
    EXPECT_TRUE(live.empty());
}

// A table may hold one identifier twice: every lookup finds the first of them, however the
// lookups before it went.
TEST_F(SerializedFileTest, ARepeatedIdentifierAlwaysReadsItsFirstEntry)
{
    SerializedFileWriter writer;
    writer.AddObject(NewAsset(10), 1);
    writer.AddObject(NewAsset(20), 2);
    writer.AddObject(NewAsset(30), 3);
    DynamicArray<UInt8> bytes = Bytes(writer);
    // The second identifier changes from 2 to 1, which gives 1, 1, 3 with the values 10, 20, 30.
    // Equal neighbours pass the order check, unlike the falling order in the corrupt-metadata
    // test.
    Patch<SInt32>(bytes, FileLayout::kFirstEntry + FileLayout::kEntrySize + FileLayout::kEntryLocalIdentifier, 1);
    ASSERT_TRUE(Open(bytes));
    // The sequence repeats an identifier, moves forward, goes back and moves forward again. A
    // lookup that continued from the previous hit could land on the second entry and give 20.
    for (SInt32 localIdentifier : {1, 1, 3, 1, 3})
    {
        TestAsset* asset = static_cast<TestAsset*>(Read(localIdentifier));
        ASSERT_NE(asset, nullptr) << localIdentifier;
        EXPECT_EQ(asset->m_Value, localIdentifier == 1 ? 10 : 30) << localIdentifier;
    }
    EXPECT_EQ(Read(2), nullptr);
}

TEST_F(SerializedFileTest, MarkingAnUnknownIdentifierDestroyedKeepsTheTableSorted)
{
    ASSERT_TRUE(Open(AssetFile({2, 6})));
    // The identifier 4 falls between the two stored ones, so an entry put in the wrong place would
    // break the search for 2 or 6. The call returns false for an unknown identifier, yet the file
    // counts as changed.
    EXPECT_FALSE(m_File->MarkObjectDestroyed(4));
    EXPECT_TRUE(m_File->IsDirty());
    EXPECT_TRUE(m_File->IsAvailable(2));
    EXPECT_TRUE(m_File->IsAvailable(6));
    EXPECT_FALSE(m_File->IsAvailable(4));
    EXPECT_TRUE(m_File->MarkObjectDestroyed(6));
    EXPECT_FALSE(m_File->IsAvailable(6));
    std::vector<SInt32> live;
    m_File->GetAllFileIDs(live);
    EXPECT_EQ(live, std::vector<SInt32>{2});
    EXPECT_EQ(m_File->GetHighestID(), 6);
}

TEST_F(SerializedFileTest, LayoutMismatchAndUnknownClassesAreReported)
{
    // A TestAsset with an empty name and text takes 24 bytes: four counts or values and a reference.
    DynamicArray<UInt8> bytes = AssetFile({1});
    Patch<SInt32>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryTypeID, TestPair::kClassID);
    Patch<UInt16>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryClassID, TestPair::kClassID);
    // A size of 24 keeps the object inside the file, since the stored asset also carries "seven"
    // and is longer. TestPair reads 8 of these bytes, which leaves 16 over and causes the message.
    Patch<UInt32>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryByteSize, 24);
    ASSERT_TRUE(Open(bytes));
    {
        ConsoleCapture console;
        EXPECT_NE(Read(1), nullptr) << "the object stays";
        EXPECT_EQ(console.Count("Mismatched serialization in the builtin class 'TestPair'. (Read 8 bytes but expected 24 bytes)"), 1)
            << console.All();
    }

    const int kTexture2DClassID = 28;  // known, but not produced by this build
    Patch<SInt32>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryTypeID, kTexture2DClassID);
    Patch<UInt16>(bytes, FileLayout::kFirstEntry + FileLayout::kEntryClassID, kTexture2DClassID);
    ASSERT_TRUE(Open(bytes));
    ConsoleCapture console;
    EXPECT_EQ(Read(1), nullptr);
    EXPECT_TRUE(console.Contains("Could not produce class with ID 28"));
}

TEST_F(SerializedFileTest, MemoryStreamsReadAcrossTheirBlocks)
{
    SerializedFileWriter writer;
    TestAsset& asset = NewAsset(1);
    // 40000 values of four bytes make 160000 bytes for the array alone. The size assertion below
    // guards the purpose of the test: in a file no larger than one block, no read would cross a
    // boundary.
    for (SInt32 i = 0; i < 40000; ++i)
        asset.m_Numbers.push_back(i * 3);
    writer.AddObject(asset, 1);
    writer.AddObject(NewAsset(2, "after the big one"), 2);
    const DynamicArray<UInt8> bytes = Bytes(writer);
    ASSERT_GT(bytes.size(), SerializedFile::kMemoryBlockSize);
    MemoryBlocks blocks(bytes);
    ASSERT_TRUE(Manager().LoadMemoryStream("memory.assets", blocks.Blocks(), 0, bytes.size()));

    TestAsset* big = PPtr<TestAsset>::FromInstanceID(Manager().GetInstanceIDFromPathAndFileID("memory.assets", 1));
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->m_Numbers.size(), 40000u);
    EXPECT_EQ(big->m_Numbers[39999], 39999 * 3);
    TestAsset* after = PPtr<TestAsset>::FromInstanceID(Manager().GetInstanceIDFromPathAndFileID("memory.assets", 2));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->m_Text, "after the big one");
}

TEST_F(SerializedFileTest, FileInsideALargerFileIsReadFromItsStartOffset)
{
    const DynamicArray<UInt8> bytes = AssetFile({4});
    // Offsets inside the serialized file count from its own start, so a reader that ignored the 16
    // leading bytes would take 0xAB bytes for the header.
    DynamicArray<UInt8> container(16, 0xAB, kMemDefault);
    container.insert(container.end(), bytes.begin(), bytes.end());
    WriteBytes(container, "container.bin");
    ASSERT_TRUE(Manager().LoadFileStreamAt("embedded.assets", DataPath("container.bin"), 0, 16));
    EXPECT_FALSE(Manager().LoadFileStreamAt("embedded.assets", DataPath("container.bin"), 0, 16)) << "already open";
    TestAsset* asset = PPtr<TestAsset>::FromInstanceID(Manager().GetInstanceIDFromPathAndFileID("embedded.assets", 4));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->m_Text, "seven");
}
