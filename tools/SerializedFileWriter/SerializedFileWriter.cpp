/*
 * Lays out a serialized file in memory from objects registered beforehand. AddObject and the
 * external declarations fill one reference table, which must be complete before writing because
 * ConvertReference looks up each reference in it. WriteToMemory first serializes the objects into
 * separate buffers while a temporary persistence hook translates their references, then builds the
 * metadata from the resulting sizes and positions, and finally joins the parts. The current
 * version puts the metadata between header and data; older versions put it after the data.
 * WriteToFile stores the same bytes on disk.
 */
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/Serialize/LocalObjectIdentifier.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

using namespace SerializedFileFormat;

namespace
{
// Object data start at multiples of this from the start of the file, so that the padding the
// write pass puts in (counted from the start of each object's buffer) is where the reader,
// counting from the start of the file, expects it.
const size_t kObjectAlignment = 8;
// A multiple of kObjectAlignment, so a start that is aligned relative to the data offset is also
// aligned in the file.
const size_t kDataOffsetAlignment = 16;

// Rounds up to the next multiple and leaves exact multiples alone: with alignment 8, 13 becomes 16
// and 16 stays 16. The alignment must not be zero.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Little-endian metadata and big-endian header words.
class ByteWriter
{
public:
    template <class T>
    void Write(T value)
    {
        // Copies the value in the host's byte order, so the little-endian metadata relies on a
        // little-endian host. memcpy is used because the position need not be aligned for T.
        const size_t position = m_Bytes.size();
        m_Bytes.resize(position + sizeof(T));
        std::memcpy(m_Bytes.data() + position, &value, sizeof(T));
    }
    // The text ends at a zero byte and carries no length, so it must not contain a zero itself.
    void WriteString(const std::string& text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
    }
    void WriteBigEndian32(UInt32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_Bytes.push_back(static_cast<UInt8>(value >> shift));
    }
    void Append(const std::vector<UInt8>& bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
    // Fills with zeros up to an absolute size. A size below the current one would cut bytes off,
    // so callers pass positions at or after the end.
    void PadTo(size_t size) { m_Bytes.resize(size, 0); }
    size_t Size() const { return m_Bytes.size(); }
    std::vector<UInt8>& Bytes() { return m_Bytes; }

private:
    std::vector<UInt8> m_Bytes;
};

// Writes the tree depth first, a node before its children. The child count comes last in the
// node's own fields, which tells a reader how many subtrees follow.
void WriteTypeTreeNode(ByteWriter& out, const TypeTree& node)
{
    out.WriteString(std::string(node.m_Type.c_str()));
    out.WriteString(std::string(node.m_Name.c_str()));
    out.Write<SInt32>(node.m_ByteSize);
    out.Write<SInt32>(node.m_Index);
    out.Write<SInt32>(node.m_IsArray);
    out.Write<SInt32>(node.m_Version);
    out.Write<UInt32>(node.m_MetaFlag);
    out.Write<SInt32>(static_cast<SInt32>(node.m_Children.size()));
    for (const TypeTree& child : node.m_Children)
        WriteTypeTreeNode(out, child);
}

// Takes over the object model's reference conversion while the writer writes; everything else
// goes to the hook it replaced.
class WriterReferenceConversion : public ObjectPersistence
{
public:
    // m_Previous is read in the initializer list, before the body installs this object; the other
    // way round the hook would forward to itself.
    explicit WriterReferenceConversion(const SerializedFileWriter& writer)
        : m_Writer(writer), m_Previous(GetObjectPersistence())
    {
        SetObjectPersistence(this);
    }
    // Restoring here also covers the early return in WriteToMemory when an object fails.
    ~WriterReferenceConversion() override { SetObjectPersistence(m_Previous); }

    Object* ReadObject(int instanceID) override { return m_Previous != nullptr ? m_Previous->ReadObject(instanceID) : nullptr; }
    Object* LoadObjectThreaded(int instanceID) override
    {
        return m_Previous != nullptr ? m_Previous->LoadObjectThreaded(instanceID) : nullptr;
    }
    void MakeObjectUnpersistent(int instanceID, int mode) override
    {
        if (m_Previous != nullptr)
            m_Previous->MakeObjectUnpersistent(instanceID, mode);
    }
    bool IsObjectAvailable(int instanceID) override { return m_Previous != nullptr && m_Previous->IsObjectAvailable(instanceID); }
    void LocalIdentifierToInstanceID(const LocalObjectIdentifier& localIdentifier, int& instanceID) override
    {
        instanceID = 0;
        if (m_Previous != nullptr)
            m_Previous->LocalIdentifierToInstanceID(localIdentifier, instanceID);
    }
    void InstanceIDToLocalIdentifier(int instanceID, LocalObjectIdentifier& localIdentifier) override
    {
        // Starts from a default identifier, which stays as the result for instance ID 0 and for
        // unknown objects. ID 0 is an ordinary null reference and gives no warning.
        localIdentifier = LocalObjectIdentifier();
        if (instanceID != 0 && !m_Writer.ConvertReference(instanceID, localIdentifier.localSerializedFileIndex, localIdentifier.localIdentifierInFile))
            WarningString(FormatString("The object %d is neither in the serialized file being written nor declared in another file: the reference to it is written as null.", instanceID));
    }

private:
    const SerializedFileWriter& m_Writer;
    ObjectPersistence* m_Previous;
};

// Serializes one object into a fresh buffer, so the positions in its write pass count from zero.
// The hook must already be installed, since references are converted during VirtualTransferWrite.
// The bytes are copied out only after CompleteWriting has succeeded.
bool WriteObjectData(Object& object, std::vector<UInt8>& data)
{
    DynamicArray<UInt8> buffer(kMemSerializationTemp);
    MemoryCacheWriter cacheWriter(buffer);
    BinaryWriteTransfer transfer(kReadWriteFromSerializedFile);
    transfer.GetCachedWriter().InitWrite(cacheWriter);
    object.VirtualTransferWrite(transfer);
    if (!transfer.GetCachedWriter().CompleteWriting())
        return false;
    data.assign(buffer.begin(), buffer.end());
    return true;
}
}

bool SerializedFileWriter::AddObject(Object& object, SInt32 localIdentifier)
{
    // The reference table also holds objects declared in other files, so an object cannot be both
    // stored here and declared external beforehand.
    if (localIdentifier == 0 || m_References.count(object.GetInstanceID()) != 0 ||
        std::any_of(m_Objects.begin(), m_Objects.end(), [&](const StoredObject& stored) { return stored.localIdentifier == localIdentifier; }))
    {
        ErrorString(FormatString("Cannot add the object %d to the file under local identifier %d: the object or the identifier is taken.",
                                 object.GetInstanceID(), localIdentifier));
        return false;
    }
    m_Objects.push_back({&object, localIdentifier});
    // File index 0 means this file; external files count from 1.
    m_References[object.GetInstanceID()] = {0, localIdentifier};
    return true;
}

// Returns the position in the list plus one and reuses the number of a known path: after adding
// two paths a third gets 3, and asking for the first again gives 1.
int SerializedFileWriter::AddExternalFile(const std::string& pathName)
{
    auto found = std::find(m_ExternalFiles.begin(), m_ExternalFiles.end(), pathName);
    if (found != m_ExternalFiles.end())
        return static_cast<int>(found - m_ExternalFiles.begin()) + 1;
    m_ExternalFiles.push_back(pathName);
    return static_cast<int>(m_ExternalFiles.size());
}

// A repeated call for the same instance ID replaces the earlier target.
void SerializedFileWriter::AddExternalObject(int instanceID, const std::string& pathName, SInt32 localIdentifier)
{
    m_References[instanceID] = {AddExternalFile(pathName), localIdentifier};
}

// Leaves both outputs untouched when the ID is unknown.
bool SerializedFileWriter::ConvertReference(int instanceID, SInt32& localFileIndex, SInt32& localIdentifier) const
{
    auto found = m_References.find(instanceID);
    if (found == m_References.end())
        return false;
    localFileIndex = found->second.localFileIndex;
    localIdentifier = found->second.localIdentifier;
    return true;
}

bool SerializedFileWriter::WriteToMemory(DynamicArray<UInt8>& bytes)
{
    const UInt32 version = m_Settings.version;
    // Sorting a copy puts the object table and the data in ascending identifier order, whatever
    // the order of the AddObject calls, and leaves m_Objects as it was.
    std::vector<StoredObject> objects = m_Objects;
    std::sort(objects.begin(), objects.end(), [](const StoredObject& a, const StoredObject& b) { return a.localIdentifier < b.localIdentifier; });

    // The objects' data, each starting at an aligned position relative to the first.
    std::vector<std::vector<UInt8>> objectData(objects.size());
    std::vector<size_t> relativeStarts(objects.size());
    size_t dataSize = 0;
    {
        // The hook is active only inside this block, which covers every object's write pass.
        WriterReferenceConversion conversion(*this);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (!WriteObjectData(*objects[i].object, objectData[i]))
            {
                ErrorString(FormatString("The object %d could not be written.", objects[i].object->GetInstanceID()));
                return false;
            }
            // Sizes 13 and 5 give the starts 0 and 16 and a dataSize of 21; the three bytes
            // between them are filled when the file is joined.
            relativeStarts[i] = AlignUp(dataSize, kObjectAlignment);
            dataSize = relativeStarts[i] + objectData[i].size();
        }
    }
    // Version 9 counts byte starts from the data offset, older versions from the file's start
    // (the data follow the header there).
    const size_t oldLayoutDataStart = AlignUp(kHeaderSize, kObjectAlignment);
    const size_t startBase = version == kCurrentVersion ? 0 : oldLayoutDataStart;

    ByteWriter metadata;
    if (version >= kFirstVersionWithEngineVersion)
        metadata.WriteString(m_Settings.engineVersion);
    if (version >= kFirstVersionWithBuildTarget)
        metadata.Write<SInt32>(m_Settings.buildTarget);
    if (m_Settings.writeTypeTrees)
    {
        // emplace keeps the first object of a class, here the one with the lowest identifier, and
        // the type tree is generated from that instance. The map also puts the classes in
        // ascending ID order.
        std::map<int, Object*> classes;
        for (const StoredObject& stored : objects)
            classes.emplace(stored.object->GetClassID(), stored.object);
        metadata.Write<SInt32>(static_cast<SInt32>(classes.size()));
        for (const auto& [classID, object] : classes)
        {
            TypeTree tree;
            GenerateTypeTree(*object, tree, kReadWriteFromSerializedFile);
            metadata.Write<SInt32>(classID);
            WriteTypeTreeNode(metadata, tree);
        }
    }
    else
        metadata.Write<SInt32>(0);
    // The option has no effect on versions without the flag. Where the flag exists it is written
    // before the table, because it decides whether a row's identifier takes 4 or 8 bytes.
    const bool longIdentifiers = m_Settings.longIdentifiers && version >= kFirstVersionWithEngineVersion;
    if (version >= kFirstVersionWithEngineVersion)
        metadata.Write<SInt32>(longIdentifiers ? 1 : 0);
    metadata.Write<SInt32>(static_cast<SInt32>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (longIdentifiers)
            metadata.Write<SInt64>(objects[i].localIdentifier);
        else
            metadata.Write<SInt32>(objects[i].localIdentifier);
        const int classID = objects[i].object->GetClassID();
        // The start must be counted from the base chosen above, since the table is the link
        // between an identifier and its bytes.
        metadata.Write<UInt32>(static_cast<UInt32>(startBase + relativeStarts[i]));
        metadata.Write<UInt32>(static_cast<UInt32>(objectData[i].size()));
        metadata.Write<SInt32>(classID);
        metadata.Write<UInt16>(static_cast<UInt16>(classID));
        metadata.Write<UInt16>(0);
    }
    // The list order is part of the format: a reference with file index 1 means the first entry
    // here, so the entries must not be sorted or dropped.
    metadata.Write<SInt32>(static_cast<SInt32>(m_ExternalFiles.size()));
    for (const std::string& pathName : m_ExternalFiles)
    {
        if (version >= kFirstVersionWithExternalRefString)
            metadata.WriteString("");
        if (version >= kFirstVersionWithTrailingString)
        {
            for (int word = 0; word < 4; ++word)
                metadata.Write<UInt32>(0);
            metadata.Write<SInt32>(0);
        }
        metadata.WriteString(pathName);
    }
    if (version >= kFirstVersionWithTrailingString)
        metadata.WriteString("");

    // The header comes first but holds the total sizes, so these are worked out before any byte of
    // the file is written.
    ByteWriter file;
    size_t dataStart = 0;
    size_t metadataSize = metadata.Size();
    size_t fileSize = 0;
    if (version == kCurrentVersion)
    {
        // A header and metadata of 100 bytes together would put the data at 112.
        dataStart = AlignUp(kHeaderSize + metadataSize, kDataOffsetAlignment);
        fileSize = dataStart + dataSize;
    }
    else
    {
        dataStart = oldLayoutDataStart;
        metadataSize += 1;  // the endianness byte leads the metadata at the end of the file
        fileSize = dataStart + dataSize + metadataSize;
    }
    file.WriteBigEndian32(static_cast<UInt32>(metadataSize));
    file.WriteBigEndian32(static_cast<UInt32>(fileSize));
    file.WriteBigEndian32(version);
    file.WriteBigEndian32(version == kCurrentVersion ? static_cast<UInt32>(dataStart) : 0);
    // The four header words and this byte take 17 bytes; PadTo fills the rest of the header with
    // zeros.
    file.Write<UInt8>(0);  // little-endian
    file.PadTo(kHeaderSize);
    if (version == kCurrentVersion)
        file.Append(metadata.Bytes());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // Fills the gap before the object: after the header or metadata for the first one, and the
        // alignment padding for later ones.
        file.PadTo(dataStart + relativeStarts[i]);
        file.Append(objectData[i]);
    }
    // Matters when there are no objects: the file must still reach dataStart to match the size in
    // the header.
    file.PadTo(dataStart + dataSize);
    if (version != kCurrentVersion)
    {
        file.Write<UInt8>(0);
        file.Append(metadata.Bytes());
    }
    bytes.assign(file.Bytes().begin(), file.Bytes().end());
    // Checks that the bytes laid down add up to the size already stored in the header.
    return bytes.size() == fileSize;
}

bool SerializedFileWriter::WriteToFile(const std::string& path)
{
    // The whole file is built in memory first, so a failed object returns before the path is
    // touched.
    DynamicArray<UInt8> bytes(kMemSerializationTemp);
    if (!WriteToMemory(bytes))
        return false;
    if (!WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path))
    {
        ErrorString(FormatString("Could not write the serialized file '%s'.", path.c_str()));
        return false;
    }
    return true;
}
