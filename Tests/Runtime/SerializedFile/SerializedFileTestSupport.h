#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

// An asset with a value, a text, a number list and one reference. Records how it was awakened.
class TestAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(TestAsset, NamedObject, 212)
    DECLARE_OBJECT_SERIALIZE()

public:
    TestAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    void AwakeFromLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;

    SInt32 m_Value = 0;
    std::string m_Text;
    std::vector<SInt32> m_Numbers;
    PPtr<Object> m_Reference;

    std::vector<int> awakeModes;        // every AwakeFromLoad, in order
    bool awokeOnLoadingThread = false;
    float progressAtLoadingThreadAwake = -1.0f;  // the watched progress value, when one is watched
};

// An int, a bool and padding: 8 bytes.
class TestPair : public EditorExtension
{
    REGISTER_DERIVED_CLASS(TestPair, EditorExtension, 213)
    DECLARE_OBJECT_SERIALIZE()

public:
    TestPair(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    SInt32 m_Count = 0;
    bool m_Enabled = false;
};

// Class records with no factory, under the game manager (214) and component (215) classes.
inline constexpr int kTestManagerClassID = 214;
inline constexpr int kTestComponentClassID = 215;

// The engine's classes (once) and the test classes, with the derived-from matrix rebuilt.
void RegisterSerializedFileTestClasses();

// Instance IDs in the order their objects were awakened (main thread), since the last clear.
std::vector<int>& AwakeLog();
// While set, TestAsset::AwakeOnLoadingThread records the value it points at.
void WatchProgressAtLoadingThreadAwake(const float* progress);
// While set, TestAsset::AwakeOnLoadingThread appends its ID to the log and loads its reference
// on demand, as an object that reads another while it is loaded does.
void LoadReferenceAtLoadingThreadAwake(std::vector<int>* log);
// While set, TestAsset::AwakeOnLoadingThread runs it on the asset (after the hooks above).
void SetLoadingThreadAwakeAction(std::function<void(TestAsset&)> action);
// While above 0, TestAsset::AwakeFromLoad sleeps that many seconds (an expensive awake).
void SleepAtAwake(double seconds);

// Collects what the engine prints (log entries and console output) while it lives; any thread.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    // Entries containing the fragment.
    int Count(const std::string& fragment) const;
    bool Contains(const std::string& fragment) const { return Count(fragment) != 0; }
    std::string All() const;
};

// A fresh persistent manager and data folder (the engine's current directory, inside a
// temporary folder) per test. The
// test classes' objects left in the instance-ID map are deleted afterwards.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    PersistentManager& Manager() { return GetPersistentManager(); }
    // The path of a name inside the data folder.
    std::string DataPath(const std::string& name) const;
    // A run-time asset for the writer; deleted when the test ends.
    TestAsset& NewAsset(SInt32 value, const std::string& text = std::string());
    // Writes the file to the data folder under name.
    void Write(SerializedFileWriter& writer, const std::string& name);
    DynamicArray<UInt8> Bytes(SerializedFileWriter& writer);
    void WriteBytes(const DynamicArray<UInt8>& bytes, const std::string& name);
    // A file of assets with the given local identifiers, values equal to their identifiers.
    void WriteAssets(const std::string& name, const std::vector<SInt32>& localIdentifiers);
    // Deletes the run-time objects made for writing.
    void DeleteWriterObjects();

    std::string m_RootFolder;  // holds the data folder "Data"
    std::string m_DataFolder;

private:
    std::string m_PreviousCurrentDirectory;
    std::vector<int> m_WriterObjects;
};

// The file split into the blocks a memory stream reads from.
class MemoryBlocks
{
public:
    explicit MemoryBlocks(const DynamicArray<UInt8>& bytes);
    UInt8** Blocks() { return m_Pointers.data(); }

private:
    std::vector<std::vector<UInt8>> m_Blocks;
    std::vector<UInt8*> m_Pointers;
};

// Patches a written file by hand (for broken cases).
void PatchBigEndian32(DynamicArray<UInt8>& bytes, size_t offset, UInt32 value);
template <class T>
void Patch(DynamicArray<UInt8>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Where the parts of a version 9 file with engine version "4.2.1f4", no type trees and short
// identifiers lie: header (20 bytes), version string (8), build target (4), type-tree count (4),
// long-identifiers word (4), object count (4), then 20-byte object entries.
namespace FileLayout
{
inline constexpr size_t kMetadataSize = 0;
inline constexpr size_t kFileSize = 4;
inline constexpr size_t kVersion = 8;
inline constexpr size_t kDataOffset = 12;
inline constexpr size_t kEndianness = 16;
inline constexpr size_t kBuildTarget = 28;
inline constexpr size_t kObjectCount = 40;
inline constexpr size_t kFirstEntry = 44;
inline constexpr size_t kEntrySize = 20;
// Offsets inside an entry.
inline constexpr size_t kEntryLocalIdentifier = 0;
inline constexpr size_t kEntryByteStart = 4;
inline constexpr size_t kEntryByteSize = 8;
inline constexpr size_t kEntryTypeID = 12;
inline constexpr size_t kEntryClassID = 16;
inline constexpr size_t kEntryDestroyed = 18;
}
