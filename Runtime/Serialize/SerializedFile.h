#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/CachedStreamReader.h"
#include "Runtime/Serialize/DynamicBlockVector.h"
#include "Runtime/Serialize/ResourceImage.h"

class CacheReaderBase;
class TypeTree;

// The format this engine reads and our writer produces. Version 9 keeps its metadata after the
// header; versions 0 and 2 to 8 keep it at the end of the file.
namespace SerializedFileFormat
{
inline constexpr UInt32 kCurrentVersion = 9;
inline constexpr UInt32 kHeaderSize = 20;
inline constexpr SInt32 kBuildTarget = 9;
inline constexpr const char* kEngineVersion = "4.2.1f4";
// First versions that store a field of the metadata.
inline constexpr UInt32 kFirstVersionWithTrailingString = 5;  // also GUID and type of external references
inline constexpr UInt32 kFirstVersionWithExternalRefString = 6;
inline constexpr UInt32 kFirstVersionWithEngineVersion = 7;  // also the long-identifiers word
inline constexpr UInt32 kFirstVersionWithBuildTarget = 8;
// A stored type tree is its type ID (SInt32) and then its nodes depth first, parent before
// children, each: type string, name string, byte size, index, is-array, version (SInt32 each),
// meta flags (UInt32) and child count (SInt32). This engine reads by layout and skips them.
inline constexpr size_t kTypeTreeNodeMinimumSize = 2 + 6 * 4;
}

// Options given when a file is opened; with kReadWriteFromSerializedFile added they are the
// transfer flags of every object read.
enum SerializedFileOptions
{
    kSerializedFileReadOptionBase = 0x100,  // always added
    kIsBuiltinResourcesFile = 0x1000000     // hidden objects, no engine version check
};

// One entry of the object table. byteStart already includes the data offset.
struct ObjectInfo
{
    SInt32 localIdentifier = 0;
    UInt32 byteStart = 0;
    UInt32 byteSize = 0;
    SInt32 typeID = 0;
    SInt16 classID = 0;
    UInt16 destroyed = 0;  // nonzero: never read
};

// One external reference: the name under which the persistent manager knows the other file.
struct FileIdentifier
{
    std::string pathName;
    SInt32 type = 0;
    UInt32 guid[4] = {};
};

// One serialized file opened for reading: its object table, its external references and the
// reader its object data come from. Not locked: every call goes through the persistent manager
// under its main mutex.
class SerializedFile
{
public:
    SerializedFile();
    // Releases the reader, the object table and the external references. The resource images
    // are not owned.
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Opens a file on disk through a block cache; true when its header and metadata were read.
    // images may be null (no images).
    bool InitializeRead(const std::string& path, ResourceImage* const* images, size_t cacheBlockSize,
                        int maximumCachedBlocks, int options, UInt32 startOffset);
    // Opens a file held in memory blocks of kMemoryBlockSize bytes each (not owned; they must
    // outlive the file).
    static constexpr size_t kMemoryBlockSize = 102400;
    bool InitializeReadFromMemory(UInt8** blocks, size_t totalLength, UInt32 startOffset, int options);

    // Reads one object. With object null a new one is created (creation mode
    // kCreateObjectDefault maps it at once, kCreateObjectFromNonMainThread leaves it out of the
    // instance-ID map); otherwise the given object is read into. Missing and destroyed entries
    // leave everything untouched. typeTree is never set and safeLoaded becomes false: objects are
    // read by layout. Either output may be null. A new object is placed in the arena when one
    // is given.
    void ReadObject(SInt32 localIdentifier, int instanceID, ObjectCreationMode mode, bool persistent,
                    TypeTree** typeTree, bool* safeLoaded, Object*& object, ObjectArena* arena = nullptr);
    // The instance ID named by the reference a stored object's data opens with (a component's
    // game object), read without producing the object; 0 for a missing, destroyed or too short
    // entry. References convert as in ReadObject.
    int ReadLeadingReference(SInt32 localIdentifier);

    // The table has the identifier and it is not destroyed.
    bool IsAvailable(SInt32 localIdentifier) const;
    // The class ID of an identifier known to be in the table (-1 when it is not).
    int GetClassID(SInt32 localIdentifier) const;
    // Identifiers, in table order, of the live entries whose class can be produced.
    void GetAllFileIDs(std::vector<SInt32>& localIdentifiers) const;
    // The identifier of the last table entry, 0 for an empty table.
    SInt32 GetHighestID() const;
    // Sets the dirty flag and marks the entry destroyed; true when it was in the table, false
    // when a destroyed entry had to be inserted (in order).
    bool MarkObjectDestroyed(SInt32 localIdentifier);

    // Appended when an object of this file comes to refer to another file.
    void AddExternalReference(const FileIdentifier& file);
    const dynamic_block_vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }

    const DynamicArray<ObjectInfo>& GetObjectTable() const { return m_Objects; }
    // The reader's name: the absolute path of a file on disk, "none" for memory blocks.
    std::string GetPathName() const;
    int GetOptions() const { return m_Options; }
    SInt32 GetBuildTarget() const { return m_TargetPlatform; }
    bool IsMemoryStream() const { return m_MemoryStream; }
    bool IsDirty() const { return m_IsDirty; }
    // Set by the persistent manager for files opened by an explicit load call.
    bool IsExplicitlyLoaded() const { return m_ExplicitlyLoaded; }
    void SetExplicitlyLoaded(bool explicitlyLoaded) { m_ExplicitlyLoaded = explicitlyLoaded; }

private:
    bool ReadHeader();
    bool ParseMetadata(const UInt8* metadata, size_t size, UInt32 version, UInt64 dataOffset, UInt64 dataBound);
    const ObjectInfo* FindObject(SInt32 localIdentifier) const;
    void ReportSizeMismatch(int classID, size_t bytesRead, UInt32 byteSize) const;

    UInt32 m_StartOffset = 0;
    DynamicArray<ObjectInfo> m_Objects;            // ascending local identifiers
    mutable size_t m_NextFindIndex = 0;            // the entry after the last one found
    bool m_IsDirty = false;
    bool m_MemoryStream = false;
    bool m_ExplicitlyLoaded = false;
    int m_Options = 0;
    SInt32 m_TargetPlatform = -2;                 // -2 until read
    dynamic_block_vector<FileIdentifier> m_Externals;
    CacheReaderBase* m_Reader = nullptr;           // owned
    // The block the last object read ended in, kept locked for the next one (objects of a
    // file are mostly read in order); released before the reader goes.
    HeldCacheBlock m_HeldBlock;
    ResourceImage* m_ResourceImages[kResourceImageKindCount] = {};
};
