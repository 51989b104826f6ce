// Feeds arbitrary serialized files to the persistent manager: header, metadata and object table
// parsing, then every object the file offers read through references. The first byte picks the
// input: the bytes themselves, or byte edits applied to a valid file made by the writer (which
// reaches the object reading far more often).
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Runtime/Serialize/TransferTestObject.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const char* const kPathName = "fuzz.assets";
const char* const kExternalPathName = "fuzz-external.assets";
// Set once by MakeValidFile and kept for the whole run. EditValidFile changes a copy, so edits
// from one case do not reach the next.
std::vector<UInt8>* gValidFile = nullptr;

// Writes two linked test objects to memory with the real writer and keeps the bytes. The test
// class must be registered first, since instances of it are created here.
void MakeValidFile()
{
    TransferTestObject* first = static_cast<TransferTestObject*>(
        Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    TransferTestObject* second = static_cast<TransferTestObject*>(
        Object::CreateInstanceOfClass(TransferTestObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    first->SetName("first");
    first->m_String = "text";
    first->m_Shorts = {1, 2, 3};
    first->m_Strings = {"a", "bc"};
    first->m_Map = {{"key", 4}};
    first->m_Strong = second;
    // The list points back at its own owner, so the file holds a self-reference as well as links
    // between objects.
    first->m_StrongList = {PPtr<Object>(second), PPtr<Object>(first)};
    first->m_Lookup = {{1, PPtr<Object>(second)}};
    // An instance ID with no object made for it here. The writer is told below that it stands for
    // object 3 of the external file, so the same number must be used in both places.
    second->m_Weak = PPtr<Object>::FromInstanceID(-4000);
    second->m_Path = {{1, 2, 3}};

    SerializedFileWriter writer;
    writer.AddObject(*first, 1);
    writer.AddObject(*second, 2);
    writer.AddExternalObject(-4000, kExternalPathName, 3);
    DynamicArray<UInt8> bytes(kMemDefault);
    writer.WriteToMemory(bytes);
    gValidFile = new std::vector<UInt8>(bytes.begin(), bytes.end());
    DeleteObject(first);
    DeleteObject(second);
}

bool Initialize()
{
    InitializeEngineRuntime();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    RegisterTransferTestClasses();
    CreatePersistentManager();
    MakeValidFile();
    return true;
}

// Edits of three bytes each: a 16-bit position (modulo the size) and the new value.
std::vector<UInt8> EditValidFile(const uint8_t* edits, size_t size)
{
    // The position is low byte first: the edit 2C 01 FF sets byte 300 to 255 in a file longer than
    // 300 bytes. One or two bytes left over at the end are ignored, and a later edit of the same
    // position wins.
    std::vector<UInt8> bytes = *gValidFile;
    for (size_t i = 0; i + 3 <= size; i += 3)
        bytes[(size_t(edits[i]) | size_t(edits[i + 1]) << 8) % bytes.size()] = edits[i + 2];
    return bytes;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = Initialize();
    (void)initialized;
    if (size == 0)
        return 0;

    // Only the lowest bit of the first byte chooses; the remaining bytes are the edits or the file
    // itself.
    const std::vector<UInt8> bytes = (data[0] & 1) != 0 ? EditValidFile(data + 1, size - 1) : std::vector<UInt8>(data + 1, data + size);
    std::vector<std::vector<UInt8>> blocks;
    for (size_t start = 0; start < bytes.size(); start += SerializedFile::kMemoryBlockSize)
    {
        // The last block is padded with zeros to full size. The stream's length is passed
        // separately as bytes.size(), so the padding is not counted in it.
        std::vector<UInt8> block(SerializedFile::kMemoryBlockSize, 0);
        std::copy(bytes.begin() + start, bytes.begin() + std::min(bytes.size(), start + SerializedFile::kMemoryBlockSize), block.begin());
        blocks.push_back(std::move(block));
    }
    std::vector<UInt8*> blockPointers;
    for (std::vector<UInt8>& block : blocks)
        blockPointers.push_back(block.data());
    // A one-byte input with an even value leaves no blocks; the array then still has one entry, a
    // null pointer, with a length of 0.
    if (blockPointers.empty())
        blockPointers.push_back(nullptr);

    PersistentManager& manager = GetPersistentManager();
    if (manager.LoadMemoryStream(kPathName, blockPointers.data(), 0, bytes.size()))
    {
        // The identifiers are copied out under the lock, and the objects are looked up after it is
        // released.
        std::vector<SInt32> localIdentifiers;
        manager.Lock();
        if (SerializedFile* file = manager.GetSerializedFileFromPath(kPathName))
            file->GetAllFileIDs(localIdentifiers);
        manager.Unlock();
        for (SInt32 localIdentifier : localIdentifiers)
        {
            Object* object = InstanceIDToObject(manager.GetInstanceIDFromPathAndFileID(kPathName, localIdentifier));
            if (object != nullptr)
                DeleteObject(object);
        }
    }
    // Done even when loading failed, because every case uses the same path name. The blocks are
    // still alive here, as they last until the function returns.
    manager.UnloadStream(kPathName);
    manager.ForgetFileIdentifiers(kPathName);
    return 0;
}
