/*
 * Opens a serialized file from disk or from memory blocks, validates it and reads objects out of
 * it on request. Either initializer builds the reader, stores the options and start offset, then
 * runs ReadHeader, which loads the metadata into a temporary buffer for ParseMetadata. That fills
 * m_Objects, sorted by local identifier, and m_Externals. Lookups go through FindObject and depend
 * on that order, which MarkObjectDestroyed also keeps. Object reads share m_Reader and
 * m_HeldBlock, so an initializer must have succeeded first.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

using namespace SerializedFileFormat;

namespace
{
const int kAllHideFlags = 0xF;
const int kMonoBehaviourClassID = 114;

// The header words are big-endian whatever the byte order of the data: bytes 0, 0, 1, 0 give 256.
// Each byte is widened before its shift so that a high first byte does not shift into the sign of
// an int.
UInt32 ReadBigEndian32(const UInt8* bytes)
{
    return (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | UInt32(bytes[3]);
}

// Bounded reads over the metadata block: a field that does not fit fails.
class MetadataReader
{
public:
    MetadataReader(const UInt8* begin, size_t size) : m_Current(begin), m_End(begin + size) {}

    size_t Remaining() const { return static_cast<size_t>(m_End - m_Current); }

    template <class T>
    bool Read(T& value)
    {
        // A failed read changes neither the value nor the position. The copy goes through memcpy
        // because metadata fields have no guaranteed alignment.
        if (Remaining() < sizeof(T))
            return false;
        std::memcpy(&value, m_Current, sizeof(T));
        m_Current += sizeof(T);
        return true;
    }
    // Bytes up to a terminating zero byte inside the metadata.
    bool ReadString(std::string* text)
    {
        // The search stops at the end of the metadata, so an unterminated string fails instead of
        // running on. A null text skips the string.
        const void* terminator = std::memchr(m_Current, 0, Remaining());
        if (terminator == nullptr)
            return false;
        const UInt8* stringEnd = static_cast<const UInt8*>(terminator);
        if (text != nullptr)
            text->assign(reinterpret_cast<const char*>(m_Current), static_cast<size_t>(stringEnd - m_Current));
        m_Current = stringEnd + 1;
        return true;
    }
    bool Skip(size_t size)
    {
        // Sizes are compared, not pointers: adding a large size to m_Current first could run past
        // the buffer.
        if (Remaining() < size)
            return false;
        m_Current += size;
        return true;
    }
    // The next size bytes, checked once for a run of fields read with ReadAt; null when fewer remain.
    const UInt8* Take(size_t size)
    {
        const UInt8* taken = m_Current;
        return Skip(size) ? taken : nullptr;
    }
    // Checks nothing and advances the caller's pointer; the whole run must have come from Take.
    template <class T>
    static T ReadAt(const UInt8*& at)
    {
        T value;
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
        return value;
    }

private:
    const UInt8* m_Current;
    const UInt8* m_End;
};

// Walks over count stored type trees without building them. Iterative: the nesting depth
// comes from the file.
bool SkipTypeTrees(MetadataReader& reader, SInt32 count)
{
    if (count < 0)
        return false;
    // A large count cannot keep this loop running: each tree consumes bytes or fails.
    for (SInt32 type = 0; type < count; ++type)
    {
        SInt32 typeID = 0;
        if (!reader.Read(typeID))
            return false;
        // Counts nodes announced but not yet read. A root with two leaves goes from 1 to 2, then
        // 1, then 0, which ends the tree.
        SInt64 pendingNodes = 1;
        while (pendingNodes > 0)
        {
            SInt32 childCount = 0;
            if (!reader.ReadString(nullptr) || !reader.ReadString(nullptr) || !reader.Skip(5 * 4) || !reader.Read(childCount) ||
                childCount < 0)
                return false;
            pendingNodes += childCount - 1;
            // Each pending node needs at least the minimum size, so a child count that the
            // remaining bytes cannot hold fails at once. This also keeps the sum far from
            // overflow.
            if (pendingNodes > static_cast<SInt64>(reader.Remaining() / kTypeTreeNodeMinimumSize))
                return false;
        }
    }
    return true;
}

bool IsExpectedEngineVersion(const std::string& version)
{
    // With a line feed present, only the text after the first one decides, and it must be exactly
    // "1"; otherwise the whole string must equal kEngineVersion.
    const size_t lineFeed = version.find('\n');
    if (lineFeed != std::string::npos)
        return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
    return version == kEngineVersion;
}

// Applied to both IDs of a table entry, so that an entry stored with 1012 in both still passes the
// comparison of type and class.
int ReplaceObsoleteID(int id)
{
    return id == 1012 ? 1011 : id;
}
}

SerializedFile::SerializedFile()
    : m_Objects(kMemSerialization)
    , m_Externals(1024, kMemSerialization)
{
}

SerializedFile::~SerializedFile()
{
    // The held block came through the reader, so it is released before the reader goes. The reader
    // was built by placement new in labelled memory, which is why its destructor and the free are
    // separate steps.
    m_HeldBlock.Release();
    if (m_Reader != nullptr)
    {
        m_Reader->~CacheReaderBase();
        FreeWithLabel(m_Reader, kMemSerialization);
    }
}

bool SerializedFile::InitializeRead(const std::string& path, ResourceImage* const* images, size_t cacheBlockSize,
                                    int maximumCachedBlocks, int options, UInt32 startOffset)
{
    void* memory = MallocWithLabel(sizeof(FileCacherRead), alignof(FileCacherRead), kMemSerialization, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return false;
    m_Reader = new (memory) FileCacherRead(path, cacheBlockSize, maximumCachedBlocks);
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
        m_ResourceImages[kind] = images != nullptr ? images[kind] : nullptr;
    // Options and start offset must be set before ReadHeader, which reads at that offset and whose
    // metadata parsing tests the options.
    m_Options = options | kSerializedFileReadOptionBase;
    m_StartOffset = startOffset;
    return ReadHeader();
}

bool SerializedFile::InitializeReadFromMemory(UInt8** blocks, size_t totalLength, UInt32 startOffset, int options)
{
    void* memory = MallocWithLabel(sizeof(MemoryCacherReadBlocks), alignof(MemoryCacherReadBlocks), kMemSerialization, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return false;
    m_Reader = new (memory) MemoryCacherReadBlocks(blocks, totalLength, kMemoryBlockSize);
    m_MemoryStream = true;
    m_Options = options | kSerializedFileReadOptionBase;
    m_StartOffset = startOffset;
    return ReadHeader();
}

std::string SerializedFile::GetPathName() const
{
    return m_Reader != nullptr ? m_Reader->GetPathName() : std::string();
}

bool SerializedFile::ReadHeader()
{
    const UInt64 length = m_Reader->GetFileLength();
    // Widened to 64 bits so that adding 32-bit sizes from the file cannot wrap round and pass the
    // length checks.
    const UInt64 start = m_StartOffset;
    UInt8 header[kHeaderSize];
    if (length < start + kHeaderSize || !m_Reader->DirectRead(header, m_StartOffset, kHeaderSize))
        return false;
    const UInt32 metadataSize = ReadBigEndian32(header);
    const UInt32 fileSize = ReadBigEndian32(header + 4);
    const UInt32 version = ReadBigEndian32(header + 8);
    UInt32 dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFF || version == 1 || version > kCurrentVersion)
        return false;

    UInt64 metadataPosition = 0;
    UInt64 metadataLength = 0;
    UInt64 dataBound = 0;
    UInt8 endianness = 0;
    if (version == kCurrentVersion)
    {
        // The file may sit inside a larger one: its bytes, counted from start, must all lie within
        // the reader's length.
        if (start + fileSize > length || dataOffset > fileSize)
            return false;
        metadataPosition = kHeaderSize;
        metadataLength = metadataSize;
        dataBound = fileSize;
        endianness = header[16];
        if (metadataPosition + metadataLength > fileSize)
        {
            ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", GetPathName().c_str()));
            return false;
        }
    }
    else
    {
        // Older layouts keep the metadata at the end, with the endianness as its first byte. For a
        // file of 1000 bytes with 200 of metadata, the endianness is at 800, the fields start at
        // 801 and run for 199 bytes, and objects must end by 800. A metadata size of zero is
        // refused because the subtraction of 1 would wrap.
        if (metadataSize == 0 || start + fileSize > length || metadataSize > fileSize)
            return false;
        if (!m_Reader->DirectRead(&endianness, m_StartOffset + fileSize - metadataSize, 1))
            return false;
        metadataPosition = fileSize - metadataSize + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataBound = fileSize - metadataSize;
    }
    if (endianness > 1)
        return false;
    // Objects of big-endian files cannot be read here: refuse the file rather than hand out
    // objects that were never read.
    if (endianness == 1)
    {
        ErrorString(FormatString("Failed to read file '%s' because its data are stored big-endian, which this platform cannot read.",
                                 GetPathName().c_str()));
        return false;
    }

    // At least one byte is requested, so a null result means that the allocation failed and not
    // that the metadata was empty.
    UInt8* metadata = static_cast<UInt8*>(MallocWithLabel(metadataLength != 0 ? metadataLength : 1, kDefaultMemoryAlignment, kMemSerialization,
                                                          kAllocateOptionNone, __FILE__, __LINE__));
    if (metadata == nullptr)
        return false;
    // Parsing runs only after the whole block was read. The strings it keeps are copies, so the
    // buffer can be freed whatever the outcome.
    const bool parsed = m_Reader->DirectRead(metadata, start + metadataPosition, metadataLength) &&
                        ParseMetadata(metadata, metadataLength, version, dataOffset, dataBound);
    FreeWithLabel(metadata, kMemSerialization);
    if (!parsed)
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", GetPathName().c_str()));
    return parsed;
}

bool SerializedFile::ParseMetadata(const UInt8* metadata, size_t size, UInt32 version, UInt64 dataOffset, UInt64 dataBound)
{
    // Fields are taken strictly in stored order, and the version decides which exist; a test left
    // out or moved would shift every field after it.
    MetadataReader reader(metadata, size);

    std::string engineVersion;
    if (version >= kFirstVersionWithEngineVersion && !reader.ReadString(&engineVersion))
        return false;
    if (version >= kFirstVersionWithBuildTarget)
    {
        if (!reader.Read(m_TargetPlatform))
            return false;
        if (m_TargetPlatform != kBuildTarget)
        {
            ErrorString(FormatString("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                                     "Please make sure to build asset bundles using the build target platform that it is used by.\n"
                                     "File's Build target is: %d\n", m_TargetPlatform));
            return false;
        }
    }

    SInt32 typeTreeCount = 0;
    if (!reader.Read(typeTreeCount))
        return false;
    if (typeTreeCount != 0)
    {
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");
        // The trees are not used, but they must still be walked to reach the fields behind them.
        if (!SkipTypeTrees(reader, typeTreeCount))
            return false;
    }

    SInt32 longIdentifiers = 0;
    if (version >= kFirstVersionWithEngineVersion && !reader.Read(longIdentifiers))
        return false;

    SInt32 objectCount = 0;
    // An entry is the identifier (8 or 4 bytes), start, size and type ID of 4 bytes each, then
    // class ID and destroyed mark of 2 each: 24 or 20 in all.
    const size_t entrySize = longIdentifiers != 0 ? 24 : 20;
    // Dividing the remaining bytes avoids an overflowing product and bounds the reserve below: 100
    // bytes admit four entries of 24.
    if (!reader.Read(objectCount) || objectCount < 0 || static_cast<size_t>(objectCount) > reader.Remaining() / entrySize)
        return false;
    m_Objects.reserve(objectCount);
    // The entries' bytes were checked as a whole: each field is read without a check of its own.
    const UInt8* entry = reader.Take(static_cast<size_t>(objectCount) * entrySize);
    for (SInt32 i = 0; i < objectCount; ++i)
    {
        const SInt32 localIdentifier = longIdentifiers != 0 ? static_cast<SInt32>(MetadataReader::ReadAt<SInt64>(entry))
                                                            : MetadataReader::ReadAt<SInt32>(entry);
        const UInt32 byteStart = MetadataReader::ReadAt<UInt32>(entry);
        const UInt32 byteSize = MetadataReader::ReadAt<UInt32>(entry);
        const SInt32 typeID = ReplaceObsoleteID(MetadataReader::ReadAt<SInt32>(entry));
        const UInt16 classID = static_cast<UInt16>(ReplaceObsoleteID(MetadataReader::ReadAt<UInt16>(entry)));
        const UInt16 destroyed = MetadataReader::ReadAt<UInt16>(entry);

        // The sum is made in 64 bits. With a data offset of 4096, an object at 100 with 50 bytes
        // covers 4196 up to 4246, and 4246 must not exceed the bound.
        const UInt64 absoluteStart = byteStart + dataOffset;
        if (static_cast<SInt32>(byteStart) < 0 || static_cast<SInt32>(byteSize) < 0 || absoluteStart + byteSize > dataBound)
            return false;
        // Lookups are binary searches, and every object is read by its class's layout: an
        // unsorted table or a stored type that is not the object's class would read garbage.
        if (!m_Objects.empty() && localIdentifier < m_Objects.back().localIdentifier)
            return false;
        if (typeID != classID)
            return false;

        ObjectInfo info;
        info.localIdentifier = localIdentifier;
        // The cast loses nothing: the start was just checked against a bound that itself comes
        // from a 32-bit size.
        info.byteStart = static_cast<UInt32>(absoluteStart);
        info.byteSize = byteSize;
        info.typeID = typeID;
        info.classID = static_cast<SInt16>(classID);
        info.destroyed = destroyed;
        m_Objects.push_back(info);
    }
    // Catches a table that could not take every entry, since push_back is not checked in the loop.
    if (m_Objects.size() != static_cast<size_t>(objectCount))
        return false;

    // Files without objects, files that carry type trees and builtin resources are exempt from the
    // version check.
    if (!m_Objects.empty() && typeTreeCount == 0 && (m_Options & kIsBuiltinResourcesFile) == 0 && !IsExpectedEngineVersion(engineVersion))
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                                 GetPathName().c_str(), kEngineVersion, engineVersion.c_str()));
        return false;
    }

    SInt32 externalCount = 0;
    // The fewest bytes one external takes: 1 for the terminator of an empty path, 20 for guid and
    // type, 1 for an empty leading string. With all of them, 100 remaining bytes allow at most
    // four. The resize comes last in the condition, so it sees only a count that passed.
    size_t minimumExternalSize = 1;
    if (version >= kFirstVersionWithTrailingString)
        minimumExternalSize += 5 * 4;
    if (version >= kFirstVersionWithExternalRefString)
        minimumExternalSize += 1;
    if (!reader.Read(externalCount) || externalCount < 0 || static_cast<size_t>(externalCount) > reader.Remaining() / minimumExternalSize ||
        !m_Externals.resize(externalCount))
        return false;
    for (SInt32 i = 0; i < externalCount; ++i)
    {
        FileIdentifier& file = m_Externals[i];
        if (version >= kFirstVersionWithExternalRefString && !reader.ReadString(nullptr))
            return false;
        if (version >= kFirstVersionWithTrailingString)
        {
            // The words are read without a check: one that does not fit leaves the position where
            // it was, so the type after it fails too.
            for (UInt32& word : file.guid)
                reader.Read(word);
            if (!reader.Read(file.type))
                return false;
        }
        if (!reader.ReadString(&file.pathName))
            return false;
    }

    // The trailing string is not kept, but metadata that lacks it counts as corrupted.
    if (version >= kFirstVersionWithTrailingString && !reader.ReadString(nullptr))
        return false;
    return true;
}

const ObjectInfo* SerializedFile::FindObject(SInt32 localIdentifier) const
{
    // A whole file is read in table order: the entry after the last one found is tried first
    // (when it is the first of its identifier, as the search below would find).
    const size_t next = m_NextFindIndex;
    // In a table of 1, 2, 5, finding 2 makes the entry of 5 the next guess. The guess is verified
    // each time, so an outdated index costs a search but never gives a wrong entry. Even const
    // lookups write m_NextFindIndex.
    if (next < m_Objects.size() && m_Objects[next].localIdentifier == localIdentifier &&
        (next == 0 || m_Objects[next - 1].localIdentifier < localIdentifier))
    {
        m_NextFindIndex = next + 1;
        return &m_Objects[next];
    }
    // Equal neighbours are accepted when the table is parsed; lower_bound lands on the first of
    // them, the same entry the shortcut insists on.
    const ObjectInfo* found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localIdentifier,
                                               [](const ObjectInfo& info, SInt32 id) { return info.localIdentifier < id; });
    if (found == m_Objects.end() || found->localIdentifier != localIdentifier)
        return nullptr;
    m_NextFindIndex = static_cast<size_t>(found - m_Objects.begin()) + 1;
    return found;
}

void SerializedFile::ReadObject(SInt32 localIdentifier, int instanceID, ObjectCreationMode mode, bool persistent,
                                TypeTree** typeTree, bool* safeLoaded, Object*& object, ObjectArena* arena)
{
    // An unknown or destroyed identifier returns quietly, leaving object and safeLoaded as the
    // caller passed them.
    const ObjectInfo* found = FindObject(localIdentifier);
    if (found == nullptr || found->destroyed != 0)
        return;
    // A copy: reading may convert references, which may add table entries.
    const ObjectInfo info = *found;

    // An object passed in is read into as it is; one is created only when the caller has none. If
    // creation fails, object stays null.
    if (object == nullptr)
    {
        object = Object::CreateInstanceOfClass(info.classID, instanceID, kMemBaseObject, mode, arena);
        if (object == nullptr)
        {
            ErrorString("Could not produce class with ID " + IntToString(info.classID));
            return;
        }
    }
    object->SetIsPersistent(persistent);

    UInt32 flags = static_cast<UInt32>(m_Options) | kReadWriteFromSerializedFile;
    if (mode == kCreateObjectFromNonMainThread)
        flags |= kThreadedSerialization;
    BinaryReadTransfer transfer(flags);
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
        transfer.SetResourceImage(static_cast<ResourceImageKind>(kind), m_ResourceImages[kind]);
    const size_t start = static_cast<size_t>(m_StartOffset) + info.byteStart;
    transfer.GetCachedReader().Init(*m_Reader, start, info.byteSize, &m_HeldBlock);
    object->VirtualTransferRead(transfer);
    // End gives a position in the reader, so the start is subtracted: 4246 less 4196 is 50 bytes
    // read. A mismatch is only reported, and the object keeps what was read.
    const size_t bytesRead = transfer.GetCachedReader().End() - start;
    if (bytesRead != info.byteSize)
        ReportSizeMismatch(info.classID, bytesRead, info.byteSize);

    if (safeLoaded != nullptr)
        *safeLoaded = false;
    if (m_Options & kIsBuiltinResourcesFile)
        object->SetHideFlags(kAllHideFlags);
}

int SerializedFile::ReadLeadingReference(SInt32 localIdentifier)
{
    const ObjectInfo* info = FindObject(localIdentifier);
    // An entry too short for a reference is reported when it is read, not when looked into.
    if (info == nullptr || info->destroyed != 0 || info->byteSize < 2 * sizeof(SInt32))
        return 0;
    // Reads just the reference at the start of the object's data, without creating the object. The
    // result is 0 when there is no usable entry.
    BinaryReadTransfer transfer(static_cast<UInt32>(m_Options) | kReadWriteFromSerializedFile);
    transfer.GetCachedReader().Init(*m_Reader, static_cast<size_t>(m_StartOffset) + info->byteStart, info->byteSize,
                                    &m_HeldBlock);
    SInt32 instanceID = 0;
    transfer.TransferPPtr(instanceID);
    transfer.GetCachedReader().End();
    return instanceID;
}

void SerializedFile::ReportSizeMismatch(int classID, size_t bytesRead, UInt32 byteSize) const
{
    if (classID == kMonoBehaviourClassID)
    {
        ErrorString(FormatString("A script behaviour has a different serialization layout when loading. (Read %d bytes but expected %d bytes)\n"
                                 "Did you #ifdef KORVA_EDITOR a section of your serialized properties in any of your scripts?",
                                 static_cast<int>(bytesRead), static_cast<int>(byteSize)));
        return;
    }
    ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                             Object::ClassIDToString(classID).c_str(), static_cast<int>(bytesRead), static_cast<int>(byteSize)));
}

bool SerializedFile::IsAvailable(SInt32 localIdentifier) const
{
    const ObjectInfo* info = FindObject(localIdentifier);
    return info != nullptr && info->destroyed == 0;
}

// Unlike IsAvailable, this also answers for destroyed entries; -1 means the identifier is not in
// the table.
int SerializedFile::GetClassID(SInt32 localIdentifier) const
{
    const ObjectInfo* info = FindObject(localIdentifier);
    return info != nullptr ? info->classID : -1;
}

void SerializedFile::GetAllFileIDs(std::vector<SInt32>& localIdentifiers) const
{
    // A file's objects of one class come in runs: the class is looked up once per run.
    bool haveClass = false;
    int lastClassID = 0;
    bool lastProducible = false;
    for (const ObjectInfo& info : m_Objects)
    {
        if (info.destroyed != 0)
            continue;
        // haveClass marks the first pass, as the initial 0 could equal a real class ID. Classes 1,
        // 1, 4, 4 cost two lookups, and destroyed entries are skipped before they can break a run.
        // Classes without a factory and abstract ones are left out.
        if (!haveClass || info.classID != lastClassID)
        {
            const ClassInfo* classInfo = Object::ClassIDToClassInfo(info.classID);
            haveClass = true;
            lastClassID = info.classID;
            lastProducible = classInfo != nullptr && classInfo->factory != nullptr && !classInfo->isAbstract;
        }
        if (lastProducible)
            localIdentifiers.push_back(info.localIdentifier);
    }
}

SInt32 SerializedFile::GetHighestID() const
{
    // The table is sorted, so its last entry has the highest identifier; destroyed entries count
    // as well.
    return m_Objects.empty() ? 0 : m_Objects.back().localIdentifier;
}

bool SerializedFile::MarkObjectDestroyed(SInt32 localIdentifier)
{
    // Set even when the identifier turns out to be unknown, since the table then gains an entry.
    m_IsDirty = true;
    ObjectInfo* position = std::lower_bound(m_Objects.begin(), m_Objects.end(), localIdentifier,
                                            [](const ObjectInfo& info, SInt32 id) { return info.localIdentifier < id; });
    if (position != m_Objects.end() && position->localIdentifier == localIdentifier)
    {
        position->destroyed = 1;
        return true;
    }
    // An unknown identifier gets a placeholder at its sorted place: 3 goes between 2 and 5, which
    // keeps the binary searches valid. The insertion can move entries, so pointers from FindObject
    // must not be kept across it. False tells the caller that the identifier was not in the table.
    ObjectInfo destroyed;
    destroyed.localIdentifier = localIdentifier;
    destroyed.destroyed = 1;
    m_Objects.insert(position, destroyed);
    return false;
}

void SerializedFile::AddExternalReference(const FileIdentifier& file)
{
    // Added at the end, so the existing references keep their positions.
    m_Externals.push_back(file);
}
